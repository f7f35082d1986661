#pragma once
// The state of a runtime as JSON, for the headless driver and tests: scene, time, every object
// with its placement and every registered field of its components, the store and the log.
#include <cstddef>

#include "engine/core/registry.hpp"

namespace eng {

class Runtime;
class Object;
class Component;

Json dump_object(const Object& object);
Json dump_component(const Component& component);
// Log lines from line number `log_from` of Log::written() on.
Json dump_runtime(Runtime& runtime, std::size_t log_from = 0);

// Finds a component on an object by class name, or the first one with the operation/field.
Component* find_component(const Object& object, std::string_view class_name);

}  // namespace eng
