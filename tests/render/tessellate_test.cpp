/*
 * Checks how JSON picture descriptions become coloured triangles, and the polygon cutters beneath
 * that. Tables of shapes are compared with areas and bounds worked out by hand, and tables of
 * faulty descriptions with the place and reason they must report. Further tests compare the two
 * ways of cutting round shapes, sample points for gaps and overlaps, and hold the convex cutter
 * against a slow search over every starting corner. Curves are approximated by straight sides, so
 * their expected areas carry a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/geometry.hpp"
#include "engine/render/tessellate.hpp"

namespace eng {
namespace {

using nlohmann::json;

constexpr float kPi = 3.14159265f;

// For descriptions that must be accepted: a refusal records its message as a failure and yields an
// empty mesh, so the reason appears in the test output.
Mesh tessellate_ok(const json& picture) {
    PictureResult r = tessellate_picture(picture);
    EXPECT_TRUE(r.ok()) << r.error.message();
    return r.ok() ? *r.mesh : Mesh{};
}

// Wraps a single shape as a whole picture. json::array is spelled out because a bare braced list
// may be read as an object or as a copy of its one element.
json one(json shape) {
    return json{{"shapes", json::array({std::move(shape)})}};
}

// Half the cross product of two edges, without its sign, so the winding of the triangle does not
// matter.
float tri_area(const Mesh& m, std::size_t t) {
    Vec2 a = m.vertices[m.indices[t * 3]].pos, b = m.vertices[m.indices[t * 3 + 1]].pos,
         c = m.vertices[m.indices[t * 3 + 2]].pos;
    return std::fabs(cross(b - a, c - a)) * 0.5f;
}

struct ShapeCase {
    const char* name;
    const char* shape;
    Bounds bounds;  // every vertex must lie inside (the outline-free shapes fill it)
    // The exact area of the ideal shape, not of the polygon that stands for it.
    float area;
    // Room for the straight sides of curves. A circle of radius 0.5 with 64 sides has an area of
    // 0.7841 against the ideal 0.7854, well within its 0.005; shapes with straight edges get
    // almost none.
    float tolerance;
};

class ShapeKinds : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeKinds, GiveSaneTrianglesOfTheRightArea) {
    const ShapeCase& c = GetParam();
    Mesh m = tessellate_ok(one(json::parse(c.shape)));
    ASSERT_FALSE(m.empty());
    // The index and range checks are fatal because the code after them uses the indices to reach
    // into the vertices.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (std::size_t t = 0; t < m.triangle_count(); ++t)
        EXPECT_GT(tri_area(m, t), 1e-7f) << "sliver triangle " << t;
    Bounds b = mesh_bounds(m);
    // The mesh has to stay inside the box but need not touch it, since the sides of a curve may
    // fall short of its extremes.
    EXPECT_GE(b.min.x, c.bounds.min.x - 1e-4f);
    EXPECT_GE(b.min.y, c.bounds.min.y - 1e-4f);
    EXPECT_LE(b.max.x, c.bounds.max.x + 1e-4f);
    EXPECT_LE(b.max.y, c.bounds.max.y + 1e-4f);
    // Catches what the bounds cannot: holes, overlapping triangles and a wrongly filled concave
    // corner all change the total.
    EXPECT_NEAR(mesh_area(m), c.area, c.tolerance);
}

// Comes to about 0.611 of the unit square.
const float kHeartArea = 180.0f * kPi / (32.0f * 28.93f);  // the curve's area, scaled into 1x1

// Areas follow from geometry. The rounded box loses (4 - pi) * 0.2 * 0.2 at its corners; the
// L-shaped polygon is a unit square less a quarter, 0.75, in either winding. The ring runs from
// radius 0.4 to 0.5. The capsule adds a circle of radius 0.05 to the line's 0.8 * 0.1. Whole waves
// cancel out, leaving 0.5. An outline straddles the edge, so width 0.1 on a unit box gives 1.1 *
// 1.1 - 0.9 * 0.9 = 0.4. On the half-size circle it keeps its width, from radius 0.2 to 0.3.
INSTANTIATE_TEST_SUITE_P(
    All, ShapeKinds,
    ::testing::Values(
        ShapeCase{"circle",
                  R"({"type":"circle","segments":64,"fill":"#ff0000"})",
                  {{-0.5f, -0.5f}, {0.5f, 0.5f}},
                  kPi * 0.25f,
                  0.005f},
        ShapeCase{"ellipse",
                  R"({"type":"ellipse","size":[1,0.5],"fill":"#ff0000"})",
                  {{-0.5f, -0.25f}, {0.5f, 0.25f}},
                  kPi * 0.125f,
                  0.005f},
        ShapeCase{"box",
                  R"({"type":"box","size":[0.6,0.4],"fill":"#ff0000"})",
                  {{-0.3f, -0.2f}, {0.3f, 0.2f}},
                  0.24f,
                  1e-5f},
        ShapeCase{"rounded_box",
                  R"({"type":"rounded_box","radius":0.2,"fill":"#ff0000"})",
                  {{-0.5f, -0.5f}, {0.5f, 0.5f}},
                  1.0f - (4.0f - kPi) * 0.04f,
                  0.003f},
        ShapeCase{
            "concave polygon",
            R"({"type":"polygon","points":[[0,0],[1,0],[1,0.5],[0.5,0.5],[0.5,1],[0,1]],"fill":"#ff0000"})",
            {{0, 0}, {1, 1}},
            0.75f,
            1e-5f},
        ShapeCase{
            "clockwise polygon",
            R"({"type":"polygon","points":[[0,1],[0.5,1],[0.5,0.5],[1,0.5],[1,0],[0,0]],"fill":"#ff0000"})",
            {{0, 0}, {1, 1}},
            0.75f,
            1e-5f},
        ShapeCase{"star",
                  R"({"type":"star","points":5,"outer":0.5,"inner":0.2,"fill":"#ff0000"})",
                  {{-0.5f, -0.5f}, {0.5f, 0.5f}},
                  5 * 0.5f * 0.2f * std::sin(kPi / 5),
                  1e-4f},
        ShapeCase{"heart",
                  R"({"type":"heart","segments":128,"fill":"#ff0000"})",
                  {{-0.5f, -0.5f}, {0.5f, 0.5f}},
                  kHeartArea,
                  0.01f},
        ShapeCase{"spikes",
                  R"({"type":"spikes","count":4,"size":[1,0.5],"fill":"#ff0000"})",
                  {{-0.5f, -0.25f}, {0.5f, 0.25f}},
                  0.25f,
                  1e-5f},
        ShapeCase{"ring",
                  R"({"type":"ring","radius":0.5,"thickness":0.1,"segments":128,"fill":"#ff0000"})",
                  {{-0.5f, -0.5f}, {0.5f, 0.5f}},
                  kPi*(0.25f - 0.16f),
                  0.003f},
        ShapeCase{
            "arc",
            R"({"type":"arc","radius":0.5,"thickness":0.1,"start":0,"end":180,"fill":"#ff0000"})",
            {{-0.5f, 0.0f}, {0.5f, 0.5f}},
            kPi*(0.25f - 0.16f) * 0.5f,
            0.003f},
        ShapeCase{"line",
                  R"({"type":"line","from":[-0.4,0],"to":[0.4,0],"width":0.1,"fill":"#ff0000"})",
                  {{-0.4f, -0.05f}, {0.4f, 0.05f}},
                  0.08f,
                  1e-5f},
        ShapeCase{"capsule",
                  R"({"type":"capsule","from":[-0.4,0],"to":[0.4,0],"width":0.1,"fill":"#ff0000"})",
                  {{-0.45f, -0.05f}, {0.45f, 0.05f}},
                  0.08f + kPi * 0.0025f,
                  0.001f},
        ShapeCase{
            "wave",
            R"({"type":"wave","top":0,"bottom":-0.5,"amplitude":0.1,"waves":2,"fill":"#ff0000"})",
            {{-0.5f, -0.5f}, {0.5f, 0.1f}},
            0.5f,
            0.002f},
        ShapeCase{
            "group",
            R"({"type":"group","offset":[0.25,0],"scale":0.5,"shapes":[{"type":"box","fill":"#ff0000"}]})",
            {{0.0f, -0.25f}, {0.5f, 0.25f}},
            0.25f,
            1e-5f},
        ShapeCase{
            "repeat",
            R"({"type":"repeat","count":3,"step":[0.2,0],"shape":{"type":"box","size":[0.1,0.1],"fill":"#ff0000"}})",
            {{-0.05f, -0.05f}, {0.45f, 0.05f}},
            0.03f,
            1e-5f},
        ShapeCase{
            "repeat of a circle",
            R"({"type":"repeat","count":3,"step":[0.3,0],"shape":{"type":"circle","radius":0.1,"segments":64,"fill":"#ff0000"}})",
            {{-0.1f, -0.1f}, {0.7f, 0.1f}},
            3.0f * kPi * 0.01f,
            0.002f},
        ShapeCase{
            "scatter",
            R"({"type":"scatter","count":5,"area":[0.5,0.5],"size":[1,1],"shape":{"type":"box","size":[0.1,0.1],"fill":"#ff0000"}})",
            {{-0.3f, -0.3f}, {0.3f, 0.3f}},
            0.05f,
            1e-4f},
        ShapeCase{"outline only",
                  R"({"type":"box","outline":{"color":"#000000","width":0.1}})",
                  {{-0.55f, -0.55f}, {0.55f, 0.55f}},
                  1.21f - 0.81f,
                  1e-4f},
        ShapeCase{
            "outline ignores the shape's own scale",
            R"({"type":"circle","scale":0.5,"segments":128,"outline":{"color":"#000000","width":0.1}})",
            {{-0.3f, -0.3f}, {0.3f, 0.3f}},
            kPi*(0.09f - 0.04f),
            0.003f}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "concave
        // polygon" becomes "concave_polygon". Two names must not become equal this way, as test
        // names have to be unique.
        std::string n = info.param.name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Tessellate, OutlineOfASharpStarStaysNearIt) {
    // Mitres of thin spikes are clamped, so the outline cannot shoot far past the tips.
    Mesh m = tessellate_ok(one(json::parse(
        R"({"type":"star","points":8,"outer":0.5,"inner":0.1,"outline":{"color":"#000","width":0.04}})")));
    Bounds b = mesh_bounds(m);
    // The outline may reach twice its width past the tip, to 0.58; an unclamped mitre on so thin a
    // spike would go much further.
    EXPECT_LT(b.max.y, 0.5f + 0.04f * 2.0f);
    EXPECT_GT(b.min.y, -0.5f - 0.04f * 2.0f);
}

TEST(Tessellate, LinearGradientRunsAlongItsAngle) {
    // At 90 degrees the gradient runs upward: "from" is reached at y = -0.5, "to" at y = 0.5, and
    // halfway up both channels are 0.5.
    Mesh m = tessellate_ok(
        one(json::parse(R"({"type":"box","fill":{"from":"#ff0000","to":"#0000ff","angle":90}})")));
    for (const Vertex& v : m.vertices) {
        if (v.pos.y > 0.49f) {
            EXPECT_NEAR(v.color.b, 1.0f, 1e-5f);
            EXPECT_NEAR(v.color.r, 0.0f, 1e-5f);
        } else if (v.pos.y < -0.49f) {
            EXPECT_NEAR(v.color.r, 1.0f, 1e-5f);
            EXPECT_NEAR(v.color.b, 0.0f, 1e-5f);
        } else if (std::fabs(v.pos.y) < 1e-6f) {
            EXPECT_NEAR(v.color.r, 0.5f, 1e-4f);
        }
    }
}

TEST(Tessellate, RadialFillGoesFromCentreToEdge) {
    // The colours differ only in alpha, from ff at the centre to 00 at the edge, so alpha alone
    // shows where a vertex lies on the gradient.
    Mesh m = tessellate_ok(
        one(json::parse(R"({"type":"circle","fill":{"centre":"#ffffffff","edge":"#ffffff00"}})")));
    for (const Vertex& v : m.vertices) {
        if (v.pos.length() < 1e-6f) {
            EXPECT_NEAR(v.color.a, 1.0f, 1e-5f);
        } else if (v.pos.length() > 0.499f) {
            EXPECT_NEAR(v.color.a, 0.0f, 1e-5f);
        }
    }
}

TEST(Tessellate, TransformsApplyScaleThenRotationThenOffset) {
    // Turning the 1 x 0.2 box gives one 0.2 wide and 1 tall, which the offset then moves to x
    // 0.2..0.4 and y -0.4..0.6. With the offset applied first, the turn would swing it round to x
    // -0.2..0 instead.
    Mesh m = tessellate_ok(one(json::parse(
        R"({"type":"box","size":[1,0.2],"rotation":90,"offset":[0.3,0.1],"fill":"#fff"})")));
    Bounds b = mesh_bounds(m);
    EXPECT_NEAR(b.min.x, 0.2f, 1e-5f);
    EXPECT_NEAR(b.max.x, 0.4f, 1e-5f);
    EXPECT_NEAR(b.min.y, -0.4f, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.6f, 1e-5f);
}

TEST(Tessellate, LaterShapesAreDrawnLater) {
    Mesh m = tessellate_ok(json::parse(R"({"shapes":[
        {"type":"box","fill":"#ff0000"}, {"type":"circle","radius":0.2,"fill":"#00ff00"}]})"));
    // Triangles are drawn in index order, so the first index has to belong to the red box and the
    // last to the green circle that lies over it.
    EXPECT_EQ(m.vertices[m.indices.front()].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.vertices[m.indices.back()].color, (Color{0, 1, 0, 1}));
}

TEST(Tessellate, ColoursAcceptHexWithAlphaAndArrays) {
    Mesh a = tessellate_ok(one(json::parse(R"({"type":"box","fill":"#ff000080"})")));
    // The fourth pair of hex digits is alpha: 80 is 128 out of 255.
    EXPECT_NEAR(a.vertices[0].color.a, 128.0f / 255.0f, 1e-6f);
    Mesh b = tessellate_ok(one(json::parse(R"({"type":"box","fill":[0, 0.5, 1]})")));
    // An array of three leaves alpha out, and it becomes 1.
    EXPECT_EQ(b.vertices[0].color, (Color{0, 0.5f, 1, 1}));
    Mesh c = tessellate_ok(one(json::parse(R"({"type":"box","fill":"#f0a8"})")));
    // In the short form each digit is doubled: f0a8 reads as ff, 00, aa and 88, that is 255, 0,
    // 170 and 136.
    EXPECT_EQ(c.vertices[0].color, (Color{1, 0, 170.0f / 255.0f, 136.0f / 255.0f}));
}

struct BadCase {
    const char* picture;
    // The exact JSON pointer the error must carry, beginning with the "/pic" that the test passes
    // in as the picture's own place.
    const char* pointer;
    const char* reason;  // a fragment of it
};

class BadDescriptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescriptions, AreRefusedWithPlaceAndReason) {
    const BadCase& c = GetParam();
    // The second argument is put in front of every reported place, which lets a caller name the
    // picture within a larger file.
    PictureResult r = tessellate_picture(json::parse(c.picture), "/pic");
    ASSERT_FALSE(r.ok());
    // The place must match in full, while of the reason just a fragment is compared, so messages
    // can be reworded without touching the table.
    EXPECT_EQ(r.error.pointer, c.pointer);
    EXPECT_NE(r.error.reason.find(c.reason), std::string::npos) << r.error.reason;
}

// The pointer goes as deep as the fault allows. In the colour [1,2,0] element 1 is blamed, as 2 is
// outside 0..1; an absent "to" has no place of its own, so the line is blamed. The crossing
// polygon's edge (0,0)-(2,2) meets (2,0)-(0,1) at x = 2/3. The rounded box has radius 0.3 where
// half its height is 0.1. The wave swings down to -0.1, under its bottom at -0.01. Inside a group
// the pointer passes through both levels.
INSTANTIATE_TEST_SUITE_P(
    All, BadDescriptions,
    ::testing::Values(
        BadCase{R"([1,2])", "/pic", "a picture is"}, BadCase{R"({})", "/pic", "needs \"shapes\""},
        BadCase{R"({"shapes":[], "colour":1})", "/pic/colour", "unknown key"},
        BadCase{R"({"shapes":[]})", "/pic/shapes", "draws nothing"},
        BadCase{R"({"shapes":[{"fill":"#fff"}]})", "/pic/shapes/0/type", "needs a \"type\""},
        BadCase{R"({"shapes":[{"type":"blob","fill":"#fff"}]})", "/pic/shapes/0/type",
                "unknown shape type"},
        BadCase{R"({"shapes":[{"type":"circle","radius":-1,"fill":"#fff"}]})",
                "/pic/shapes/0/radius", "positive"},
        BadCase{R"({"shapes":[{"type":"circle","radius":"big","fill":"#fff"}]})",
                "/pic/shapes/0/radius", "number"},
        BadCase{R"({"shapes":[{"type":"circle","radus":0.3,"fill":"#fff"}]})",
                "/pic/shapes/0/radus", "unknown key"},
        BadCase{R"({"shapes":[{"type":"circle","segments":2,"fill":"#fff"}]})",
                "/pic/shapes/0/segments", "between"},
        BadCase{R"({"shapes":[{"type":"circle","fill":"#ggffff"}]})", "/pic/shapes/0/fill", "hex"},
        BadCase{R"({"shapes":[{"type":"circle","fill":[1,2,0]}]})", "/pic/shapes/0/fill/1", "0..1"},
        BadCase{R"({"shapes":[{"type":"circle","fill":{"from":"#fff"}}]})", "/pic/shapes/0/fill",
                "from and to"},
        BadCase{R"({"shapes":[{"type":"circle"}]})", "/pic/shapes/0", "draws nothing"},
        BadCase{R"({"shapes":[{"type":"circle","outline":{"width":0.1}}]})",
                "/pic/shapes/0/outline", "color"},
        BadCase{
            R"({"shapes":[{"type":"polygon","points":[[0,0],[2,2],[2,0],[0,1]],"fill":"#fff"}]})",
            "/pic/shapes/0/points", "cross"},
        BadCase{R"({"shapes":[{"type":"polygon","points":[[0,0],[1,1]],"fill":"#fff"}]})",
                "/pic/shapes/0/points", "three"},
        BadCase{R"({"shapes":[{"type":"polygon","points":[[0,0],[1,1],[2,2]],"fill":"#fff"}]})",
                "/pic/shapes/0/points", "no area"},
        BadCase{R"({"shapes":[{"type":"polygon","points":[[0,0],[1],[2,2]],"fill":"#fff"}]})",
                "/pic/shapes/0/points/1", "[x, y]"},
        BadCase{
            R"({"shapes":[{"type":"polygon","points":[[0,0],[1,0],[0,1]],"fill":{"centre":"#fff","edge":"#000"}}]})",
            "/pic/shapes/0/fill", "radial"},
        BadCase{R"({"shapes":[{"type":"star","inner":0.6,"fill":"#fff"}]})", "/pic/shapes/0/inner",
                "smaller"},
        BadCase{R"({"shapes":[{"type":"ring","thickness":0.5,"fill":"#fff"}]})",
                "/pic/shapes/0/thickness", "less"},
        BadCase{R"({"shapes":[{"type":"arc","start":90,"end":10,"fill":"#fff"}]})",
                "/pic/shapes/0/end", "greater"},
        BadCase{R"({"shapes":[{"type":"rounded_box","size":[1,0.2],"radius":0.3,"fill":"#fff"}]})",
                "/pic/shapes/0/radius", "half"},
        BadCase{R"({"shapes":[{"type":"line","from":[0,0],"fill":"#fff"}]})", "/pic/shapes/0",
                "\"to\""},
        BadCase{R"({"shapes":[{"type":"box","scale":0,"fill":"#fff"}]})", "/pic/shapes/0/scale",
                "zero"},
        BadCase{
            R"({"shapes":[{"type":"group","shapes":[{"type":"box","fill":"#fff"},{"type":"box","size":[1,-1],"fill":"#fff"}]}]})",
            "/pic/shapes/0/shapes/1/size", "positive"},
        BadCase{R"({"shapes":[{"type":"group","fill":"#fff","shapes":[]}]})", "/pic/shapes/0",
                "no fill"},
        BadCase{R"({"shapes":[{"type":"repeat","count":3}]})", "/pic/shapes/0",
                "needs a \"shape\""},
        BadCase{R"({"shapes":[{"type":"repeat","count":3,"shape":{"type":"box"}}]})",
                "/pic/shapes/0/shape", "draws nothing"},
        BadCase{
            R"({"shapes":[{"type":"wave","top":0,"bottom":-0.01,"amplitude":0.1,"fill":"#fff"}]})",
            "/pic/shapes/0/bottom", "below"}),
    [](const auto& info) {
        std::string p = info.param.pointer;
        for (char& ch : p)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        // Several cases share a pointer, so the index in front keeps the names unique: the first
        // two become "0_pic" and "1_pic".
        return std::to_string(info.index) + p;
    });

// Round shapes are cut into wide triangles; a radial fill still gets the centre fan. Both must
// cover the same area once, with no sliver and nothing outside the shape.
struct WideCase {
    // Becomes the test's name unchanged, so it may hold only letters, digits and underscores.
    const char* name;
    // The test adds a solid and a radial fill in turn, because the fill decides which way the
    // shape is cut.
    const char* shape;  // without a fill
    // Boxes are cut into upright rectangles, cheaper upright but not at every angle.
    bool cheaper_turned = true;
};

class WideCut : public ::testing::TestWithParam<WideCase> {};

// Counts the triangles that strictly contain p, in either winding. 1 means covered once, 0 a gap
// or the outside, and 2 an overlap. A point exactly on a shared edge counts for neither neighbour,
// so samples must avoid edges.
int coverage(const Mesh& m, Vec2 p) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos,
             c = m.vertices[m.indices[i + 2]].pos;
        // Each value tells on which side of one edge p lies; p is inside when all three have the
        // same sign.
        float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) ++count;
    }
    return count;
}

// Pixels a scanning rasterizer would visit: every triangle's box, turned by `angle`.
float box_cost(const Mesh& m, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Starts inside out, so the first corner sets both limits.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (std::size_t k = 0; k < 3; ++k) {
            Vec2 p = m.vertices[m.indices[i + k]].pos;
            Vec2 q{p.x * c - p.y * s, p.x * s + p.y * c};
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        // Adds the whole box and not the triangle's area: an upright right triangle with legs of 1
        // costs 1 although it covers 0.5. Long slanted slivers are therefore the expensive ones.
        total += (hi.x - lo.x) * (hi.y - lo.y);
    }
    return total;
}

TEST_P(WideCut, CoversWhatTheFanCoversMoreCheaply) {
    json shape = json::parse(GetParam().shape);
    // Two copies of one shape that differ only in fill: the solid one takes the wide cut, the
    // radial one the fan around a centre vertex.
    json solid = shape, radial = shape;
    solid["fill"] = "#ff0000";
    radial["fill"] = {{"centre", "#ffffff"}, {"edge", "#000000"}};
    Mesh wide = tessellate_ok(one(solid)), fan = tessellate_ok(one(radial));
    ASSERT_FALSE(wide.empty());

    // The fan serves as the reference for area, bounds and coverage, so no case needs a figure
    // worked out by hand.
    const float area = mesh_area(fan);
    EXPECT_NEAR(mesh_area(wide), area, area * 0.01f);
    // The limit is relative to the shape's area, so thin and small shapes are judged by the same
    // measure as large ones.
    for (std::size_t t = 0; t < wide.triangle_count(); ++t)
        EXPECT_GT(tri_area(wide, t), area * 1e-6f) << "sliver triangle " << t;
    // Cutting must add no point beyond the outline; the small margin only absorbs float rounding.
    Bounds fb = mesh_bounds(fan);
    for (std::uint32_t i : wide.indices) {
        Vec2 p = wide.vertices[i].pos;
        EXPECT_TRUE(p.x >= fb.min.x - 1e-6f && p.x <= fb.max.x + 1e-6f && p.y >= fb.min.y - 1e-6f &&
                    p.y <= fb.max.y + 1e-6f)
            << "vertex " << i << " at " << p.x << ", " << p.y << " is outside the shape";
    }
    // Odd steps keep samples off the triangles' edges.
    for (float y = fb.min.y + 0.00731f; y < fb.max.y; y += 0.0193f)
        for (float x = fb.min.x + 0.00417f; x < fb.max.x; x += 0.0177f)
            ASSERT_EQ(coverage(wide, {x, y}), coverage(fan, {x, y})) << "at " << x << ", " << y;
    // Upright, the wide cut may tie with the fan; at the turned angles below it has to be strictly
    // cheaper, except for shapes marked as boxes.
    EXPECT_LE(box_cost(wide, 0.0f), box_cost(fan, 0.0f));
    if (GetParam().cheaper_turned) {
        for (float angle : {0.3f, 0.8f, 1.2f})
            EXPECT_LT(box_cost(wide, angle), box_cost(fan, angle)) << "turned by " << angle;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RoundShapes, WideCut,
    ::testing::Values(
        WideCase{"circle", R"({"type":"circle","segments":32})"},
        WideCase{"fine_circle", R"({"type":"circle","segments":200})"},
        WideCase{"triangle_circle", R"({"type":"circle","segments":3})"},
        WideCase{"ellipse", R"({"type":"ellipse","size":[1,0.3],"segments":48})"},
        WideCase{"rounded_box", R"({"type":"rounded_box"})", false},
        WideCase{"slab", R"({"type":"rounded_box","size":[1,0.4],"radius":0.1})", false},
        WideCase{"pill", R"({"type":"rounded_box","size":[1,0.4],"radius":0.2})", false},
        WideCase{"star", R"({"type":"star"})"},
        WideCase{"sharp_star", R"({"type":"star","points":12,"inner":0.1})"},
        WideCase{"box", R"({"type":"box","size":[1,0.2]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Any cut of n corners that uses no extra points has n - 2 triangles. With that count, positive
// areas and a sum equal to the polygon's, the triangles cannot overlap or leave a gap.
TEST(ConvexTriangles, CutAnyConvexPolygonIntoNMinusTwoCounterclockwiseTriangles) {
    for (std::size_t n = 3; n <= 40; ++n) {
        Contour ring;
        for (std::size_t i = 0; i < n; ++i) {
            float t = 2.0f * kPi * float(i) / float(n);
            // Walks round an ellipse flattened to 0.3, so the chords differ in length and the
            // choice of starting corner matters.
            ring.push_back({std::cos(t), 0.3f * std::sin(t)});
        }
        auto tris = convex_triangles(ring);
        ASSERT_EQ(tris.size(), (n - 2) * 3) << n << " corners";
        float area = 0.0f;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            ASSERT_TRUE(tris[i] < n && tris[i + 1] < n && tris[i + 2] < n);
            // Twice the signed area, positive when the triangle runs counterclockwise.
            float t = cross(ring[tris[i + 1]] - ring[tris[i]], ring[tris[i + 2]] - ring[tris[i]]);
            EXPECT_GT(t, 0.0f) << n << " corners, triangle " << i / 3;
            area += t * 0.5f;
        }
        EXPECT_NEAR(area, signed_area(ring), 1e-4f) << n << " corners";
    }
}

// The cut from every starting corner, measured edge by edge: what the chord table must match.
std::vector<std::uint32_t> shortest_cut_by_brute_force(const Contour& points) {
    const std::size_t n = points.size();
    // This overload knows only the number of corners, so it gives one fixed pattern of indices;
    // the search turns that pattern round the polygon and measures it at each start.
    std::vector<std::uint32_t> cut = convex_triangles(n);
    float best = 1e30f;
    std::size_t best_start = 0;
    // A triangle has just one cut, so for three corners the loop is skipped and start 0 stands.
    for (std::size_t start = 0; start < n && n > 3; ++start) {
        // Sums the edges of all triangles, so inner chords count twice and outline edges once. The
        // outline's share is the same for each start, which leaves the chords to decide.
        float edges = 0.0f;
        for (std::size_t i = 0; i < cut.size(); i += 3)
            for (std::size_t k = 0; k < 3; ++k)
                edges +=
                    (points[(cut[i + k] + start) % n] - points[(cut[i + (k + 1) % 3] + start) % n])
                        .length();
        // A start has to win by more than rounding. In a regular polygon all starts tie, and
        // without the margin float noise would pick one at random; with it the earliest is kept.
        if (edges < best - 1e-6f * best) {
            best = edges;
            best_start = start;
        }
    }
    // Turns the pattern to the chosen start, wrapping at the end: with n = 4 and start 2, corner 3
    // becomes (3 + 2) % 4 = 1.
    for (std::uint32_t& i : cut) i = std::uint32_t((i + best_start) % n);
    return cut;
}

TEST(ConvexTriangles, PickTheSameStartAsMeasuringEveryEdgeFromEveryCorner) {
    struct Case {
        const char* name;
        std::size_t corners;
        float squash;  // y scale
        float wobble;  // radial unevenness, so starts differ by more than rounding
    };
    // Regular shapes test ties, uneven ones a clear winner, and the triangle and rhombus the
    // smallest counts.
    for (Case c : {Case{"triangle", 3, 1.0f, 0.0f}, Case{"regular 64", 64, 1.0f, 0.0f},
                   Case{"regular 7", 7, 1.0f, 0.0f}, Case{"flat ellipse 48", 48, 0.2f, 0.0f},
                   Case{"uneven 33", 33, 0.7f, 0.02f}, Case{"uneven 128", 128, 0.5f, 0.002f},
                   Case{"rhombus", 4, 1.25f, 0.0f}}) {
        Contour ring;
        for (std::size_t i = 0; i < c.corners; ++i) {
            float t = 2.0f * kPi * float(i) / float(c.corners);
            float r = 1.0f + c.wobble * std::sin(5.0f * t);
            // The ring is centred on (3, -1) so that a cut which wrongly depended on the distance
            // from the origin would show.
            ring.push_back({3.0f + r * std::cos(t), -1.0f + c.squash * r * std::sin(t)});
        }
        // Convexity is required by the cutter, and the wobble could dent the ring if it were set
        // too high.
        ASSERT_TRUE(is_convex(ring)) << c.name;
        // Tries about five first corners instead of all of them. For fewer than five corners the
        // division gives 0, so max raises the step to 1; otherwise the loop would never end.
        for (std::size_t turn = 0; turn < c.corners;
             turn += std::max<std::size_t>(1, c.corners / 5)) {
            Contour turned = ring;
            std::rotate(turned.begin(), turned.begin() + std::ptrdiff_t(turn), turned.end());
            // Compares the index lists exactly, so the order of the triangles and of their corners
            // has to match as well as the start.
            EXPECT_EQ(convex_triangles(turned), shortest_cut_by_brute_force(turned))
                << c.name << ", first corner " << turn;
        }
    }
}

// The rhombus is 1 tall and 0.8 wide, so the short diagonal joins the left and right corners, both
// at y = 0. Each corner takes a turn at being first, because the choice must not depend on where
// the list begins.
TEST(ConvexTriangles, CutARhombusAlongItsShortDiagonal) {
    for (std::size_t start = 0; start < 4; ++start) {
        Contour rhombus{{0, 0.5f}, {0.4f, 0}, {0, -0.5f}, {-0.4f, 0}};
        std::rotate(rhombus.begin(), rhombus.begin() + std::ptrdiff_t(start), rhombus.end());
        auto tris = convex_triangles(rhombus);
        ASSERT_EQ(tris.size(), 6u);
        // The shared corners of the two triangles are the ends of the short diagonal.
        std::vector<std::uint32_t> shared;
        // Collects the corners of the first triangle that also appear in the second; two triangles
        // cut from four corners share exactly the diagonal's two ends.
        for (std::size_t i = 0; i < 3; ++i)
            if (std::find(tris.begin() + 3, tris.end(), tris[i]) != tris.end())
                shared.push_back(tris[i]);
        ASSERT_EQ(shared.size(), 2u);
        EXPECT_NEAR(std::fabs(rhombus[shared[0]].y), 0.0f, 1e-6f) << "start " << start;
        EXPECT_NEAR(std::fabs(rhombus[shared[1]].y), 0.0f, 1e-6f) << "start " << start;
    }
}

TEST(EarClip, CutsAConcaveCombIntoNMinusTwoTriangles) {
    // A comb with straight runs along its back: reflex corners and collinear points.
    Contour comb{{0, 0},       {0.5f, 0},    {1, 0},    {1, 1},    {0.8f, 1},
                 {0.8f, 0.3f}, {0.6f, 0.3f}, {0.6f, 1}, {0.4f, 1}, {0.4f, 0.3f},
                 {0.2f, 0.3f}, {0.2f, 1},    {0, 1},    {0, 0.5f}};
    // An empty result would make the area loop do nothing, so it is ruled out first.
    auto tris = ear_clip(comb);
    ASSERT_FALSE(tris.empty());
    float area = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        Vec2 a = comb[tris[i]], b = comb[tris[i + 1]], c = comb[tris[i + 2]];
        float t = cross(b - a, c - a) * 0.5f;
        EXPECT_GT(t, 0.0f) << "triangles come out counterclockwise";
        area += t;
    }
    // The comb's back is 1 x 0.3 and its three teeth are 0.2 x 0.7 each, 0.3 + 0.42 = 0.72 in all.
    // A triangle laid across a gap between teeth would push the sum above that.
    EXPECT_NEAR(area, signed_area(comb), 1e-5f);
    // With 14 points the limit is 12 triangles. Fewer are accepted, because points on a straight
    // run need not become corners of a triangle.
    EXPECT_LE(tris.size() / 3, comb.size() - 2);
}

// Circles and ellipses without their own count get sides by size: small dots (a scatter of
// flowers) were most of a level's triangles at 48 sides each.
struct SidesCase {
    const char* shape;
    // The number of sides expected in the outline, whether chosen by size or given by "segments".
    std::size_t sides;
};

class RoundSides : public ::testing::TestWithParam<SidesCase> {};

TEST_P(RoundSides, GoWithTheSizeUnlessGiven) {
    const SidesCase& c = GetParam();
    Mesh m = tessellate_ok(one(json::parse(c.shape)));
    // One vertex for each side and no centre vertex, as the fill is solid; 48 sides therefore make
    // 46 triangles.
    EXPECT_EQ(m.vertices.size(), c.sides) << c.shape;
    EXPECT_EQ(m.triangle_count(), c.sides - 2) << c.shape;
}

// Radius 0.5 gets 48 sides and 0.9 gets no more; 0.125 gets 24, and the tiny 0.008 still gets 12.
// A given count of 40 wins even at that size. An ellipse goes by its longer axis: 0.25 wide is
// treated like a circle of radius 0.125, however flat it is.
INSTANTIATE_TEST_SUITE_P(
    Tessellate, RoundSides,
    ::testing::Values(SidesCase{R"({"type":"circle","radius":0.5,"fill":"#ff0000"})", 48},
                      SidesCase{R"({"type":"circle","radius":0.9,"fill":"#ff0000"})", 48},
                      SidesCase{R"({"type":"circle","radius":0.125,"fill":"#ff0000"})", 24},
                      SidesCase{R"({"type":"circle","radius":0.008,"fill":"#ff0000"})", 12},
                      SidesCase{
                          R"({"type":"circle","radius":0.008,"segments":40,"fill":"#ff0000"})", 40},
                      SidesCase{R"({"type":"ellipse","size":[0.25,0.05],"fill":"#ff0000"})", 24},
                      SidesCase{R"({"type":"ellipse","size":[1,0.3],"fill":"#ff0000"})", 48}));

}  // namespace
}  // namespace eng
