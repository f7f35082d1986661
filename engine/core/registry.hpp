#pragma once
// The registry of component classes: each class is known by name with its fields and its public
// operations, so scene files, button bindings, delayed calls and the headless driver can all
// reach them by name.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace eng {

class Object;
class Component;
class Template;
using Json = nlohmann::json;
using TemplateRef = std::shared_ptr<const Template>;

enum class ValueKind {
    Int,
    Float,
    Bool,
    Text,
    Vec2,
    Vec3,
    Color,
    ObjectRef,
    ComponentRef,
    TemplateRef,
    List
};
const char* to_string(ValueKind kind);

// Turns reference values ("@key") into live objects and template names into templates.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    virtual Object* object(const std::string& key) const = 0;
    virtual TemplateRef template_named(const std::string& name) const = 0;
};

// Answers questions about references before anything is created, so a bad file is refused whole.
class RefChecker {
  public:
    virtual ~RefChecker() = default;
    virtual bool object_exists(const std::string& key) const = 0;
    // Default-constructed instances of the component classes on that object.
    virtual std::vector<const Component*> components_on(const std::string& key) const = 0;
    // Empty when fine, else the reason the template cannot be used.
    virtual std::string check_template(const std::string& name) const = 0;
};

struct FieldType {
    ValueKind kind = ValueKind::Int;
    ValueKind element = ValueKind::Int;             // for lists
    std::function<bool(const Component&)> accepts;  // for component references
    std::string ref_class;                          // for messages
    std::vector<std::string> choices;               // for text fields with fixed values
    // Bounds of every number in a float, vector or list-of-vectors field. Without a range any
    // finite float is taken.
    double min = -std::numeric_limits<float>::max();
    double max = std::numeric_limits<float>::max();

    static FieldType of(ValueKind k) {
        FieldType t;
        t.kind = k;
        return t;
    }
};

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<Json(const Component&)> get;
    // Sets a value already checked; returns an error text when a reference does not resolve.
    std::function<std::string(Component&, const Json&, const RefResolver&)> set;
};

enum class ArgKind { None, Object, Float, Int, Vec2, Text };

struct OpArg {
    Object* object = nullptr;
    float number = 0.0f;
    std::int32_t integer = 0;
    Vec2 vec;
    std::string text;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// The callbacks a class overrides: the runtime walks only components that have per-frame work,
// and the physics tests trigger pairings only where someone hears them.
enum Callback : unsigned {
    kFixedUpdate = 1u << 0,
    kUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
    kFrameCallbacks = kFixedUpdate | kUpdate | kLateUpdate,
    kTriggerEnter = 1u << 3,
    kTriggerExit = 1u << 4,
    kAllCallbacks = kFrameCallbacks | kTriggerEnter | kTriggerExit
};

struct ClassInfo {
    std::string name;
    unsigned callbacks = kAllCallbacks;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::unique_ptr<Component> prototype;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// Empty when value fits type, else the reason.
std::string check_value(const FieldType& type, const Json& value, const RefChecker& refs);
// "@key" -> "key"; empty for anything else.
std::string ref_key(const Json& value);
// How a reference to an object is written in dumps: "@id" when it has one, else "@path".
Json ref_json(const Object* object);

template <class T>
struct ValueTraits;

template <class C>
class ClassBuilder;

class Registry {
  public:
    // The one registry of component classes in the process.
    static Registry& instance();

    // Registering a class again under its own name starts it afresh; a name already bound to
    // another class is refused with std::logic_error.
    template <class C>
    ClassBuilder<C> add(std::string name);

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    template <class C>
    const ClassInfo* find() const {
        return find(std::type_index(typeid(C)));
    }
    std::vector<const ClassInfo*> all() const;

