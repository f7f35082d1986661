#pragma once
// Animation clips described in data. A controller file (data/anim/NAME.json) maps trigger names
// to clips:
//   {"triggers": {"PerderCorazon": {"type": "sequence", "steps": [...]}, "Idle": null}}
// Clip types, each with an optional "duration" in seconds and "child": [i, j, ...] (the object
// reached by child indexes from the animated one):
//   pulse     scale up by "scale" (1.25) and back
//   shake     jiggle the position by "amplitude" (0.1 world units or pixels), "frequency" (25)
//   fade      alpha from "from" (current) to "to" (0)
//   flash     colour to "color" and back
//   slide     position from base + "from" ([0, 0]) to base + "to" ([0, 0]), eased
//   show, hide          shown or hidden at once
//   picture   swap the picture of the Image or Sprite to "picture"
//   wait      nothing, for its duration
//   sequence  "steps" one after the other; parallel: "clips" together
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace eng {

class Object;

struct AnimClip {
    enum class Type {
        Pulse,
        Shake,
        Fade,
        Flash,
        Slide,
        Show,
        Hide,
        Picture,
        Wait,
        Sequence,
        Parallel
    };
    Type type = Type::Wait;
    float duration = 0.0f;
    std::vector<int> child;
    float amount = 1.25f;  // pulse scale, shake amplitude
    float frequency = 25.0f;
    bool has_from = false;
    float from = 1.0f, to = 0.0f;  // fade
    Vec2 from_offset, to_offset;   // slide
    Color color;
    std::string picture;
    std::vector<AnimClip> parts;

    // Total time: a sequence sums its steps, a parallel takes its longest clip.
    float length() const;
};

// Reads one clip; on a fault fills `error` with the JSON pointer below `where` and the reason.
bool parse_clip(const nlohmann::json& j, const std::string& where, AnimClip& out,
                std::string& error);

// The values a clip changes, as they were before it began, so it can go back to them.
struct AnimBase {
    Ref<Object> object;
    Vec3 position;
    Vec3 scale;
    bool shown = true;
    // Image tint, Text colour, Sprite tint, where the object has them.
    bool has[3] = {false, false, false};
    Color color[3];
};

// Applies `clip` at `time` seconds since it began to `root` (or the child it names). `bases`
// keeps each touched object's values from before the clip.
void apply_clip(const AnimClip& clip, Object& root, float time, std::vector<AnimBase>& bases);
// Puts every touched object back to its values from before the clip (scale, position, colour).
void restore_bases(std::vector<AnimBase>& bases);

}  // namespace eng
