#include "qe/AreaObject.h"

#include "tests/qe/SceneRecords.h"

#include <gtest/gtest.h>

namespace qe
{
namespace
{
struct AreaHit
{
    std::int32_t x, y;
    bool inside;
};

TEST(AreaObjectTest, ASquareTakesItsInsideAndItsVerticalEdgesOnly)
{
    const auto bytes = test::AreaRecord("a", 1, 0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CAreaObject area(nullptr);
    area.LoadFromRecord(test::AsRecord(bytes));
    const AreaHit cases[] = {
        {5, 5, true},  {15, 5, false}, {-3, 5, false}, {10, 5, true},  {0, 5, true},
        {5, 0, false}, {5, 10, false}, {5, -1, false}, {5, 11, false}, {9, 9, true},
    };
    for (const AreaHit& c : cases)
        EXPECT_EQ(area.HitTest(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(AreaObjectTest, AVertexOnTheTestLineCountsOnlyBetweenOppositeNeighbours)
{
    // The diamond's left and right vertices lie on y = 10 with neighbours above and below.
    const auto diamond = test::AreaRecord("d", 1, 0, {{10, 0}, {20, 10}, {10, 20}, {0, 10}});
    CAreaObject area(nullptr);
    area.LoadFromRecord(test::AsRecord(diamond));
    EXPECT_TRUE(area.HitTest(10, 10));
    EXPECT_FALSE(area.HitTest(25, 10));
    EXPECT_FALSE(area.HitTest(-5, 10));

    // A roof whose apex (10, 0) touches y = 0 with both neighbours below: counted not at all.
    const auto roof = test::AreaRecord("r", 1, 0, {{0, 10}, {10, 0}, {20, 10}});
    CAreaObject triangle(nullptr);
    triangle.LoadFromRecord(test::AsRecord(roof));
    EXPECT_FALSE(triangle.HitTest(5, 0));
    EXPECT_FALSE(triangle.HitTest(15, 0));
    EXPECT_TRUE(triangle.HitTest(10, 5));
}

TEST(AreaObjectTest, AFlatEdgeOnTheTestLineKeepsTheCrossingThroughIt)
{
    // A step: the outline comes down the right side, runs flat along y = 5, then goes on down. The
    // row y = 5 crosses it once on the right, whichever point of the flat run the outline starts at.
    const std::vector<std::uint8_t> outlines[] = {
        test::AreaRecord("s", 1, 0, {{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 10}, {0, 10}}),
        test::AreaRecord("s", 1, 0, {{20, 5}, {20, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}),
        test::AreaRecord("s", 1, 0, {{10, 5}, {20, 5}, {20, 10}, {0, 10}, {0, 0}, {10, 0}}),
        // The same step walked the other way round.
        test::AreaRecord("s", 1, 0, {{0, 10}, {20, 10}, {20, 5}, {10, 5}, {10, 0}, {0, 0}}),
    };
    const AreaHit cases[] = {
        {5, 5, true},   {1, 5, true},   {15, 6, true}, {25, 5, false},
        {-5, 5, false}, {15, 4, false}, {5, 4, true},  {5, 10, false},
    };
    for (std::size_t o = 0; o < std::size(outlines); ++o)
    {
        CAreaObject area(nullptr);
        area.LoadFromRecord(test::AsRecord(outlines[o]));
        for (const AreaHit& c : cases)
            EXPECT_EQ(area.HitTest(c.x, c.y), c.inside) << "outline " << o << " at " << c.x << "," << c.y;
    }
}

TEST(AreaObjectTest, FewerThanThreePointsAreNeverHit)
{
    const auto line = test::AreaRecord("l", 1, 0, {{0, 0}, {10, 10}});
    CAreaObject area(nullptr);
    area.LoadFromRecord(test::AsRecord(line));
    EXPECT_FALSE(area.HitTest(5, 5));
    EXPECT_FALSE(area.HitTest(0, 0));
}

TEST(AreaObjectTest, PlaceAndSizeComeFromThePointsAndNeverChange)
{
    const auto bytes = test::AreaRecord("a", 7, 0, {{2, 4}, {12, 4}, {12, 24}, {2, 24}});
    CAreaObject area(nullptr);
    area.LoadFromRecord(test::AsRecord(bytes));
    EXPECT_FLOAT_EQ(area.GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(area.GetPosition().y, 14.0f);
    EXPECT_FLOAT_EQ(area.GetSize().x, 10.0f);
    EXPECT_FLOAT_EQ(area.GetSize().y, 20.0f);
    const CAreaObject::Bounds b = area.GetBounds();
    EXPECT_EQ(b.left, 2.0f);
    EXPECT_EQ(b.top, 4.0f);
    EXPECT_EQ(b.right, 12.0f);
    EXPECT_EQ(b.bottom, 24.0f);
    area.SetPosition(100, 100);
    area.SetSize(1, 1);
    area.SetAngle(1.0f);
    EXPECT_FLOAT_EQ(area.GetPosition().x, 7.0f);
    EXPECT_EQ(area.GetAngle(), 0.0f);
    std::unique_ptr<CSceneObject> copy = area.Clone();
    EXPECT_EQ(copy->GetGuid(), 7u);
    EXPECT_TRUE(copy->HitTest(5, 10));

    CAreaObject empty(nullptr);
    EXPECT_EQ(empty.GetPosition().x, 0.0f);
    EXPECT_EQ(empty.GetSize().y, 0.0f);
    EXPECT_EQ(empty.GetBounds().right, 0.0f);
    EXPECT_FALSE(empty.HitTest(0, 0));
}
} // namespace
} // namespace qe
