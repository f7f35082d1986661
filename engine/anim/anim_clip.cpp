/*
 * Turns JSON clip descriptions into AnimClip trees and poses objects from them at a given time.
 * parse_clip reads and checks a tree; apply_clip walks it and works out position, scale and colour
 * from saved base values and the time, not from the previous frame. The bases vector is the state
 * they share across calls: an object's values are saved the first time a clip is about to change
 * them, and restore_bases writes them back and empties it. Pass the same vector for a clip's whole
 * run and empty it before another starts, or half-played values become the new base.
 */
#include "engine/anim/anim_clip.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace eng {

namespace {

using Json = nlohmann::json;
constexpr float kPi = 3.14159265358979323846f;

const std::map<std::string, AnimClip::Type>& type_names() {
    static const std::map<std::string, AnimClip::Type> names = {
        {"pulse", AnimClip::Type::Pulse},      {"shake", AnimClip::Type::Shake},
        {"fade", AnimClip::Type::Fade},        {"flash", AnimClip::Type::Flash},
        {"slide", AnimClip::Type::Slide},      {"show", AnimClip::Type::Show},
        {"hide", AnimClip::Type::Hide},        {"picture", AnimClip::Type::Picture},
        {"wait", AnimClip::Type::Wait},        {"sequence", AnimClip::Type::Sequence},
        {"parallel", AnimClip::Type::Parallel}};
    return names;
}

// Thrown at any depth of parse and caught in parse_clip, so the first fault ends the whole read.
// The message starts with the JSON pointer of the bad value.
struct Fault {
    std::string message;
};

// Only a missing key gives the fallback; a key that is present with another type, null included,
// is a fault.
float number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw Fault{where + "/" + key + ": expected a number"};
    return j[key].get<float>();
}

Vec2 vec2(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) return {};
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Fault{where + "/" + key + ": expected [x, y]"};
    return {v[0].get<float>(), v[1].get<float>()};
}

// The keys each clip type reads besides "type", "duration", "child" and "comment".
const std::set<std::string>& own_keys(AnimClip::Type t) {
    static const std::map<AnimClip::Type, std::set<std::string>> keys = {
        {AnimClip::Type::Pulse, {"scale"}},
        {AnimClip::Type::Shake, {"amplitude", "frequency"}},
        {AnimClip::Type::Fade, {"from", "to"}},
        {AnimClip::Type::Flash, {"color"}},
        {AnimClip::Type::Slide, {"from", "to"}},
        {AnimClip::Type::Show, {}},
        {AnimClip::Type::Hide, {}},
        {AnimClip::Type::Picture, {"picture"}},
        {AnimClip::Type::Wait, {}},
        {AnimClip::Type::Sequence, {"steps"}},
        {AnimClip::Type::Parallel, {"clips"}}};
    // at() throws std::out_of_range for a type without an entry, and parse_clip catches only
    // Fault. A new clip type therefore needs an entry here as well as in type_names.
    return keys.at(t);
}

