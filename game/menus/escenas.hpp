#pragma once
// What the menus share: the scenes they route to, loading a scene without stranding the player,
// and the web pages they open.
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {
class Runtime;
}

namespace game {

inline constexpr const char* kEscenaTutorial1 = "Tutorial1";
inline constexpr const char* kEscenaMapaNiveles = "MapaNiveles";

// Addresses given on the command line or in the environment; an empty one leaves the scene's.
struct Direcciones {
    std::string terminos;
    std::string privacidad;
    std::string tienda;
};

// Asks for `escena`; one that does not exist sends the player to the first of `refugios` that
// does (the map, unless the caller names others). Without any, nothing is loaded and the reason
// is logged: the player stays where they are.
void CargarEscena(eng::Runtime& rt, const std::string& escena,
                  std::initializer_list<const char*> refugios = {kEscenaMapaNiveles});

// The address given at launch for `campo` when there is one, else the scene's own.
std::string Direccion(const eng::Runtime& rt, std::string Direcciones::*campo,
                      const std::string& porEscena);

// Opens a web page through the engine's browser, which opens http and https addresses only.
void AbrirPagina(eng::Runtime& rt, std::string_view direccion);

}  // namespace game