  private:
    ClassInfo& insert(std::string name, std::type_index type,
                      std::function<std::unique_ptr<Component>()> create);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
};

// ---- value conversions -------------------------------------------------------------------

template <>
struct ValueTraits<std::int32_t> {
    static FieldType type() { return FieldType::of(ValueKind::Int); }
    static Json to_json(std::int32_t v) { return v; }
    static std::int32_t from_json(const Json& j, const RefResolver&, std::string&) {
        return j.get<std::int32_t>();
    }
};
template <>
struct ValueTraits<float> {
    static FieldType type() { return FieldType::of(ValueKind::Float); }
    static Json to_json(float v) { return v; }
    static float from_json(const Json& j, const RefResolver&, std::string&) {
        return j.get<float>();
    }
};
template <>
struct ValueTraits<bool> {
    static FieldType type() { return FieldType::of(ValueKind::Bool); }
    static Json to_json(bool v) { return v; }
    static bool from_json(const Json& j, const RefResolver&, std::string&) { return j.get<bool>(); }
};
template <>
struct ValueTraits<std::string> {
    static FieldType type() { return FieldType::of(ValueKind::Text); }
    static Json to_json(const std::string& v) { return v; }
    static std::string from_json(const Json& j, const RefResolver&, std::string&) {
        return j.get<std::string>();
    }
};
template <>
struct ValueTraits<Vec2> {
    static FieldType type() { return FieldType::of(ValueKind::Vec2); }
    static Json to_json(Vec2 v) { return Json::array({v.x, v.y}); }
    static Vec2 from_json(const Json& j, const RefResolver&, std::string&) {
        return {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct ValueTraits<Vec3> {
    static FieldType type() { return FieldType::of(ValueKind::Vec3); }
    static Json to_json(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static Vec3 from_json(const Json& j, const RefResolver&, std::string&) {
        return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
    }
};
Color color_from_json(const Json& j);
template <>
struct ValueTraits<Color> {
    static FieldType type() { return FieldType::of(ValueKind::Color); }
    static Json to_json(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Color from_json(const Json& j, const RefResolver&, std::string&) {
        return color_from_json(j);
    }
};
template <>
struct ValueTraits<TemplateRef> {
    static FieldType type() { return FieldType::of(ValueKind::TemplateRef); }
    static Json to_json(const TemplateRef& t);
    static TemplateRef from_json(const Json& j, const RefResolver& r, std::string& error);
};
template <>
struct ValueTraits<Ref<Object>> {
    static FieldType type() { return FieldType::of(ValueKind::ObjectRef); }
    static Json to_json(const Ref<Object>& r) { return ref_json(r.get()); }
    static Ref<Object> from_json(const Json& j, const RefResolver& r, std::string& error);
};

// A reference to a component of class C (or derived from it) on the referenced object.
template <class C>
struct ValueTraits<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>);
    static FieldType type() {
        FieldType t = FieldType::of(ValueKind::ComponentRef);
        t.accepts = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        const ClassInfo* info = Registry::instance().find<C>();
        t.ref_class = info ? info->name : typeid(C).name();
        return t;
    }
    static Json to_json(const Ref<C>& r);
    static Ref<C> from_json(const Json& j, const RefResolver& r, std::string& error);
};

template <class T>
struct ValueTraits<std::vector<T>> {
    static FieldType type() {
        FieldType t = ValueTraits<T>::type();
        t.element = t.kind;
        t.kind = ValueKind::List;
        return t;
    }
    static Json to_json(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(ValueTraits<T>::to_json(e));
        return out;
    }
    static std::vector<T> from_json(const Json& j, const RefResolver& r, std::string& error) {
        std::vector<T> out;
        for (const auto& e : j) out.push_back(ValueTraits<T>::from_json(e, r, error));
        return out;
    }
};

// ---- class builder -----------------------------------------------------------------------

template <class C>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T, class Owner>
    ClassBuilder& field(std::string name, T Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<T>::type();
        f.get = [member](const Component& c) {
            return ValueTraits<T>::to_json(static_cast<const C&>(c).*member);
        };
        f.set = [member](Component& c, const Json& j, const RefResolver& r) {
            std::string error;
            T value = ValueTraits<T>::from_json(j, r, error);
            if (error.empty()) static_cast<C&>(c).*member = std::move(value);
            return error;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A text field restricted to a few values.
    template <class Owner>
    ClassBuilder& choice(std::string name, std::string Owner::*member,
                         std::vector<std::string> choices) {
        field(std::move(name), member);
        info_.fields.back().type.choices = std::move(choices);
        return *this;
    }

    // Restricts the text field registered last to a few values.
    ClassBuilder& choices(std::vector<std::string> values) {
        info_.fields.back().type.choices = std::move(values);
        return *this;
    }

    // Bounds the numbers of the field registered last (each coordinate of a vector).
    ClassBuilder& range(double min, double max) {
        info_.fields.back().type.min = min;
        info_.fields.back().type.max = max;
        return *this;
    }

    // A field read and written through the class's own functions (for values with side effects).
    template <class T>
    ClassBuilder& property(std::string name, std::function<T(const C&)> get,
                           std::function<void(C&, const T&)> set) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<T>::type();
        f.get = [get](const Component& c) {
            return ValueTraits<T>::to_json(get(static_cast<const C&>(c)));
        };
        f.set = [set](Component& c, const Json& j, const RefResolver& r) {
            std::string error;
            T value = ValueTraits<T>::from_json(j, r, error);
            if (error.empty()) set(static_cast<C&>(c), value);
            return error;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The same through a getter and a setter of the class.
    template <class Get, class Owner, class Arg>
    ClassBuilder& property(std::string name, Get (Owner::*get)() const, void (Owner::*set)(Arg)) {
        static_assert(std::is_base_of_v<Owner, C>);
        using T = std::decay_t<Get>;
        return property<T>(
            std::move(name), [get](const C& c) -> T { return (c.*get)(); },
            [set](C& c, const T& v) { (c.*set)(v); });
    }

    // Copies the fields and operations of an already registered base class.
    template <class Base>
    ClassBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, C>);
        const ClassInfo* base = Registry::instance().find<Base>();
        if (!base) return *this;
        for (const auto& f : base->fields) info_.fields.push_back(f);
        for (const auto& o : base->ops) info_.ops.push_back(o);
        return *this;
    }

    template <class Owner>
    ClassBuilder& op(std::string name, void (Owner::*m)()) {
        return add_op(std::move(name), ArgKind::None,
                      [m](Component& c, const OpArg&) { (static_cast<C&>(c).*m)(); });
    }
    template <class Owner>
    ClassBuilder& op(std::string name, void (Owner::*m)(Object*)) {
        return add_op(std::move(name), ArgKind::Object,
                      [m](Component& c, const OpArg& a) { (static_cast<C&>(c).*m)(a.object); });
    }
    template <class Owner>
    ClassBuilder& op(std::string name, void (Owner::*m)(float)) {
        return add_op(std::move(name), ArgKind::Float,
                      [m](Component& c, const OpArg& a) { (static_cast<C&>(c).*m)(a.number); });
    }
    template <class Owner>
    ClassBuilder& op(std::string name, void (Owner::*m)(std::int32_t)) {
        return add_op(std::move(name), ArgKind::Int,
                      [m](Component& c, const OpArg& a) { (static_cast<C&>(c).*m)(a.integer); });
    }
    template <class Owner>
    ClassBuilder& op(std::string name, void (Owner::*m)(Vec2)) {
        return add_op(std::move(name), ArgKind::Vec2,
                      [m](Component& c, const OpArg& a) { (static_cast<C&>(c).*m)(a.vec); });
    }
    template <class Owner>
    ClassBuilder& op(std::string name, void (Owner::*m)(const std::string&)) {
        return add_op(std::move(name), ArgKind::Text,
                      [m](Component& c, const OpArg& a) { (static_cast<C&>(c).*m)(a.text); });
    }

  private:
    ClassBuilder& add_op(std::string name, ArgKind arg,
                         std::function<void(Component&, const OpArg&)> call) {
        info_.ops.push_back({std::move(name), arg, std::move(call)});
        return *this;
    }
    ClassInfo& info_;
};

// Registers C under `name` with the fields and operations its static describe() declares.
template <class C>
void register_described(std::string name) {
    auto builder = Registry::instance().add<C>(std::move(name));
    C::describe(builder);
}

// True unless C plainly inherits the base's do-nothing callback; an override the registry cannot
// see (private, overloaded) counts as work.
#define ENG_OVERRIDES(C, member, Arg)                                               \
    [] {                                                                            \
        if constexpr (requires { &C::member; })                                     \
            return !std::is_same_v<decltype(&C::member), void (Component::*)(Arg)>; \
        else                                                                        \
            return true;                                                            \
    }()

struct Contact;

template <class C>
constexpr unsigned callbacks_of() {
    unsigned out = 0;
    if (ENG_OVERRIDES(C, fixed_update, float)) out |= kFixedUpdate;
    if (ENG_OVERRIDES(C, update, float)) out |= kUpdate;
    if (ENG_OVERRIDES(C, late_update, float)) out |= kLateUpdate;
    if (ENG_OVERRIDES(C, on_trigger_enter, const Contact&)) out |= kTriggerEnter;
    if (ENG_OVERRIDES(C, on_trigger_exit, const Contact&)) out |= kTriggerExit;
    return out;
}
#undef ENG_OVERRIDES

template <class C>
ClassBuilder<C> Registry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, C>);
    ClassInfo& info = insert(std::move(name), std::type_index(typeid(C)),
                             [] { return std::unique_ptr<Component>(new C()); });
    info.callbacks = callbacks_of<C>();
    return ClassBuilder<C>(info);
}

}  // namespace eng