// Expects a fresh `out`, since children and parts are appended to it. `where` grows with each
// level: a bad scale in the second step of /triggers/Hit is reported at
// /triggers/Hit/steps/1/scale.
void parse(const Json& j, const std::string& where, AnimClip& out) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        throw Fault{where + ": a clip is an object with a \"type\""};
    auto it = type_names().find(j["type"].get<std::string>());
    if (it == type_names().end())
        throw Fault{where + "/type: unknown clip type " + j["type"].dump()};
    // Unknown keys are refused so that a misspelt "amplitud" stops the load instead of quietly
    // leaving the default in place.
    for (auto& [key, value] : j.items())
        if (key != "type" && key != "duration" && key != "child" && key != "comment" &&
            !own_keys(it->second).count(key))
            throw Fault{where + "/" + key + ": not a key of a " + it->first + " clip"};
    out.type = it->second;
    // Negative durations become 0. A sequence or parallel accepts the key too, but its length()
    // comes from its parts alone.
    out.duration = std::max(0.0f, number(j, "duration", 0.3f, where));
    if (j.contains("child")) {
        const Json& c = j["child"];
        if (!c.is_array()) throw Fault{where + "/child: expected a list of child indexes"};
        for (const auto& i : c) {
            if (!i.is_number_integer() || i.get<int>() < 0)
                throw Fault{where + "/child: expected a list of child indexes"};
            out.child.push_back(i.get<int>());
        }
    }
    switch (out.type) {
        case AnimClip::Type::Pulse:
            out.amount = number(j, "scale", 1.25f, where);
            break;
        case AnimClip::Type::Shake:
            out.amount = number(j, "amplitude", 0.1f, where);
            out.frequency = number(j, "frequency", 25.0f, where);
            break;
        case AnimClip::Type::Fade:
            // Whether "from" was given has to be kept apart from its value: without it the fade
            // starts at the object's base alpha, not at the 1.0 stored here.
            out.has_from = j.contains("from");
            out.from = number(j, "from", 1.0f, where);
            out.to = number(j, "to", 0.0f, where);
            break;
        case AnimClip::Type::Flash: {
            if (!j.contains("color")) throw Fault{where + "/color: a flash needs a colour"};
            const Json& c = j["color"];
            bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
            for (const auto& e : c) ok = ok && e.is_number();
            if (!ok) throw Fault{where + "/color: expected [r, g, b] or [r, g, b, a]"};
            out.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                         c.size() > 3 ? c[3].get<float>() : 1.0f};
            break;
        }
        case AnimClip::Type::Slide:
            out.from_offset = vec2(j, "from", where);
            out.to_offset = vec2(j, "to", where);
            break;
        case AnimClip::Type::Show:
        case AnimClip::Type::Hide:
            // Overrides any duration in the file, so the step takes no time within a sequence.
            out.duration = 0.0f;
            break;
        case AnimClip::Type::Picture:
            if (!j.contains("picture") || !j["picture"].is_string())
                throw Fault{where + "/picture: expected a picture name"};
            out.picture = j["picture"].get<std::string>();
            out.duration = 0.0f;
            break;
        case AnimClip::Type::Wait:
            break;
        case AnimClip::Type::Sequence:
        case AnimClip::Type::Parallel: {
            const char* key = out.type == AnimClip::Type::Sequence ? "steps" : "clips";
            if (!j.contains(key) || !j[key].is_array())
                throw Fault{where + "/" + key + ": expected a list of clips"};
            for (std::size_t i = 0; i < j[key].size(); ++i) {
                AnimClip part;
                parse(j[key][i], where + "/" + key + "/" + std::to_string(i), part);
                out.parts.push_back(std::move(part));
            }
            break;
        }
    }
}

// An empty path is the root itself. When a child on the way is null the result is null, and
// apply_clip then skips that clip without an error.
Object* reach(Object& root, const std::vector<int>& path) {
    Object* o = &root;
    for (int i : path) {
        o = o->child(std::size_t(i));
        if (!o) return nullptr;
    }
    return o;
}

// Finds the object's saved values, or saves its current ones on first use, so it must be called
// before the clip writes to the object. The reference points into the vector and a later push_back
// can invalidate it; finish with it before asking for another object's base.
AnimBase& base_of(Object& o, std::vector<AnimBase>& bases) {
    for (auto& b : bases)
        if (b.object.get() == &o) return b;
    AnimBase b;
    b.object = o.ref();
    b.position = o.local_position();
    b.scale = o.local_scale();
    b.shown = o.shown_self();
    if (auto* img = o.get<Image>()) b.has[0] = true, b.color[0] = img->tint;
    if (auto* txt = o.get<Text>()) b.has[1] = true, b.color[1] = txt->color;
    if (auto* spr = o.get<Sprite>()) b.has[2] = true, b.color[2] = spr->tint;
    bases.push_back(b);
    return bases.back();
}

