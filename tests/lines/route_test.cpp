// Routes for the checker's search: a route file is read or refused with the file, the place and
// the reason; waypoints count only in order, whenever the ball reaches them; and a line that has
// reached a waypoint outranks any line that has not, however near that one is to the saw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/level_checker/route.hpp"

namespace {

namespace fs = std::filesystem;

// Holds one temporary path per process, which read() overwrites with the given text before handing
// it to the route reader. SetUp only names the path; the file exists once read() has been called.
class RouteFile : public ::testing::Test {
  protected:
    void SetUp() override {
        file = fs::temp_directory_path() / ("route-" + std::to_string(::getpid()) + ".json");
    }
    void TearDown() override { fs::remove(file); }
    std::string read(const std::string& text, lines::Route& route) {
        // The stream is a temporary, closed at the end of the statement, so the reader below sees
        // the complete text.
        std::ofstream(file) << text;
        return lines::read_route(file, route);
    }
    fs::path file;
};

// The numbers are exact in binary (-12.5, 1.5, -2.25), so plain equality holds for the float
// points and the radii. The second waypoint has no name, which reads as an empty one and is no
// error.
TEST_F(RouteFile, ReadsPointsRadiiAndNamesInOrder) {
    lines::Route route;
    ASSERT_EQ(read(R"([{"point": [-12.5, 3], "radius": 1.5, "name": "spring"},
                       {"point": [4, -2.25], "radius": 0.75}])",
                   route),
              "");
    ASSERT_EQ(route.waypoints.size(), 2u);
    EXPECT_EQ(route.waypoints[0].point.x, -12.5f);
    EXPECT_EQ(route.waypoints[0].point.y, 3.0f);
    EXPECT_EQ(route.waypoints[0].radius, 1.5);
    EXPECT_EQ(route.waypoints[0].name, "spring");
    EXPECT_EQ(route.waypoints[1].point.y, -2.25f);
    EXPECT_EQ(route.waypoints[1].name, "");
}

struct BadRoute {
    const char* text;
    const char* error;  // after "FILE: "
};

// Takes the parameter through WithParamInterface because RouteFile is already a Test;
// TestWithParam would bring in a second Test base.
class BadRouteFile : public RouteFile, public ::testing::WithParamInterface<BadRoute> {};

TEST_P(BadRouteFile, IsRefusedWithTheFileThePlaceAndTheReason) {
    lines::Route route;
    // The route starts with a waypoint of its own, so the checks below can tell whether a refused
    // file cleared or replaced what the caller had.
    route.waypoints.push_back({{1.0f, 2.0f}, 1.0, "kept"});
    EXPECT_EQ(read(GetParam().text, route), file.string() + ": " + GetParam().error);
    ASSERT_EQ(route.waypoints.size(), 1u) << "a refused file changes nothing";
    EXPECT_EQ(route.waypoints[0].name, "kept");
}

// Shared by two cases: a single waypoint not wrapped in a list, and an empty list.
const char* const kNotAList =
    "a route is a list of waypoints, at least one: [{\"point\": [x, y], \"radius\": r}]";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRouteFile,
    ::testing::Values(
        BadRoute{"[{\"point\": [1, 2],\n  \"radius\": }]",
                 "line 2, column 13: syntax error while parsing value - unexpected '}'; expected "
                 "'[', '{', or a literal"},
        BadRoute{"",
                 "line 1, column 1: syntax error while parsing value - unexpected end of "
                 "input; expected '[', '{', or a literal"},
        BadRoute{R"({"point": [1, 2], "radius": 1})", kNotAList}, BadRoute{"[]", kNotAList},
        BadRoute{R"([{"point": [1, 2], "radius": 1}, 3])",
                 "waypoint 1: a waypoint is an object with \"point\" and \"radius\""},
        BadRoute{R"([{"radius": 1}])", "waypoint 0: needs \"point\", [x, y] in world units"},
        BadRoute{R"([{"point": [1, 2, 3], "radius": 1}])",
                 "waypoint 0: needs \"point\", [x, y] in world units"},
        BadRoute{R"([{"point": [1, "2"], "radius": 1}])",
                 "waypoint 0: needs \"point\", [x, y] in world units"},
        BadRoute{R"([{"point": [1, 2]}])",
                 "waypoint 0: needs \"radius\", a number of world units above 0"},
        BadRoute{R"([{"point": [1, 2], "radius": 0}])",
                 "waypoint 0: needs \"radius\", a number of world units above 0"},
        BadRoute{R"([{"point": [1, 2], "radius": 1, "name": 7}])",
                 "waypoint 0: \"name\" is a text"},
        BadRoute{R"([{"point": [1, 2], "radius": 1}, {"point": [1, 2], "radius": 1, "r": 2}])",
                 "waypoint 1: unknown field \"r\" (a waypoint has \"point\", \"radius\", "
                 "\"name\")"}));

