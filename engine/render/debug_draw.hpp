#pragma once
// Editor-only drawing: lines and spheres that components ask for, in world units, plus whatever
// the registered sources add (the physics module adds its collider shapes). Off in normal play;
// nothing is kept while it is off, so asking costs nothing. Requests hold until the owner clears
// them at the start of the next frame.
#include <algorithm>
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

    // The shapes to draw: the frame's requests plus what the sources add now.
    void collect() {
        requested_lines_ = lines_.size();
        requested_spheres_ = spheres_.size();
        for (auto& s : sources_) s(*this);
    }
    // After a draw: drops what the sources added and keeps the frame's requests, so drawing the
    // same frame again (a screenshot after the window's last frame) shows them too.
    void drop_collected() {
        lines_.resize(std::min(requested_lines_, lines_.size()));
        spheres_.resize(std::min(requested_spheres_, spheres_.size()));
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
    std::size_t requested_lines_ = 0;
    std::size_t requested_spheres_ = 0;
};

}  // namespace eng
