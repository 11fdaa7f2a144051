// Where a shelf puts its next product: the row and fill-in rules, one case per rule.
#include <gtest/gtest.h>

#include <vector>

#include "game/products/ShelfLayout.h"

namespace {

using engine::Vec3;

// Checks where a shelf places a product by giving FindShelfSlot hand-made lists of positions and
// widths and comparing the slot it returns. A row runs from the first point towards lower x and
// new rows go on towards higher z, with the last point as the limit of both. The search goes on
// from the last stored product, and when that leaves the rows it tries the space before the first
// stored one. One test takes the rules singly from a table; the other feeds the slots back into
// the lists until the shelf refuses.
struct Case {
    const char* rule;
    std::vector<Vec3> positions;  // products already on the shelf
    std::vector<float> widths;
    float width, depth;  // the new product
    Vec3 first, last;
    bool available;
    Vec3 position;
    // Where the product is inserted in the lists: their size when it joins the back, 0 when it
    // joins the front.
    int index;
};

TEST(ShelfLayout, EveryRuleOfTheRowsAndTheFillIn) {
    const Vec3 F{2.5f, 0.3f, 0.0f};
    const Vec3 L{0.0f, 0.3f, 1.5f};
    // The step along a row is half of each neighbour's width: 1 beside 0.5 gives 2.5 - 0.75 =
    // 1.75. With products at x 1.5 and 0.5 in the row at z 1.5, the back fails because 0.5 - 1 is
    // below 0 and 1.5 + 0.75 is past 1.5; the front is tried next, and 1.5 + 1 = 2.5 still fits.
    const Case cases[] = {
        {"an empty shelf takes the first product at the first point", {}, {}, 1, 0.75f, F, L, true, F, 0},
        {"the second goes one width along the row", {F}, {1}, 1, 0.75f, F, L, true, {1.5f, 0.3f, 0}, 1},
        {"the third fits at F.x - 2", {F, {1.5f, 0.3f, 0}}, {1, 1}, 1, 0.75f, F, L, true, {0.5f, 0.3f, 0}, 2},
        {"the fourth would be past the last point's x and starts a new row one depth on",
         {F, {1.5f, 0.3f, 0}, {0.5f, 0.3f, 0}},
         {1, 1, 1},
         1,
         0.75f,
         F,
         L,
         true,
         {2.5f, 0.3f, 0.75f},
         3},
        {"a candidate exactly at the last point's x stays in the row",
         {F, {1.5f, 0.3f, 0}},
         {1, 1},
         1,
         0.75f,
         F,
         {0.5f, 0.3f, 1.5f},
         true,
         {0.5f, 0.3f, 0},
         2},
        {"a new row exactly at the last point's z is taken",
         {{0.5f, 0.3f, 0.75f}},
         {1},
         1,
         0.75f,
         F,
         L,
         true,
         {2.5f, 0.3f, 1.5f},
         1},
        {"widths of both neighbours count: a narrow product beside a wide one",
         {F},
         {1},
         0.5f,
         0.75f,
         F,
         L,
         true,
         {1.75f, 0.3f, 0},
         1},
        {"with the back full and the front emptied, the product goes in at index 0 beside the first stored",
         {{1.5f, 0.3f, 1.5f}, {0.5f, 0.3f, 1.5f}},
         {1, 1},
         1,
         0.75f,
         F,
         L,
         true,
         {2.5f, 0.3f, 1.5f},
         0},
        {"past the first point's x it steps one row back, to the first point's x",
         {{2.5f, 0.3f, 1.5f}, {0.5f, 0.3f, 1.5f}},
         {1, 1},
         1,
         0.75f,
         F,
         L,
         true,
         {2.5f, 0.3f, 0.75f},
         0},
        {"a full shelf refuses: back and front both out of the rows",
         {F, {0.5f, 0.3f, 1.5f}},
         {1, 1},
         1,
         0.75f,
         F,
         L,
         false,
         {2.5f, 0.3f, -0.75f},
         0},
        {"the height comes from the product the candidate started from",
         {{2.5f, 0.9f, 0}},
         {1},
         1,
         0.75f,
         F,
         L,
         true,
         {1.5f, 0.9f, 0},
         1},
    };
    for (const Case& c : cases) {
        const game::ShelfSlot slot =
            game::FindShelfSlot(c.positions, c.widths, c.width, c.depth, c.first, c.last);
        EXPECT_EQ(slot.available, c.available) << c.rule;
        // Index and position mean nothing when the shelf refuses, so the values in that case only
        // fill the struct.
        if (!c.available) continue;
        EXPECT_EQ(slot.index, c.index) << c.rule;
        EXPECT_NEAR(slot.position.x, c.position.x, 1e-5f) << c.rule;
        EXPECT_NEAR(slot.position.y, c.position.y, 1e-5f) << c.rule;
        EXPECT_NEAR(slot.position.z, c.position.z, 1e-5f) << c.rule;
    }
}

TEST(ShelfLayout, DefaultProductsFillTwoAndAHalfUnitsThreeToARowUntilTheRowsRunOut) {
    // F.x - L.x = 2.5, two rows of depth 0.75: six products, the seventh refused.
    const Vec3 F{2.5f, 0, 0}, L{0, 0, 0.75f};
    std::vector<Vec3> positions;
    std::vector<float> widths;
    for (;;) {
        const game::ShelfSlot slot = game::FindShelfSlot(positions, widths, 1, 0.75f, F, L);
        if (!slot.available) break;
        // Both lists take the new entry at the same index, since a product's position and width
        // are read as a pair.
        positions.insert(positions.begin() + slot.index, slot.position);
        widths.insert(widths.begin() + slot.index, 1.0f);
        // Ends the test if the search never refuses, as the loop has no other bound.
        ASSERT_LT(positions.size(), 10u);
    }
    const std::vector<Vec3> expected = {{2.5f, 0, 0},     {1.5f, 0, 0},     {0.5f, 0, 0},
                                        {2.5f, 0, 0.75f}, {1.5f, 0, 0.75f}, {0.5f, 0, 0.75f}};
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(positions[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(positions[i].z, expected[i].z, 1e-5f) << i;
    }
}

}  // namespace