// Calls fn(colour, base colour) for each coloured component of the object.
template <class Fn>
void each_color(Object& o, const AnimBase& b, Fn fn) {
    // A component added after the base was taken has no saved colour, so its has flag is false and
    // it is left alone.
    if (auto* img = o.get<Image>(); img && b.has[0]) fn(img->tint, b.color[0]);
    if (auto* txt = o.get<Text>(); txt && b.has[1]) fn(txt->color, b.color[1]);
    if (auto* spr = o.get<Sprite>(); spr && b.has[2]) fn(spr->tint, b.color[2]);
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

// Nested lists are measured recursively: a 0.3 s pulse followed by a parallel of 0.2 s and 0.5 s
// gives 0.8. An empty list gives 0.
float AnimClip::length() const {
    float total = 0.0f;
    switch (type) {
        case Type::Sequence:
            for (const auto& p : parts) total += p.length();
            return total;
        case Type::Parallel:
            for (const auto& p : parts) total = std::max(total, p.length());
            return total;
        default:
            return duration;
    }
}

bool parse_clip(const Json& j, const std::string& where, AnimClip& out, std::string& error) {
    try {
        // Parsed into a local first, so `out` stays untouched when a fault is found halfway.
        AnimClip clip;
        parse(j, where, clip);
        out = std::move(clip);
        return true;
    } catch (const Fault& f) {
        error = f.message;
        return false;
    }
}

void apply_clip(const AnimClip& clip, Object& root, float time, std::vector<AnimBase>& bases) {
    Object* target = reach(root, clip.child);
    if (!target) return;
    Object& o = *target;
    const float d = clip.duration;
    const bool done = time >= d;
    // A clip of zero duration counts as finished from the start, which also avoids dividing by
    // zero.
    const float u = d > 0.0f ? std::clamp(time / d, 0.0f, 1.0f) : 1.0f;
    switch (clip.type) {
        case AnimClip::Type::Pulse: {
            AnimBase& b = base_of(o, bases);
            // Half a sine wave: with a scale of 1.25, k is 1 at the start, 1.25 halfway and 1
            // again at the end. The done case sets exactly 1, free of the rounding left in
            // sin(kPi).
            float k = done ? 1.0f : 1.0f + (clip.amount - 1.0f) * std::sin(kPi * u);
            o.set_local_scale({b.scale.x * k, b.scale.y * k, b.scale.z});
            break;
        }
        case AnimClip::Type::Shake: {
            AnimBase& b = base_of(o, bases);
            // The swing shrinks linearly to nothing: an amplitude of 0.1 is down to 0.05 at half
            // time. The wave itself runs on seconds, so the frequency doesn't change with the
            // duration.
            float fall = done ? 0.0f : clip.amount * (1.0f - u);
            float w = 2.0f * kPi * clip.frequency * time;
            o.set_local_position(b.position +
                                 Vec3{std::sin(w) * fall, std::cos(w * 1.3f) * fall * 0.5f});
            break;
        }
        case AnimClip::Type::Fade: {
            AnimBase& b = base_of(o, bases);
            each_color(o, b, [&](Color& c, Color base) {
                // For example, a base alpha of 0.8 fading to 0 without "from" stands at 0.6 when u
                // is 0.25.
                float from = clip.has_from ? clip.from : base.a;
                c.a = from + (clip.to - from) * u;
            });
            break;
        }
        case AnimClip::Type::Flash: {
            AnimBase& b = base_of(o, bases);
            // Rises and falls in straight lines: k is 0.5 at u = 0.25, 1 at 0.5 and 0.5 at 0.75.
            // The mix covers alpha too, so the flash ends on the base alpha even after a fade step
            // on the same object.
            float k = done ? 0.0f : (u < 0.5f ? u * 2.0f : (1.0f - u) * 2.0f);
            each_color(o, b, [&](Color& c, Color base) { c = mix(base, clip.color, k); });
            break;
        }
        case AnimClip::Type::Slide: {
            AnimBase& b = base_of(o, bases);
            // Smoothstep, slow at both ends: u = 0.25 gives e = 0.156, so a slide from -100 to 0
            // is then at about -84.
            float e = u * u * (3.0f - 2.0f * u);
            Vec2 off = clip.from_offset + (clip.to_offset - clip.from_offset) * e;
            o.set_local_position(b.position + Vec3{off.x, off.y, 0.0f});
            break;
        }
        case AnimClip::Type::Show:
        case AnimClip::Type::Hide:
            // Takes no base, so restore_bases leaves the visibility as set here; the same holds
            // for a swapped picture.
            o.set_shown(clip.type == AnimClip::Type::Show);
            break;
        case AnimClip::Type::Picture:
            if (auto* img = o.get<Image>()) img->picture = clip.picture;
            if (auto* spr = o.get<Sprite>()) spr->picture = clip.picture;
            break;
        case AnimClip::Type::Wait:
            break;
        case AnimClip::Type::Sequence: {
            float start = 0.0f;
            // Each step already begun is applied again at its own end time, so a long frame can't
            // skip a short step's effect. With steps of 0.2 and 0.3 at time 0.35, the first is
            // applied at 0.2 and the second at 0.15. Where steps write the same value, the later
            // one wins.
            for (const auto& p : clip.parts) {
                // Strictly less, so a zero-length step at the very end still runs when time equals
                // the total length.
                if (time < start) break;
                apply_clip(p, o, std::min(time - start, p.length()), bases);
                start += p.length();
            }
            break;
        }
        case AnimClip::Type::Parallel:
            // Parts start from `o`, so their child paths are relative to this clip's child. A
            // shorter part holds its last pose until the longest ends.
            for (const auto& p : clip.parts) apply_clip(p, o, std::min(time, p.length()), bases);
            break;
    }
}

void restore_bases(std::vector<AnimBase>& bases) {
    for (auto& b : bases) {
        Object* o = b.object.get();
        // The object may have been destroyed since its base was taken.
        if (!o) continue;
        o->set_local_position(b.position);
        o->set_local_scale(b.scale);
        each_color(*o, b, [](Color& c, Color base) { c = base; });
    }
    bases.clear();
}

}  // namespace eng
