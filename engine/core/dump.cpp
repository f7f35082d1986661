/*
 * Builds JSON from the top down: the runtime's dump asks for each object's, which asks for each
 * live component's. Fields are read through the getters registered for the class, so a newly
 * registered field appears without a change here. Objects being destroyed are left out of the
 * runtime's list.
 */
#include "engine/core/dump.hpp"

#include "engine/core/runtime.hpp"

namespace eng {

Json dump_component(const Component& component) {
    Json fields = Json::object();
    for (const auto& f : component.class_info().fields) fields[f.name] = f.get(component);
    // Written just when false, so a missing entry means enabled.
    if (!component.enabled()) fields["enabled"] = false;
    return fields;
}

Json dump_object(const Object& o) {
    Json j;
    j["key"] = ref_json(&o);
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["shown"] = o.shown_self();
    Vec3 p = o.position();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["rotation"] = o.rotation();
    Vec3 s = o.local_scale();
    j["scale"] = Json::array({s.x, s.y, s.z});
    Json comps = Json::object();
    for (const auto& c : o.components())
        if (c->alive()) comps[c->class_info().name] = dump_component(*c);
    j["components"] = std::move(comps);
    return j;
}

Json dump_runtime(Runtime& rt, std::size_t log_from) {
    Json j;
    j["scene"] = rt.scene_name();
    j["time_scale"] = rt.time_scale();
    j["time"] = rt.time();
    j["frame"] = rt.frame_count();
    Json objects = Json::array();
    rt.for_each_object([&](Object& o) {
        if (!o.destroying()) objects.push_back(dump_object(o));
    });
    j["objects"] = std::move(objects);
    Json store = Json::object();
    for (const auto& [k, v] : rt.store().entries()) store[k] = v;
    j["store"] = std::move(store);
    Json log = Json::array();
    const auto& entries = rt.log().entries();
    // log_from counts lines ever written, so it is turned into a current index; if that line was
    // dropped, the dump starts at the oldest one kept.
    for (std::size_t i = rt.log().index_of(log_from); i < entries.size(); ++i)
        log.push_back({{"level", to_string(entries[i].level)}, {"text", entries[i].text}});
    j["log"] = std::move(log);
    return j;
}

// Matches the exact class name and skips destroyed components; null when none fits.
Component* find_component(const Object& object, std::string_view class_name) {
    for (const auto& c : object.components())
        if (c->alive() && c->class_info().name == class_name) return c.get();
    return nullptr;
}

}  // namespace eng
