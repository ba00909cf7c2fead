/*
 * Runs sphere, point and box queries on a tree of bounding boxes and checks the hits against a
 * linear scan over the same elements. Beside the tree the fixture keeps one list that owns the
 * elements and one of those still inserted, in insertion order, so hits must agree in order as
 * well as content. Tests that compare with the scan insert and remove through the fixture's
 * helpers, or list and tree would drift apart; a move needs no bookkeeping, as the scan reads each
 * box from its element.
 */
#include "spatial/naabbtree.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Elements = std::vector<nSpatialElement*>;

Elements ToVector(const nArray<nSpatialElement*>& a)
{
    return Elements(a.begin(), a.end());
}

// The rules of the queries, written out over a plain list in insertion order.
bool SphereHolds(const bbox3& box, const vector3& c, float r)
{
    // The box counts as the sphere around it, so a hit may lie clear of the box itself. The empty
    // test comes first and keeps empty boxes from being measured.
    return !box.isempty() && (box.center() - c).len() <= r + 0.5f * box.diagonal_size();
}

bool PointHolds(const bbox3& box, const vector3& p)
{
    // The minimum is excluded and the maximum included: where tiles 0..1 and 1..2 meet, a point at
    // x = 1 belongs to the first alone.
    return box.vmin.x < p.x && p.x <= box.vmax.x && box.vmin.z < p.z && p.z <= box.vmax.z;
}

class SpatialTree : public ::testing::Test
{
protected:
    nSpatialElement* Add(const bbox3& box)
    {
        owned.push_back(std::make_unique<nSpatialElement>());
        nSpatialElement* e = owned.back().get();
        e->SetBox(box);
        tree.Insert(e);
        order.push_back(e);
        return e;
    }

    // The element stays in owned, so it remains alive and can be inserted again.
    void Remove(nSpatialElement* e)
    {
        tree.Remove(e);
        std::erase(order, e);
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    vector3 RandomPoint(float range) { return {Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)}; }
    bbox3 RandomBox()
    {
        const vector3 c = RandomPoint(50.0f);
        // Half sizes are never negative, so c - h cannot pass c + h; a side is at most about 8
        // long.
        const vector3 h(Uniform(0.0f, 4.0f), Uniform(0.0f, 4.0f), Uniform(0.0f, 4.0f));
        return bbox3(c - h, c + h);
    }

    template <class Rule> Elements BruteForce(Rule rule) const
    {
        Elements found;
        for (nSpatialElement* e : order)
            if (rule(e->GetBox()))
                found.push_back(e);
        return found;
    }

    // Random spheres, points and boxes; some points sit exactly on box edges.
    void ExpectQueriesMatchBruteForce()
    {
        nArray<nSpatialElement*> out;
        for (int i = 0; i < 300; ++i) {
            const vector3 c = RandomPoint(60.0f);
            const float r = Uniform(0.0f, 20.0f);
            // Queries append to the array, so it is emptied before each one.
            out.Reset();
            tree.QuerySphere(c, r, out);
            ASSERT_EQ(ToVector(out), BruteForce([&](const bbox3& b) { return SphereHolds(b, c, r); }));

            vector3 p = RandomPoint(60.0f);
            // Needs at least one element in order, or the modulo divides by zero.
            const bbox3& edge = order[size_t(i) % order.size()]->GetBox();
            // Round 4 puts the point on the maximum corner of element 4, which counts as inside;
            // round 5 puts it on the minimum x edge of element 5, which does not. Rounds 0, 3, 6
            // and so on keep the random point.
            if (i % 3 == 1) p.set(edge.vmax.x, p.y, edge.vmax.z);
            if (i % 3 == 2) p.set(edge.vmin.x, p.y, edge.center().z);
            out.Reset();
            tree.QueryPointXZ(p, out);
            ASSERT_EQ(ToVector(out), BruteForce([&](const bbox3& b) { return PointHolds(b, p); }));

            const bbox3 q = RandomBox();
            out.Reset();
            tree.QueryBox(q, out);
            ASSERT_EQ(ToVector(out), BruteForce([&](const bbox3& b) { return b.intersects(q); }));
        }
    }

