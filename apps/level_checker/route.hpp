#pragma once
// A route for the search: waypoints the ball must reach in order. Lines are ranked by the
// waypoints they have reached, then by nearness to the next one; the search's own score only
// ranks lines that have reached them all. Routes lead the search where the way to the saw first
// goes away from it.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/registry.hpp"

namespace lines {

struct Waypoint {
    eng::Vec2 point;      // world units
    double radius = 1.0;  // reached when the ball's centre comes this near
    std::string name;     // for messages; may be empty
};

struct Route {
    std::vector<Waypoint> waypoints;
    bool empty() const { return waypoints.empty(); }
};

// An error text (place and reason) when `j` is not a route.
std::string route_from_json(const eng::Json& j, Route& out);
// The route in `file`; an error text naming the file, the place and the reason.
std::string read_route(const std::filesystem::path& file, Route& out);

// How far one play has come along a route: waypoints count once reached, at any moment of the
// play, and only in order.
class RouteProgress {
  public:
    explicit RouteProgress(const Route& route) : route_(&route) {}
    void observe(eng::Vec2 ball);
    std::size_t reached() const { return reached_; }
    std::size_t size() const { return route_->waypoints.size(); }
    bool done() const { return reached_ >= route_->waypoints.size(); }
    // The distance from `ball` to the next waypoint's circle (0 inside it); 0 when done.
    double distance_to_next(eng::Vec2 ball) const;

  private:
    const Route* route_;
    std::size_t reached_ = 0;
};

// "2 of 3 waypoints (next: spring)", for progress messages.
std::string describe_progress(const Route& route, std::size_t reached);

// The score of a play on a route: every waypoint reached outranks any nearness to the next, and
// only a play that has reached them all (or won) is ranked by `fallback`, the search's own score.
double route_score(std::size_t reached, std::size_t waypoints, double distance_to_next, bool won,
                   double fallback);

}  // namespace lines
