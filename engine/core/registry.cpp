/*
 * Holds the component classes by name and C++ type, and checks and converts the JSON values
 * written to their fields. A value is to pass check_value first, which reports the first problem
 * as text and returns an empty string when there is none. The conversions come after that and
 * index arrays or read strings without testing the shape again. Looking up a reference can still
 * fail at that point, so those conversions report through an error string.
 */
#include "engine/core/registry.hpp"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_desc.hpp"

namespace eng {

const char* to_string(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return "an integer";
        case ValueKind::Float:
            return "a number";
        case ValueKind::Bool:
            return "true or false";
        case ValueKind::Text:
            return "a text";
        case ValueKind::Vec2:
            return "a 2D vector [x, y]";
        case ValueKind::Vec3:
            return "a 3D vector [x, y, z]";
        case ValueKind::Color:
            return "a colour [r, g, b, a] or \"#rrggbb\"";
        case ValueKind::ObjectRef:
            return "an object reference \"@id\" or null";
        case ValueKind::ComponentRef:
            return "a component reference \"@id\" or null";
        case ValueKind::TemplateRef:
            return "a template name or null";
        case ValueKind::List:
            return "a list";
    }
    return "a value";
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// A function-local static is built on the first call, so registration can run before main without
// depending on the order of static initialisers.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

// Names are unique, and a repeated registration returns the existing entry with its create
// function and prototype kept. Keeping the entry matters because components point to their
// ClassInfo.
ClassInfo& Registry::insert(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
    for (auto& c : classes_)
        if (c->name == name) {
            // Another class under a taken name would get this one's fields and operations.
            if (c->type != type)
                throw std::logic_error("component class name '" + name +
                                       "' is already bound to another class");
            // Registering twice (several runtimes in one process) starts the class afresh.
            c->fields.clear();
            c->ops.clear();
            return *c;
        }
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = type;
    info->create = std::move(create);
    // This runs the class's constructor at registration with no object attached, so constructors
    // must not reach for their object.
    info->prototype = info->create();
    // Entries sit behind unique_ptr, so the reference handed to a ClassBuilder survives growth of
    // classes_.
    classes_.push_back(std::move(info));
    return *classes_.back();
}

const ClassInfo* Registry::find(std::string_view name) const {
    for (const auto& c : classes_)
        if (c->name == name) return c.get();
    return nullptr;
}

// Matches the exact type; a derived class is not found through its base.
const ClassInfo* Registry::find(std::type_index type) const {
    for (const auto& c : classes_)
        if (c->type == type) return c.get();
    return nullptr;
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (const auto& c : classes_) out.push_back(c.get());
    return out;
}

std::string ref_key(const Json& value) {
    if (!value.is_string()) return {};
    const auto& s = value.get_ref<const std::string&>();
    // "@hero" gives "hero"; a lone "@" or a text without it gives an empty key.
    return s.size() > 1 && s[0] == '@' ? s.substr(1) : std::string();
}

Json ref_json(const Object* object) {
    if (!object || !object->alive()) return nullptr;
    // Siblings with the same name and no id yield the same text, since the path is built from
    // names alone.
    return "@" + (object->id().empty() ? object->path() : object->id());
}

// "#ff8000" gives r 1, g 128/255 or about 0.5, b 0 and a 1; two more digits would set the alpha.
// On a bad digit the channels before it are already written, so out is meaningful only when true
// is returned.
static bool hex_colour(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto byte = [&](std::size_t i, float& v) {
        unsigned value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char ch = s[k];
            unsigned d = (ch >= '0' && ch <= '9')   ? unsigned(ch - '0')
                         : (ch >= 'a' && ch <= 'f') ? unsigned(ch - 'a' + 10)
                         : (ch >= 'A' && ch <= 'F') ? unsigned(ch - 'A' + 10)
                                                    : 99u;
            if (d > 15) return false;
            value = value * 16 + d;
        }
        v = float(value) / 255.0f;
        return true;
    };
    out.a = 1.0f;
    return byte(1, out.r) && byte(3, out.g) && byte(5, out.b) && (s.size() == 7 || byte(7, out.a));
}

// Relies on check_value having accepted j: an unreadable text or a short array is not reported
// here.
Color color_from_json(const Json& j) {
    Color c;
    if (j.is_string()) {
        hex_colour(j.get<std::string>(), c);
        return c;
    }
    c.r = j[0].get<float>();
    c.g = j[1].get<float>();
    c.b = j[2].get<float>();
    c.a = j.size() > 3 ? j[3].get<float>() : 1.0f;
    return c;
}

static bool numbers(const Json& j, std::size_t min, std::size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    return std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
}

