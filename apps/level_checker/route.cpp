/*
 * Reads a route from JSON, follows the ball along it and turns that progress into a score. Reading
 * goes from the file to the list to the single waypoint, each step putting its place before the
 * error text of the one below. During a play, observe() must see the ball after each frame,
 * because the count it keeps is what route_score() later ranks.
 */
#include "apps/level_checker/route.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/scene_loader.hpp"

namespace lines {

namespace {

// A waypoint reached outranks any nearness to the next: no level is this many units across.
constexpr double kPerWaypoint = 1e6;
// At 100 points a unit, one waypoint is worth 10,000 units of distance.
constexpr double kPerUnitAway = 100.0;

std::string waypoint_from_json(const eng::Json& j, Waypoint& out) {
    if (!j.is_object()) return "a waypoint is an object with \"point\" and \"radius\"";
    // Unknown fields are refused, so a misspelt "name" is reported instead of silently dropped.
    for (const auto& [key, value] : j.items())
        if (key != "point" && key != "radius" && key != "name")
            return "unknown field \"" + key + "\" (a waypoint has \"point\", \"radius\", \"name\")";
    const eng::Json* p = j.contains("point") ? &j["point"] : nullptr;
    if (!p || !p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
        return "needs \"point\", [x, y] in world units";
    if (!j.contains("radius") || !j["radius"].is_number() || !(j["radius"].get<double>() > 0.0))
        return "needs \"radius\", a number of world units above 0";
    if (j.contains("name") && !j["name"].is_string()) return "\"name\" is a text";
    out.point = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    out.radius = j["radius"].get<double>();
    out.name = j.value("name", "");
    return {};
}

}  // namespace

// Builds into a local route, so `out` stays as it was on any error. Waypoints are numbered from 0
// in messages.
std::string route_from_json(const eng::Json& j, Route& out) {
    if (!j.is_array() || j.empty())
        return "a route is a list of waypoints, at least one: [{\"point\": [x, y], \"radius\": r}]";
    Route route;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Waypoint w;
        std::string why = waypoint_from_json(j[i], w);
        if (!why.empty()) return "waypoint " + std::to_string(i) + ": " + why;
        route.waypoints.push_back(w);
    }
    out = std::move(route);
    return {};
}

std::string read_route(const std::filesystem::path& file, Route& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return file.string() + ": cannot be read";
    // The whole text is kept in memory because parse_error_text() needs it along with the error.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return file.string() + ": cannot be read";
    eng::Json j;
    try {
        j = eng::Json::parse(text);
    } catch (const eng::Json::parse_error& e) {
        return file.string() + ": " + eng::parse_error_text(text, e);
    } catch (const eng::Json::exception& e) {
        return file.string() + ": not a route: " + e.what();
    }
    std::string why = route_from_json(j, out);
    return why.empty() ? why : file.string() + ": " + why;
}

void RouteProgress::observe(eng::Vec2 ball) {
    // A fast ball may pass through two waypoints in one frame: take each in turn.
    while (!done() && distance_to_next(ball) <= 0.0) ++reached_;
}

// Measured to the circle's edge: from (0, 0) to a waypoint at (3, 4) with radius 2 it is 5 - 2 =
// 3. The done() check also keeps the index within the list.
double RouteProgress::distance_to_next(eng::Vec2 ball) const {
    if (done()) return 0.0;
    const Waypoint& w = route_->waypoints[reached_];
    return std::max(0.0, double((ball - w.point).length()) - w.radius);
}

std::string describe_progress(const Route& route, std::size_t reached) {
    std::string out =
        std::to_string(reached) + " of " + std::to_string(route.waypoints.size()) + " waypoints";
    // Waypoints count in order, so the number reached is also the index of the next one.
    if (reached < route.waypoints.size() && !route.waypoints[reached].name.empty())
        out += " (next: " + route.waypoints[reached].name + ")";
    return out;
}

// With three waypoints, a play that reached one and is 4.5 units from the next scores 1,000,000 -
// 450 = 999,550. A win scores 3,000,000 plus `fallback` even if it passed waypoints by.
double route_score(std::size_t reached, std::size_t waypoints, double distance_to_next, bool won,
                   double fallback) {
    if (won || reached >= waypoints) return double(waypoints) * kPerWaypoint + fallback;
    return double(reached) * kPerWaypoint - distance_to_next * kPerUnitAway;
}

}  // namespace lines
