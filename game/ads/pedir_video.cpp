#include "game/ads/pedir_video.hpp"

#include <string>

#include "engine/core/runtime.hpp"

namespace game {

namespace {

// Plain values need no references resolved.
class SinReferencias final : public eng::RefResolver {
  public:
    eng::Object* object(const std::string&) const override { return nullptr; }
    eng::TemplateRef template_named(const std::string&) const override { return nullptr; }
};

}  // namespace

void PedirVideo(eng::Runtime& rt, std::int32_t tipo) {
    // The rewarded-video service is reached by class name: the first live one is the service.
    eng::Component* servicio = nullptr;
    rt.for_each_object([&](eng::Object& o) {
        if (servicio || o.destroying()) return;
        if (eng::Component* c = o.get_by_class("PublicidadVideo"); c && c->alive()) servicio = c;
    });
    const eng::FieldInfo* campo =
        servicio ? servicio->class_info().field("tipoRecompensa") : nullptr;
    const eng::OpInfo* mostrar = servicio ? servicio->class_info().op("ShowAd") : nullptr;
    if (!campo || !mostrar || mostrar->arg != eng::ArgKind::None) {
        rt.log().warning("no rewarded-video service: video kind " + std::to_string(tipo) +
                         " not asked for");
        return;
    }
    campo->set(*servicio, eng::Json(tipo), SinReferencias());
    mostrar->call(*servicio, eng::OpArg{});
}

}  // namespace game