    // The fixed seed and a fresh fixture per test make the draws independent of which tests ran
    // before.
    std::mt19937 random{20261221};
    nAabbTree tree;
    // Declared after the tree and so destroyed before it: the elements go while their tree still
    // exists.
    std::vector<std::unique_ptr<nSpatialElement>> owned;
    Elements order;
};

TEST_F(SpatialTree, QueriesMatchBruteForceOnARandomSet)
{
    for (int i = 0; i < 800; ++i)
        Add(RandomBox());
    Add(bbox3());  // an empty box is never found
    EXPECT_EQ(tree.Size(), 801);
    ExpectQueriesMatchBruteForce();
}

TEST_F(SpatialTree, QueriesMatchBruteForceAfterMovesRemovalsAndInsertions)
{
    for (int i = 0; i < 800; ++i)
        Add(RandomBox());
    for (int i = 0; i < 400; ++i) {
        // 7 and 800 share no factor, so the 400 rounds pick 400 different elements. Odd rounds
        // move through the tree, even ones through the element, and both must leave the tree able
        // to find it.
        nSpatialElement* e = order[size_t(i * 7) % order.size()];
        if (i % 2)
            tree.Move(e, RandomBox());
        else
            e->SetBox(RandomBox());
    }
    for (int i = 0; i < 200; ++i)
        Remove(order[size_t(i * 13) % order.size()]);
    for (int i = 0; i < 100; ++i)
        Add(RandomBox());
    EXPECT_EQ(tree.Size(), 700);
    ExpectQueriesMatchBruteForce();
}

TEST_F(SpatialTree, StaysBalancedWhenElementsComeInSortedOrder)
{
    for (int i = 0; i < 1024; ++i)
        Add(bbox3(vector3(float(i), 0, 0), vector3(float(i) + 0.5f, 1, 1)));
    // 1024 is 2 to the 10th, so the limit is twice the depth of an even binary split; a chain
    // would be hundreds deep. Below, 512 elements remain and the limit is twice 9.
    EXPECT_LE(tree.GetHeight(), 20);
    for (int i = 0; i < 1024; i += 2)
        Remove(owned[size_t(i)].get());
    EXPECT_LE(tree.GetHeight(), 18);
    ExpectQueriesMatchBruteForce();
}

TEST_F(SpatialTree, SphereQueryUsesTheSphereAroundTheBox)
{
    // Half diagonal sqrt(102) / 2 = 5.05 around the centre (5, 0.5, 0.5).
    nSpatialElement* bar = Add(bbox3(vector3(0, 0, 0), vector3(10, 1, 1)));
    nArray<nSpatialElement*> out;
    // The reach is 0.1 + 5.05 = 5.15, more than 3.5, so the bar is found although the sphere does
    // not touch it.
    tree.QuerySphere(vector3(5, 4, 0.5f), 0.1f, out);  // 3 from the box, 3.5 from its centre
    EXPECT_EQ(ToVector(out), Elements{bar});
    out.Reset();
    tree.QuerySphere(vector3(5, 6, 0.5f), 0.4f, out);  // 5.5 from the centre, reach 5.45
    EXPECT_TRUE(out.Empty());
}

