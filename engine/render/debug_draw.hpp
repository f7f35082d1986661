#pragma once
// Editor-only drawing: lines and spheres that components ask for, in world units, plus whatever
// the registered sources add (the physics module adds its collider shapes). Off in normal play;
// nothing is kept while it is off, so asking costs nothing.
#include <functional>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class DebugDraw {
  public:
    struct Line {
        Vec2 a, b;
        Color color;
    };
    struct Sphere {
        Vec2 centre;
        float radius;
        Color color;
    };
    using Source = std::function<void(DebugDraw&)>;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on) {
        enabled_ = on;
        if (!on) clear();
    }
    void toggle() { set_enabled(!enabled_); }

    void line(Vec2 a, Vec2 b, Color color = {1.0f, 1.0f, 0.0f, 1.0f}) {
        if (enabled_) lines_.push_back({a, b, color});
    }
    void sphere(Vec2 centre, float radius, Color color = {1.0f, 1.0f, 0.0f, 1.0f}) {
        if (enabled_) spheres_.push_back({centre, radius, color});
    }
    // Called at every overlay frame to add shapes (e.g. the colliders of the physics world).
    void add_source(Source source) { sources_.push_back(std::move(source)); }

    // The frame's shapes: components' requests plus the sources'; then cleared for the next one.
    void collect() {
        for (auto& s : sources_) s(*this);
    }
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Sphere>& spheres() const { return spheres_; }
    void clear() {
        lines_.clear();
        spheres_.clear();
    }

  private:
    bool enabled_ = false;
    std::vector<Line> lines_;
    std::vector<Sphere> spheres_;
    std::vector<Source> sources_;
};

}  // namespace eng