// Empty when every number of v lies in the field's range (NaN never does).
static std::string in_range(const FieldType& type, const Json& v) {
    auto fits = [&](const Json& e) {
        double d = e.get<double>();
        return d >= type.min && d <= type.max;
    };
    // By default the bounds are those of a finite float, so 1e39 is refused before it could become
    // infinity.
    bool ok = v.is_array() ? std::all_of(v.begin(), v.end(), fits) : fits(v);
    if (ok) return {};
    std::ostringstream bounds;
    bounds << type.min << " to " << type.max;
    return "out of range (" + bounds.str() + "): " + v.dump();
}

// kind is passed apart from type because a list's items are checked by its element kind, yet with
// the list's own bounds, choices and accepts function.
static std::string check_one(ValueKind kind, const FieldType& type, const Json& v,
                             const RefChecker& refs) {
    auto expected = [&] {
        return std::string("expected ") + to_string(kind) + ", got " + v.dump();
    };
    switch (kind) {
        case ValueKind::Int:
            // The JSON library holds 3.0 as a float, so it is refused here, while a Float field
            // takes 3 as well.
            if (!v.is_number_integer()) return expected();
            if (v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX)
                return "integer out of 32-bit range: " + v.dump();
            return {};
        case ValueKind::Float:
            return v.is_number() ? in_range(type, v) : expected();
        case ValueKind::Bool:
            return v.is_boolean() ? std::string() : expected();
        case ValueKind::Text:
            if (!v.is_string()) return expected();
            if (!type.choices.empty() && std::find(type.choices.begin(), type.choices.end(),
                                                   v.get<std::string>()) == type.choices.end()) {
                std::string all;
                for (const auto& c : type.choices) all += (all.empty() ? "" : ", ") + c;
                return "expected one of " + all + ", got " + v.dump();
            }
            return {};
        case ValueKind::Vec2:
            return numbers(v, 2, 2) ? in_range(type, v) : expected();
        case ValueKind::Vec3:
            // Two numbers are enough, since the conversion fills z with 0.
            return numbers(v, 2, 3) ? in_range(type, v) : expected();
        case ValueKind::Color: {
            Color c;
            // A text that is no hex colour falls through to numbers, which refuses anything but an
            // array.
            if (v.is_string() && hex_colour(v.get<std::string>(), c)) return {};
            return numbers(v, 3, 4) ? in_range(type, v) : expected();
        }
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef: {
            if (v.is_null()) return {};
            std::string key = ref_key(v);
            if (key.empty()) return expected();
            if (!refs.object_exists(key)) return "reference to a missing id '" + key + "'";
            if (kind == ValueKind::ComponentRef) {
                // accepts tests with dynamic_cast, so a component of a derived class satisfies a
                // reference to its base.
                for (const Component* c : refs.components_on(key))
                    if (type.accepts(*c)) return {};
                return "object '" + key + "' has no " + type.ref_class + " component";
            }
            return {};
        }
        case ValueKind::TemplateRef:
            if (v.is_null()) return {};
            if (!v.is_string()) return expected();
            return refs.check_template(v.get<std::string>());
        // Reached only when a list's element is itself a list, so nested lists are refused.
        case ValueKind::List:
            return expected();
    }
    return expected();
}

std::string check_value(const FieldType& type, const Json& value, const RefChecker& refs) {
    if (type.kind != ValueKind::List) return check_one(type.kind, type, value, refs);
    if (!value.is_array()) return std::string("expected a list, got ") + value.dump();
    // Stops at the first bad item, counted from 0, so "item 2: ..." means the third; an empty list
    // passes.
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string e = check_one(type.element, type, value[i], refs);
        if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
    }
    return {};
}

Json ValueTraits<TemplateRef>::to_json(const TemplateRef& t) {
    return t ? Json(t->name) : Json(nullptr);
}

TemplateRef ValueTraits<TemplateRef>::from_json(const Json& j, const RefResolver& r,
                                                std::string& error) {
    if (j.is_null()) return nullptr;
    TemplateRef t = r.template_named(j.get<std::string>());
    // The field's setter assigns nothing when error is set, so the field keeps its old value.
    if (!t) error = "no template '" + j.get<std::string>() + "'";
    return t;
}

Ref<Object> ValueTraits<Ref<Object>>::from_json(const Json& j, const RefResolver& r,
                                                std::string& error) {
    if (j.is_null()) return {};
    std::string key = ref_key(j);
    Object* o = r.object(key);
    if (!o) error = "no object '" + key + "'";
    return o ? o->ref() : Ref<Object>();
}

}  // namespace eng
