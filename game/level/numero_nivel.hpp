#pragma once
// A level's number is the name of its scene (and of its map button) in plain decimal digits.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The level number a name stands for; none for anything but 1 to 9 decimal digits.
std::optional<std::int32_t> NumeroNivel(std::string_view name);

}  // namespace game
