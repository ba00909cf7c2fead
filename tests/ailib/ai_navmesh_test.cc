/*
 * Checks the navigation mesh from its raw input to the finished path. Vertices, triangles and
 * edges are added, mostly by fillGrid from rows of cells where '#' is a hole, then build links the
 * borders and works out the path corners; triangles, sight lines, rays and paths are asked for
 * after that. A follower carries radius, start and goal into findPath and gives the waypoints out
 * again. A search hangs temporary edges in the mesh's corners, so several tests compare a used
 * follower with a fresh one or count the edges left behind.
 */
#include "ailib_fixture.h"
#include "ailib/AI_PathFollower.h"
#include <limits>
#include <memory>
#include <random>

namespace {

const std::vector<std::string> OPEN = {".....", ".....", ".....", ".....", "....."};
// A pillar over x and z in [2, 3].
const std::vector<std::string> PILLAR = {".....", ".....", "..#..", ".....", "....."};

class AINavMeshTest : public AITest
{
protected:
    AI_NavigationMesh mesh;

    void build(const std::vector<std::string>& rows)
    {
        fillGrid(mesh, rows);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(mesh.build());
    }
};

TEST_F(AINavMeshTest, AddingStopsAtTheLimitsWithAWarning)
{
    for (int i = 0; i < AI_NavigationMesh::MAX_ELEMENTS; ++i)
        ASSERT_EQ(mesh.addVertex(vector3(float(i), 0, 0)), i);
    EXPECT_TRUE(log.warnings.empty());
    EXPECT_EQ(mesh.addVertex(vector3()), AI_NavigationMesh::INVALID);
    EXPECT_EQ(log.warnings, std::vector<std::string>{"AI Message: Too many vertices! Maximum allowed number of vertices is 65535!"});
}

TEST_F(AINavMeshTest, UnknownIndicesAndOverfullTrianglesAreRefused)
{
    // Gives (0, 0), (1, 1) and (2, 0) in x and z, which are not in one line and so make a real
    // triangle.
    for (int i = 0; i < 3; ++i)
        mesh.addVertex(vector3(float(i), 0, float(i % 2)));
    // With three vertices, index 3 is the first unknown one. The refused triangle uses up no
    // number, so the next still becomes 0.
    EXPECT_EQ(mesh.addTriangle(0, 1, 3), AI_NavigationMesh::INVALID);
    ASSERT_EQ(mesh.addTriangle(0, 1, 2), 0);
    // INVALID as the second triangle marks a border edge and is accepted; it is vertex 3 that is
    // refused here, and triangle 1 below.
    EXPECT_EQ(mesh.addEdge(0, AI_NavigationMesh::INVALID, 0, 3), AI_NavigationMesh::INVALID);
    EXPECT_EQ(mesh.addEdge(1, AI_NavigationMesh::INVALID, 0, 1), AI_NavigationMesh::INVALID);
    EXPECT_EQ(mesh.getEdgeCount(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mesh.addEdge(0, AI_NavigationMesh::INVALID, std::uint16_t(i), std::uint16_t((i + 1) % 3)), i);
    // A fourth edge is refused for the triangle but stays in the mesh.
    EXPECT_EQ(mesh.addEdge(0, AI_NavigationMesh::INVALID, 0, 2), AI_NavigationMesh::INVALID);
    // The count includes the refused edge, so a returned INVALID does not mean that the mesh is
    // unchanged.
    EXPECT_EQ(mesh.getEdgeCount(), 4);
    EXPECT_EQ(log.warnings, (std::vector<std::string>{
                                "AI Message: Unknown vertex number!", "AI Message: Unknown vertex number!",
                                "AI Message: Unknown triangle number!",
                                "AI Message: Too many edges for one triangle! Each triangle must have exactly three edges."}));
}

TEST_F(AINavMeshTest, BorderEdgesThatDoNotChainFailTheBuild)
{
    struct Case { const char* name; std::uint16_t edges[3][2]; };
    // A sound border runs 0 to 1, 1 to 2, 2 to 0, and each vertex starts one edge. The first case
    // turns the last edge round, so 0 starts two and 2 none; in the second 0 starts two and 1
    // none.
    const Case cases[] = {
        {"an edge whose end starts no other", {{0, 1}, {1, 2}, {0, 2}}},
        {"two edges starting at one vertex", {{0, 1}, {0, 2}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AI_NavigationMesh broken;
        broken.addVertex(vector3(0, 0, 0));
        broken.addVertex(vector3(0, 0, 1));
        broken.addVertex(vector3(1, 0, 0));
        broken.addTriangle(0, 1, 2);
        for (const auto& e : c.edges)
            broken.addEdge(0, AI_NavigationMesh::INVALID, e[0], e[1]);
        // The log is shared by the cases, so each must begin with an empty one.
        log.warnings.clear();
        EXPECT_FALSE(broken.build());
        EXPECT_FALSE(broken.isBuilt());
        EXPECT_EQ(log.warnings, std::vector<std::string>{"AI Message: Wrong number of edges! Exactly two border edges can share one vertex."});
    }
}

TEST_F(AINavMeshTest, ThePillarsCornersAreTheOnlyPathCorners)
{
    build(PILLAR);
    // The room's outer corners are missing: a shortest way bends only round a corner that juts
    // into the floor.
    ASSERT_EQ(mesh.getPathCorners().Size(), 4);
    for (const AI_NavCorner* c : mesh.getPathCorners()) {
        const vector3& p = c->vertex->position;
        EXPECT_TRUE((p.x == 2 || p.x == 3) && (p.z == 2 || p.z == 3));
        // Moving out of the pillar's corner, and collapsing where the
        // corridor to the outer wall (2 m wide) closes.
        EXPECT_FLOAT_EQ(std::fabs(c->velocity.x), 1.0f);
        EXPECT_FLOAT_EQ(std::fabs(c->velocity.y), 1.0f);
        // Wall and corner each move by 1 m per metre of radius, so they share the 2 m and meet at
        // radius 1.
        EXPECT_NEAR(c->collapseRadius, 1.0f, 1e-4f);
    }
    EXPECT_EQ(mesh.getGraph().getNodeCount(), 4);
}

TEST_F(AINavMeshTest, StackedTrianglesAreToldApartByHeight)
{
    // The same triangle at heights 0 and 4; x and z alone cannot tell them apart.
    for (float y : {0.0f, 4.0f}) {
        // Indices run through the whole mesh, so the second triangle's vertices start at 3.
        const std::uint16_t base = std::uint16_t(mesh.getVertexCount());
        mesh.addVertex(vector3(0, y, 0));
        mesh.addVertex(vector3(0, y, 2));
        mesh.addVertex(vector3(2, y, 0));
        const std::uint16_t t = mesh.addTriangle(base, std::uint16_t(base + 1), std::uint16_t(base + 2));
        for (int i = 0; i < 3; ++i)
            mesh.addEdge(t, AI_NavigationMesh::INVALID, std::uint16_t(base + i), std::uint16_t(base + (i + 1) % 3));
    }
    ASSERT_TRUE(mesh.build());
    // Height 1 is 1 m from the lower floor and 3 m from the upper one; the nearer wins, and the
    // reverse at height 3.
    EXPECT_EQ(mesh.findTriangle(vector3(0.5f, 1.0f, 0.5f)), mesh.getTriangle(0));
    EXPECT_EQ(mesh.findTriangle(vector3(0.5f, 3.0f, 0.5f)), mesh.getTriangle(1));
    // Past the slanting side, where x + z is 2, so no triangle holds it at either height.
    EXPECT_EQ(mesh.findTriangle(vector3(1.5f, 0.0f, 1.5f)), nullptr);
}

// A triangle with a corner that is not a number leaves the others findable
// (its box once made the grid's cell count overflow).
TEST_F(AINavMeshTest, ATriangleWithACornerThatIsNotANumberLeavesTheOthersFindable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The broken corner comes last, so the box keeps it.
    const vector3 corners[2][3] = {{{0, 0, 5}, {0, 0, 6}, {nan, 0, 5}}, {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}};
    // The broken triangle goes in first, so the sound one has index 1.
    for (const auto& triangle : corners) {
        const std::uint16_t base = std::uint16_t(mesh.getVertexCount());
        for (const vector3& corner : triangle)
            mesh.addVertex(corner);
        const std::uint16_t t = mesh.addTriangle(base, std::uint16_t(base + 1), std::uint16_t(base + 2));
        for (int i = 0; i < 3; ++i)
            mesh.addEdge(t, AI_NavigationMesh::INVALID, std::uint16_t(base + i), std::uint16_t(base + (i + 1) % 3));
    }
    mesh.build();
    EXPECT_EQ(mesh.findTriangle(vector3(0.5f, 0.0f, 0.5f)), mesh.getTriangle(1));
    EXPECT_EQ(mesh.findTriangle(vector3(1.5f, 0.0f, 1.5f)), nullptr);
}

// Points on sides and corners that several triangles share go to the first of
// them; a box holds what lies above its minimum, up to its maximum.
TEST_F(AINavMeshTest, PointsOnSharedSidesGoToTheFirstTriangle)
{
    build(PILLAR);
    const auto indexAt = [this](float x, float z) {
        const AI_NavTriangle* t = mesh.findTriangle(vector3(x, 0, z));
        return t ? t->index : -1;
    };
    // The pillar's cell has no triangles, so 24 cells of two make 48 and the last index is 47. The
    // point (1, 0.5) lies on triangles 1 and 2, and the lower number wins.
    struct Case { float x, z; int index; };
    // Cells run row by row, two triangles each: (x, z) | (x + 1, z) | (x, z + 1) below the diagonal.
    const Case cases[] = {
        {0.25f, 0.25f, 0}, {0.75f, 0.75f, 1}, {0.5f, 0.5f, 0},  // inside and on the first cell's diagonal
        {1.0f, 0.5f, 1},                                       // the side between the first two cells
        {1.0f, 1.0f, 1},                                       // a vertex of six triangles
        {5.0f, 5.0f, 47}, {5.0f, 4.5f, 47},                    // the far corner and side: the box's maximum
        {0.0f, 0.5f, -1}, {0.5f, 0.0f, -1}, {5.01f, 2.0f, -1}, // the near sides (box minimum) and beyond
        {2.5f, 2.5f, -1},                                      // in the pillar
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexAt(c.x, c.z), c.index) << c.x << ", " << c.z;
}

TEST_F(AINavMeshTest, AccessibilityFollowsTheBorders)
{
    build(PILLAR);
    struct Case { vector3 from, to; bool accessible; };
    // The slanting line reaches only z 1.1 at x = 3, well below the pillar's side at z = 2. A
    // point in the pillar or outside the room has no triangle, so no line to or from it counts.
    const Case cases[] = {
        {{0.2f, 0, 0.5f}, {0.5f, 0, 0.2f}, true},   // one triangle
        {{0.4f, 0, 0.3f}, {4.6f, 0, 1.6f}, true},   // slanting below the pillar
        {{0.4f, 0, 2.5f}, {4.6f, 0, 2.5f}, false},  // through the pillar
        {{0.4f, 0, 0.3f}, {2.5f, 0, 2.6f}, false},  // into it
        {{-1.0f, 0, 0.3f}, {0.4f, 0, 0.3f}, false}, // from outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(mesh.isAccessible(c.from, c.to), c.accessible) << c.from.x << "," << c.from.z << " -> " << c.to.x << "," << c.to.z;
}

TEST_F(AINavMeshTest, RaysStopAtTheFirstBorder)
{
    build(PILLAR);
    struct Case { vector3 from, to; bool hit; float distance; };
    // False has two meanings that the distance tells apart: 0 when the ray starts off the mesh,
    // INFINITE when no border is in its way. The hits are 2.0 - 0.4 = 1.6 to the pillar's side and
    // 0.3 to the wall at z = 0.
    const Case cases[] = {
        {{-1.0f, 0, 0.5f}, {0.5f, 0, 0.5f}, false, 0.0f},
        {{1.2f, 0, 0.5f}, {1.8f, 0, 0.5f}, false, AI_Geometry::INFINITE},
        {{0.4f, 0, 2.5f}, {4.6f, 0, 2.5f}, true, 1.6f},
        {{2.4f, 0, 0.3f}, {2.4f, 0, -1.0f}, true, 0.3f},
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(mesh.raycastToBorder(c.from, c.to, distance), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
}

// The demo's 10 x 10 m room with a 2 x 2 m pillar, as its mesh file lists it.
TEST_F(AINavMeshTest, TheDemoRoomLetsAgentsUpToTwoMetresPassThePillar)
{
    const float vertices[8][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}, {6, 4}, {6, 6}, {4, 6}};
    const std::uint16_t triangles[8][3] = {{0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2},
                                           {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
    const std::uint16_t none = AI_NavigationMesh::INVALID;
    // The first eight edges are borders, the others join two triangles. Outer borders run round
    // the room the opposite way to those round the pillar, which keeps the floor on the same side
    // of every border edge.
    const std::uint16_t edges[16][4] = {{1, none, 1, 0}, {3, none, 2, 1}, {5, none, 3, 2}, {7, none, 0, 3},
                                        {0, none, 4, 5}, {2, none, 5, 6}, {4, none, 6, 7}, {6, none, 7, 4},
                                        {0, 1, 0, 5},    {1, 2, 5, 1},    {2, 3, 1, 6},    {3, 4, 6, 2},
                                        {4, 5, 2, 7},    {5, 6, 7, 3},    {6, 7, 3, 4},    {7, 0, 4, 0}};
    for (const auto& v : vertices)
        mesh.addVertex(vector3(v[0], 0, v[1]));
    for (const auto& t : triangles)
        mesh.addTriangle(t[0], t[1], t[2]);
    for (const auto& e : edges)
        mesh.addEdge(e[0], e[1], e[2], e[3]);
    ASSERT_TRUE(mesh.build());
    ASSERT_EQ(mesh.getPathCorners().Size(), 4);
    // The way between pillar and wall is 4 m wide and closes from both sides, 2 m each.
    for (const AI_NavCorner* c : mesh.getPathCorners())
        EXPECT_NEAR(c->collapseRadius, 2.0f, 1e-4f);
    mesh.setWideAgents(true);
    for (float radius : {1.0f, 2.5f}) {
        AI_PathFollower follower;
        follower.setRadius(radius);
        // Start and goal lie on opposite sides of the pillar, so the agent has to fit through a
        // corridor beside it.
        follower.setStart(vector3(2.1f, 0, 5.2f));
        follower.setGoal(vector3(8.1f, 0, 4.9f));
        EXPECT_EQ(mesh.findPath(follower), radius < 2.0f) << radius;
    }
}

TEST_F(AINavMeshTest, StartAndGoalInSightGoStraight)
{
    build(OPEN);
    AI_PathFollower follower;
    follower.setRadius(0.5f);
    follower.setStart(vector3(0.4f, 0, 0.3f));
    follower.setGoal(vector3(4.6f, 0, 3.7f));
    ASSERT_TRUE(mesh.findPath(follower));
    EXPECT_TRUE(follower.isStraight());
    nArray<vector3> points;
    follower.getWaypoints(points);
    // The radius of 0.5 shifts only corners; start and goal come out exactly as they were set.
    ASSERT_EQ(points.Size(), 2);
    EXPECT_EQ(points[0], vector3(0.4f, 0, 0.3f));
    EXPECT_EQ(points[1], vector3(4.6f, 0, 3.7f));
}

TEST_F(AINavMeshTest, PathsBendAroundThePillarMovedByTheRadius)
{
    build(PILLAR);
    for (float radius : {0.0f, 0.5f}) {
        SCOPED_TRACE(radius);
        AI_PathFollower follower;
        follower.setRadius(radius);
        follower.setStart(vector3(0.4f, 0, 2.5f));
        follower.setGoal(vector3(4.6f, 0, 2.5f));
        ASSERT_TRUE(mesh.findPath(follower));
        EXPECT_FALSE(follower.isStraight());
        nArray<vector3> points;
        follower.getWaypoints(points);
        ASSERT_EQ(points.Size(), 4);
        EXPECT_EQ(points[0], vector3(0.4f, 0, 2.5f));
        EXPECT_EQ(points[3], vector3(4.6f, 0, 2.5f));
        // Along one side of the pillar, at the radius from its corners.
        EXPECT_FLOAT_EQ(points[1].x, 2.0f - radius);
        EXPECT_FLOAT_EQ(points[2].x, 3.0f + radius);
        EXPECT_FLOAT_EQ(points[1].z, points[2].z);
        // Start and goal are level with the pillar's middle, z = 2.5, so both ways round are
        // equally long and either may be taken. With radius 0.5 the corners lie at z 1.5 or 3.5.
        const float side = points[1].z < 2.5f ? 2.0f - radius : 3.0f + radius;
        EXPECT_FLOAT_EQ(points[1].z, side);
    }
}

TEST_F(AINavMeshTest, WideAgentsPassOnlyWhereTheyFit)
{
    build(PILLAR);
    mesh.setWideAgents(true);
    struct Case { float radius; bool found; };
    // The corners collapse at radius 1.0, so 0.95 still just passes and 1.2 does not.
    for (const Case& c : {Case{0.5f, true}, Case{0.95f, true}, Case{1.2f, false}}) {
        AI_PathFollower follower;
        follower.setRadius(c.radius);
        follower.setStart(vector3(0.4f, 0, 2.5f));
        follower.setGoal(vector3(4.6f, 0, 2.5f));
        EXPECT_EQ(mesh.findPath(follower), c.found) << c.radius;
    }
    // Without the flag the radius only moves the waypoints.
    mesh.setWideAgents(false);
    AI_PathFollower follower;
    follower.setRadius(1.2f);
    follower.setStart(vector3(0.4f, 0, 2.5f));
    follower.setGoal(vector3(4.6f, 0, 2.5f));
    EXPECT_TRUE(mesh.findPath(follower));
}

// A follower keeps what it worked out for its goal; every change of start,
// radius, mode or mesh must still give what a fresh follower finds.
TEST_F(AINavMeshTest, ASecondSearchToTheSameGoalFindsWhatAFreshOneFinds)
{
    build({"........", ".#...#..", "........", "...#....", "......#.", "........"});
    AI_NavigationMesh other;
    fillGrid(other, {"........", "........", "..##....", "........", ".....#..", "........"});
    ASSERT_TRUE(other.build());
    // Sets everything anew before each search. No path gives an empty list, so two failures
    // compare equal as well.
    const auto pathOf = [](AI_NavigationMesh& on, AI_PathFollower& follower, const vector3& start, const vector3& goal,
                           float radius) {
        follower.setRadius(radius);
        follower.setStart(start);
        follower.setGoal(goal);
        nArray<vector3> points;
        if (on.findPath(follower))
            follower.getWaypoints(points);
        return std::vector<vector3>(points.begin(), points.end());
    };
    // Outlives all the loops, so whatever it keeps from one search meets the next one's changes.
    AI_PathFollower reused;
    // Counts ways with a bend, since straight ones would say little about what the follower keeps.
    int bent = 0;
    // The goal changes least often, so that each change of mesh and mode meets a known goal.
    for (const vector3& goal : {vector3(7.5f, 0, 5.5f), vector3(0.5f, 0, 5.2f)}) {
        // Returns to the first mesh after the other, so anything kept for the wrong mesh would
        // show.
        for (AI_NavigationMesh* on : {&mesh, &other, &mesh}) {
            for (bool wide : {true, false, true}) {
                on->setWideAgents(wide);
                // In the other mesh (2.5, 0, 2.6) lies in a hole, so there both followers must
                // find nothing.
                for (const vector3& start : {vector3(0.4f, 0, 0.3f), vector3(6.6f, 0, 0.5f), vector3(2.5f, 0, 2.6f)}) {
                    // Goes up and down, so that both a wider and a narrower radius follow an
                    // earlier one.
                    for (float radius : {0.0f, 0.45f, 0.3f, 0.9f, 0.2f}) {
                        SCOPED_TRACE(testing::Message() << wide << " " << goal.x << " " << start.x << " " << radius);
                        AI_PathFollower fresh;
                        const std::vector<vector3> expected = pathOf(*on, fresh, start, goal, radius);
                        EXPECT_EQ(pathOf(*on, reused, start, goal, radius), expected);
                        EXPECT_EQ(reused.isStraight(), fresh.isStraight());
                        bent += expected.size() > 2;
                    }
                }
            }
        }
    }
    EXPECT_GT(bent, 20);
}

TEST_F(AINavMeshTest, WideAgentsLeaveTheDirectWayWhenACornerBlocksIt)
{
    build(PILLAR);
    mesh.setWideAgents(true);
    AI_PathFollower follower;
    // Passes 0.25 m below the pillar's corner (2, 2).
    follower.setStart(vector3(0.4f, 0, 1.75f));
    follower.setGoal(vector3(4.6f, 0, 1.75f));
    follower.setRadius(0.1f);
    ASSERT_TRUE(mesh.findPath(follower));
    EXPECT_TRUE(follower.isStraight());
    // Start and goal stay set; only the radius grows past the 0.25 m left beside the corner.
    follower.setRadius(0.5f);
    ASSERT_TRUE(mesh.findPath(follower));
    EXPECT_FALSE(follower.isStraight());
}

// On one flat floor the build and the searches judge most sight lines by
// the geometry; a second floor over it leaves every line to a walk. Both
// must find the same ways, and the upper floor's walls must not count below.
TEST_F(AINavMeshTest, AFloorOverTheGroundLeavesItsWaysAsTheyWere)
{
    const std::vector<std::string> ground = {"........", ".##..#..", ".##.....", "....##..",
                                             "#...##..", "........", "..#....#", "........"};
    const std::vector<std::string> upper = {"........", "...##...", "........", ".#....#.",
                                            "........", "..##....", ".....#..", "........"};
    build(ground);
    AI_NavigationMesh stacked;
    fillGrid(stacked, ground);
    // Five metres up, with its own walls; it shares no vertex with the ground.
    fillGrid(stacked, upper, 5.0f);
    ASSERT_TRUE(stacked.build());
    // A fixed seed, so each run draws the same points.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.05f, 7.95f);
    AI_PathFollower alone, below;
    nArray<vector3> aloneWay, belowWay;
    for (int i = 0; i < 400; ++i) {
        const vector3 start(at(random), 0, at(random)), goal(at(random), 0, at(random));
        // Up there the ground's holes are floor.
        if (!mesh.findTriangle(start) || !mesh.findTriangle(goal))
            continue;
        // Mode and radius repeat together every six rounds, so each of 0, 0.2 and 0.4 is tried
        // both wide and not.
        const bool wide = i % 2 == 1;
        const float radius = float(i % 3) * 0.2f;
        SCOPED_TRACE(i);
        for (auto [m, f] : {std::pair{&mesh, &alone}, std::pair{&stacked, &below}}) {
            m->setWideAgents(wide);
            f->setRadius(radius);
            f->setStart(start);
            f->setGoal(goal);
        }
        const bool found = mesh.findPath(alone);
        // ASSERT, because the waypoints below can only be compared when both found a way.
        ASSERT_EQ(stacked.findPath(below), found);
        if (!found)
            continue;
        EXPECT_EQ(alone.isStraight(), below.isStraight());
        alone.getWaypoints(aloneWay);
        below.getWaypoints(belowWay);
        ASSERT_EQ(aloneWay.Size(), belowWay.Size());
        for (int k = 0; k < aloneWay.Size(); ++k)
            EXPECT_EQ(aloneWay[k], belowWay[k]);
    }
}

TEST_F(AINavMeshTest, APointOffTheMeshFindsNoPath)
{
    build(OPEN);
    AI_PathFollower follower;
    follower.setStart(vector3(0.4f, 0, 0.3f));
    follower.setGoal(vector3(7.0f, 0, 0.3f));
    EXPECT_FALSE(mesh.findPath(follower));
}

// Many followers' edges hang in the same corners and leave them in any
// order; each search still finds what a lone follower finds.
TEST_F(AINavMeshTest, InterleavedFollowersFindWhatALoneOneFinds)
{
    build({"........", ".#...#..", "........", "...#....", "......#.", "........"});
    mesh.setWideAgents(true);
    // Radius, start and goal follow from round and i alone, so the lone follower gets the same
    // question. For round 0 and i 1 that is radius 0.1 from (3.0, 1.1) to (6.8, 2.5) in x and z.
    // For i 3 the goal (5.2, 1.9) falls in a hole, and both must find nothing.
    const auto pathOf = [this](AI_PathFollower& follower, int round, int i) {
        follower.setRadius(0.1f * float(i % 4));
        follower.setStart(vector3(0.3f + 0.9f * float((i * 3 + round) % 8), 0, 0.4f + 0.7f * float(i % 7)));
        follower.setGoal(vector3(7.6f - 0.8f * float((i + round) % 8), 0, 5.5f - 0.6f * float((i * 5) % 9)));
        nArray<vector3> points;
        if (mesh.findPath(follower))
            follower.getWaypoints(points);
        return std::vector<vector3>(points.begin(), points.end());
    };
    std::vector<std::unique_ptr<AI_PathFollower>> followers;
    for (int i = 0; i < 12; ++i)
        followers.push_back(std::make_unique<AI_PathFollower>());
    for (int round = 0; round < 3; ++round) {
        // Each index once in mixed order, so a new search removes edges that lie between those of
        // other followers.
        for (int i : {3, 0, 7, 11, 1, 5, 9, 2, 10, 4, 8, 6}) {
            AI_PathFollower lone;
            const std::vector<vector3> expected = pathOf(lone, round, i);
            EXPECT_EQ(pathOf(*followers[size_t(i)], round, i), expected) << round << " " << i;
        }
    }
    // Destroying the followers must take their edges out of the mesh, which lives on.
    followers.clear();
    int temporary = 0;
    // An edge with an owner belongs to a follower; those of the build have none.
    for (const AI_NavCorner* c : mesh.getPathCorners())
        for (const AI_GraphEdge* e : c->node->edges)
            temporary += e->owner != nullptr;
    EXPECT_EQ(temporary, 0);
}

TEST_F(AINavMeshTest, FollowersLeaveNoEdgesInTheMeshBehind)
{
    build(PILLAR);
    const auto edgesOf = [this] {
        int n = 0;
        for (const AI_NavCorner* c : mesh.getPathCorners())
            n += c->node->edges.Size();
        return n;
    };
    const int permanent = edgesOf();
    {
        // The inner scope ends the follower before the last count.
        AI_PathFollower follower;
        follower.setStart(vector3(0.4f, 0, 2.5f));
        follower.setGoal(vector3(4.6f, 0, 2.5f));
        ASSERT_TRUE(mesh.findPath(follower));
        EXPECT_GT(edgesOf(), permanent);
        // A second search replaces the first one's edges.
        const int once = edgesOf();
        ASSERT_TRUE(mesh.findPath(follower));
        EXPECT_EQ(edgesOf(), once);
    }
    EXPECT_EQ(edgesOf(), permanent);
}

}  // namespace
