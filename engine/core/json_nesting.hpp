#pragma once
// How deeply a JSON value nests, measured without recursion: a hostile file may nest thousands
// deep, and anything that walks it recursively would run out of stack.
#include <cstddef>

#include <nlohmann/json.hpp>

namespace eng {

// 0 for a plain value, 1 for a flat list or object, and so on.
std::size_t json_nesting(const nlohmann::json& root);

}  // namespace eng
