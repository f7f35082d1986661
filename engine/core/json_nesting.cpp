/*
 * Keeps the values still to visit in a vector on the heap, each with its depth, and returns the
 * deepest list or object.
 */
#include "engine/core/json_nesting.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace eng {

std::size_t json_nesting(const nlohmann::json& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> todo{{&root, 1}};
    while (!todo.empty()) {
        auto [j, depth] = todo.back();
        todo.pop_back();
        // Plain values add no level, while an empty list does: [1, []] gives 2.
        if (!j->is_structured()) continue;
        deepest = std::max(deepest, depth);
        for (const auto& child : *j) todo.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace eng