TEST_F(RouteFile, AMissingFileIsRefused) {
    lines::Route route;
    // Nothing has been written in this test, so the path from SetUp names no file.
    EXPECT_EQ(lines::read_route(file, route), file.string() + ": cannot be read");
}

// Circles of radius 1 around x = 0 and x = 10 do not overlap, so the ball can be in one without
// being in the other.
lines::Route two_waypoints() {
    return {{{{0.0f, 0.0f}, 1.0, "first"}, {{10.0f, 0.0f}, 1.0, "second"}}};
}

TEST(RouteProgress, CountsWaypointsInOrderWheneverTheBallReachesThem) {
    lines::Route route = two_waypoints();
    lines::RouteProgress p(route);
    p.observe({10.0f, 0.5f});
    EXPECT_EQ(p.reached(), 0u) << "the second waypoint counts only after the first";
    // The point is 4 from the first centre, less the radius of 1. The first waypoint is still the
    // next one, though the ball has just been inside the second.
    EXPECT_FLOAT_EQ(p.distance_to_next({4.0f, 0.0f}), 3.0f) << "to the edge of its circle";
    p.observe({0.5f, 0.5f});
    EXPECT_EQ(p.reached(), 1u);
    p.observe({-20.0f, 0.0f});
    EXPECT_EQ(p.reached(), 1u) << "leaving a waypoint keeps it reached";
    // 0.8 from the second centre and so inside its circle; with the first already reached, it now
    // counts.
    p.observe({9.2f, 0.0f});
    EXPECT_TRUE(p.done());
    // With no waypoint left the distance is 0 wherever the ball is.
    EXPECT_EQ(p.distance_to_next({-20.0f, 0.0f}), 0.0);
}

// The ball is 0.5 from both centres, inside both circles of radius 2. One observe() must therefore
// go on to the next waypoint after taking one, or a fast ball could leave the overlap with just
// the first counted.
TEST(RouteProgress, TakesOverlappingWaypointsInOneFrame) {
    lines::Route route{{{{0.0f, 0.0f}, 2.0, ""}, {{1.0f, 0.0f}, 2.0, ""}}};
    lines::RouteProgress p(route);
    p.observe({0.5f, 0.0f});
    EXPECT_TRUE(p.done());
}

// Fallback scores are the search's own: a win is worth 1e5, a saw far from the enemy thousands
// below 0.
TEST(RouteScore, AWaypointReachedOutranksEverythingBeforeIt) {
    // The arguments are the waypoints reached, the waypoints in the route, the distance to the
    // next, whether the line won, and the fallback score. Here a line with none reached gets the
    // best case, distance 0 and a fallback of 99999, and must still lose to one with 1 reached, 40
    // units away and a fallback of -20000.
    double near_the_saw_off_route = lines::route_score(0, 2, 0.0, false, 1e5 - 1.0);
    double away_from_the_saw_on_route = lines::route_score(1, 2, 40.0, false, -20000.0);
    EXPECT_GT(away_from_the_saw_on_route, near_the_saw_off_route);
    // Both lines have reached nothing, so being 1 unit away beats being 2 away even against a
    // fallback that is 120000 higher.
    EXPECT_GT(lines::route_score(0, 2, 1.0, false, -20000.0),
              lines::route_score(0, 2, 2.0, false, 1e5))
        << "before the last waypoint, nearness to the next decides, not the search's score";
    // A finished route with a poor fallback still beats one waypoint short with the fallback of a
    // win; between two finished routes the fallback decides, so -100 beats -20000.
    double done_badly = lines::route_score(2, 2, 0.0, false, -20000.0);
    EXPECT_GT(done_badly, lines::route_score(1, 2, 0.0, false, 1e5));
    EXPECT_GT(lines::route_score(2, 2, 0.0, false, -100.0), done_badly)
        << "after the last waypoint the search's own score decides";
    // With the win flag set, 0 of 2 reached at 30 units scores exactly like 2 of 2 at distance 0,
    // so a line that wins off the route is not ranked below one that followed it.
    EXPECT_EQ(lines::route_score(0, 2, 30.0, true, 1e5), lines::route_score(2, 2, 0.0, false, 1e5))
        << "a win counts as the whole route";
}

}  // namespace
