#pragma once
// Turns a picture description (JSON) into a mesh.
//
// A picture is {"shapes": [shape, ...]}: layers drawn in order, later on top. The picture's
// nominal box is 1x1 around (0,0), y up, so a circle of radius 0.5 fills it and the object's
// size scales it. Every shape has a "type" and may have:
//   "fill":    "#rrggbb" | "#rrggbbaa" | [r,g,b(,a)] in 0..1
//              | {"from": colour, "to": colour, "angle": degrees}   linear, from -> to along angle
//                                                                   (default 90: bottom to top)
//              | {"centre": colour, "edge": colour}                 radial (round shapes only)
//   "outline": {"color": colour, "width": units}   centred on the edge, drawn over the fill
//   "offset": [x, y], "rotation": degrees counterclockwise, "scale": s | [sx, sy]
// Types and their own keys (defaults in brackets):
//   circle       radius [0.5], segments [48]
//   ellipse      size [1,1], segments [48]
//   box          size [1,1]
//   rounded_box  size [1,1], radius [0.1], segments per corner [8]
//   polygon      points [[x,y], ...] (simple, convex or concave, either winding)
//   star         points [5], outer [0.5], inner [0.22]
//   heart        size [1,1], segments [64]
//   spikes       count [5], size [1,0.5]: a row of triangles, bases at the bottom
//   ring, arc    radius [0.5] (outer), thickness [0.1], start [0], end [360] degrees, segments [64]
//   line         from, to, width [0.05] (square ends)
//   capsule      from, to, width [0.1] (round ends), segments [12] per end
//   wave         width [1], top [0], bottom [-0.5], amplitude [0.05], waves [2], phase [0],
//                segments [64]: a band under a sine edge; whole waves tile side by side
//   group        shapes [...]: nested shapes under the group's transform
//   repeat       shape, count, step [0,0], turn [0] degrees: copy k is moved k*step, turned k*turn
//   scatter      shape, count, seed [1], area [1,1], size [1,1] (min,max scale),
//                alpha [1,1] (min,max): copies at repeatable pseudo-random places
// Keys starting with "_" are notes and ignored; any other unknown key is refused.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/mesh.hpp"

namespace eng {

struct PictureError {
    std::string pointer;  // JSON pointer to the faulty value, e.g. "/shapes/2/radius"
    std::string reason;
    std::string message() const { return (pointer.empty() ? "/" : pointer) + ": " + reason; }
};

struct PictureResult {
    std::optional<Mesh> mesh;
    PictureError error;  // set when mesh is empty
    bool ok() const { return mesh.has_value(); }
};

// `pointer` is prepended to error places (e.g. "/ball" when the picture sits under that key).
PictureResult tessellate_picture(const nlohmann::json& picture, std::string_view pointer = "");

}  // namespace eng