TEST_F(SpatialTree, PointQueryIsHalfOpenInXAndZAndIgnoresY)
{
    nSpatialElement* tile = Add(bbox3(vector3(0, 0, 0), vector3(1, 1, 1)));
    const struct { vector3 point; bool found; } cases[] = {
        {{0.5f, 0.5f, 0.5f}, true},
        {{0.5f, 40.0f, 0.5f}, true},
        {{1.0f, 0.5f, 1.0f}, true},
        {{0.0f, 0.5f, 0.5f}, false},
        {{0.5f, 0.5f, 0.0f}, false},
        {{1.01f, 0.5f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        nArray<nSpatialElement*> out;
        tree.QueryPointXZ(c.point, out);
        EXPECT_EQ(ToVector(out), c.found ? Elements{tile} : Elements{}) << c.point.x << " " << c.point.z;
    }
}

TEST_F(SpatialTree, ResultsAppendInInsertionOrderWhichAMoveKeeps)
{
    nSpatialElement* a = Add(bbox3(vector3(8, 0, 0), vector3(9, 1, 1)));
    nSpatialElement* b = Add(bbox3(vector3(-9, 0, 0), vector3(-8, 1, 1)));
    nSpatialElement* c = Add(bbox3(vector3(0, 0, 0), vector3(1, 1, 1)));
    nSpatialElement* d = Add(bbox3(vector3(100, 0, 0), vector3(101, 1, 1)));
    tree.Move(a, bbox3(vector3(-1, 0, 0), vector3(0, 1, 1)));
    Remove(b);
    tree.Insert(b);

    nSpatialElement sentinel;
    nArray<nSpatialElement*> out;
    out.Append(&sentinel);
    tree.QueryBox(bbox3(vector3(-20, -1, -1), vector3(20, 2, 2)), out);
    // By position along x the order would be b, a, c. The moved a keeps its first place, b goes
    // last because it was inserted anew, and the sentinel shows that earlier contents survive a
    // query.
    EXPECT_EQ(ToVector(out), (Elements{&sentinel, a, c, b}));
    // It is missing above because it lies at x = 100, not because it left the tree.
    EXPECT_EQ(d->GetTree(), &tree);
}

TEST_F(SpatialTree, EmptyTreeFindsNothing)
{
    nArray<nSpatialElement*> out;
    tree.QuerySphere(vector3(0, 0, 0), 1000.0f, out);
    tree.QueryPointXZ(vector3(0, 0, 0), out);
    tree.QueryBox(bbox3(vector3(-1, -1, -1), vector3(1, 1, 1)), out);
    // One check covers all three queries, as none of them clears the array.
    EXPECT_TRUE(out.Empty());
    EXPECT_EQ(tree.GetHeight(), 0);
}

TEST(SpatialTreeLifetime, DeletedElementsLeaveTheTreeAndADyingTreeLetsGo)
{
    auto kept = std::make_unique<nSpatialElement>();
    {
        nAabbTree tree;
        auto gone = std::make_unique<nSpatialElement>();
        gone->SetBox(bbox3(vector3(0, 0, 0), vector3(1, 1, 1)));
        kept->SetBox(bbox3(vector3(0, 0, 0), vector3(2, 2, 2)));
        tree.Insert(gone.get());
        tree.Insert(kept.get());
        gone.reset();
        EXPECT_EQ(tree.Size(), 1);
        nArray<nSpatialElement*> out;
        // The deleted box would be in reach too, its centre 0.87 away against 1 + 0.87, so only
        // its removal keeps it out.
        tree.QuerySphere(vector3(0, 0, 0), 1.0f, out);
        EXPECT_EQ(ToVector(out), Elements{kept.get()});
    }
    EXPECT_EQ(kept->GetTree(), nullptr);
    // With its tree gone, the element must still accept a new box.
    kept->SetBox(bbox3(vector3(5, 5, 5), vector3(6, 6, 6)));
    EXPECT_EQ(kept->GetBox().vmin, vector3(5, 5, 5));
}

TEST(SpatialTreeLifetime, MisuseIsFatal)
{
    nAabbTree first, second;
    nSpatialElement e;
    first.Insert(&e);
    // Each call runs in a child process that exits, so here the element stays in the first tree
    // for all three checks.
    EXPECT_EXIT(second.Insert(&e), ::testing::ExitedWithCode(1), "already in a tree");
    EXPECT_EXIT(second.Remove(&e), ::testing::ExitedWithCode(1), "not in this tree");
    EXPECT_EXIT(second.Move(&e, bbox3()), ::testing::ExitedWithCode(1), "not in this tree");
}

}  // namespace
