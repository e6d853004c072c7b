/*
 * Packs lists of item sizes into sheets and checks the result by geometry: items lie inside the
 * sheet, keep their padding and do not overlap, and the sheet has the expected size. Each test
 * builds items from sizes alone, the packer writes positions and turned flags into them, and one
 * shared check then judges them together with the sheet's size. The cases cover upright and turned
 * packing, refusals and a sheet of fixed size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/Fixtures.h"
#include "tools/assetgen/Packer.h"

namespace assetgen {
namespace {

// Every item inside the sheet with its padding, and no two overlapping; a
// turned item covers height x width texels.
void expectValid(const std::vector<PackItem>& items, int w, int h, int padding) {
    // Width and height stay as given when an item is turned, so the covered size has to be worked
    // out from the flag.
    auto storedW = [](const PackItem& i) { return i.turned ? i.height : i.width; };
    auto storedH = [](const PackItem& i) { return i.turned ? i.width : i.height; };
    for (size_t i = 0; i < items.size(); ++i) {
        const PackItem& a = items[i];
        EXPECT_GE(a.x, padding) << "item " << i;
        EXPECT_GE(a.y, padding) << "item " << i;
        EXPECT_LE(a.x + storedW(a) + padding, w) << "item " << i;
        EXPECT_LE(a.y + storedH(a) + padding, h) << "item " << i;
        for (size_t j = i + 1; j < items.size(); ++j) {
            const PackItem& b = items[j];
            // Being clear along one axis is enough. Neighbours share a single padding: two items
            // 10 wide with padding 2 need 2 + 10 + 2 + 10 + 2 = 26.
            bool apart = a.x + storedW(a) + padding <= b.x || b.x + storedW(b) + padding <= a.x ||
                         a.y + storedH(a) + padding <= b.y || b.y + storedH(b) + padding <= a.y;
            EXPECT_TRUE(apart) << "items " << i << " and " << j << " touch";
        }
    }
}

struct PackCase {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
    int expectWidth, expectHeight;
};

class PackerFits : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackerFits, PlacesEveryItemApartInTheSmallestSheet) {
    const PackCase& pc = GetParam();
    std::vector<PackItem> items;
    for (auto [w, h] : pc.sizes) items.push_back({w, h});
    int w = 0, h = 0;
    // Turning is not asked for here, and the last check of this test holds the packer to leaving
    // every item upright.
    ASSERT_TRUE(Packer::pack(items, 2048, 2, w, h));
    EXPECT_EQ(w, pc.expectWidth);
    EXPECT_EQ(h, pc.expectHeight);
    expectValid(items, w, h, 2);
    for (const PackItem& item : items) EXPECT_FALSE(item.turned);
}

std::vector<std::pair<int, int>> many(int n, int w, int h) {
    return std::vector<std::pair<int, int>>(n, {w, h});
}

// The two sizes alternate, so equal ones do not arrive together. In the expected sheet two columns
// are 298 wide and two 294, giving 2 + 2 * 300 + 2 * 296 = 1194, and three rows of the taller give
// 2 + 3 * 400 = 1202.
std::vector<std::pair<int, int>> cards() {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < 6; ++i) {
        out.push_back({298, 398});
        out.push_back({294, 394});
    }
    return out;
}

// Expected sizes follow from the padding of 2: four 60 squares in two rows need 2 + 2 * 62 = 126
// each way. The tall case stacks all four items, 2 + 902 + 42 + 42 + 22 = 1010 high and 54 wide,
// which takes less area than 86 x 904 with the small ones beside the tall one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackerFits,
    ::testing::Values(
        // The sheet ends where the last item's padding does.
        PackCase{"one tiny", {{10, 10}}, 14, 14},
        PackCase{"four that need a 128 square", many(4, 60, 60), 126, 126},
        PackCase{"six full screens", many(6, 640, 960), 1928, 1926},
        PackCase{"a tall one and small ones", {{30, 900}, {40, 40}, {40, 40}, {50, 20}}, 54, 1010},
        PackCase{"mixed sizes",
                 {{220, 220}, {112, 112}, {112, 112}, {300, 60}, {16, 64}, {520, 380}, {32, 32}},
                 526,
                 606},
        // Twelve playing cards in two near sizes: four columns of three rows,
        // where the smallest power-of-two sheet cut down was 902 x 1990.
        PackCase{"cards", cards(), 1194, 1202}),
    engine::testing::CaseName());

TEST(Packer, RefusesWhatCannotFit) {
    struct Case {
        const char* what;
        std::vector<PackItem> items;
    };
    // The full-size item would need 2048 + 2 * 2 = 2052. Seven full screens hold 4300800 texels,
    // more than the 4194304 of the largest sheet, so turning cannot help either.
    for (const Case& c : {Case{"wider than the largest sheet", {{2100, 10}}},
                          Case{"exactly the sheet, no room for padding", {{2048, 2048}}},
                          Case{"too many full screens", std::vector<PackItem>(7, {640, 960})}}) {
        std::vector<PackItem> items = c.items;
        // The -1 shows that a refusal leaves the caller's width as it was.
        int w = -1, h = -1;
        for (bool mayTurn : {false, true}) {
            EXPECT_FALSE(Packer::pack(items, 2048, 2, w, h, mayTurn)) << c.what;
            EXPECT_EQ(w, -1) << c.what;
        }
    }
}

TEST(Packer, TurnsItemsOnlyWhereThatSavesTexels) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
        int expectWidth, expectHeight;
        bool someTurned;
    };
    const Case cases[] = {
        // Upright they need a 3 x 2 grid with one cell empty; turned, three
        // lie beside two standing ones.
        {"five full screens", many(5, 640, 960), 1606, 1928, true},
        // Turned, the same grid lies the other way round: no gain, so upright.
        {"equal bars", many(4, 100, 50), 206, 106, false},
        {"cards", cards(), 1194, 1202, false},
    };
    // Five full screens upright would take 1928 x 1926. With three turned in one column and two
    // standing in the other the width is 2 + 962 + 642 = 1606 and the height 2 + 3 * 642 = 1928,
    // about a sixth less area.
    for (const Case& c : cases) {
        std::vector<PackItem> items;
        for (auto [w, h] : c.sizes) items.push_back({w, h});
        int w = 0, h = 0;
        ASSERT_TRUE(Packer::pack(items, 2048, 2, w, h, true)) << c.what;
        EXPECT_EQ(w, c.expectWidth) << c.what;
        EXPECT_EQ(h, c.expectHeight) << c.what;
        expectValid(items, w, h, 2);
        // Checked both ways: an item turned without need fails as much as one left upright where
        // turning pays.
        EXPECT_EQ(std::any_of(items.begin(), items.end(), [](const PackItem& i) { return i.turned; }),
                  c.someTurned)
            << c.what;
    }
}

// Many odd sizes, upright and turned: nothing overlaps and every padding is kept.
TEST(Packer, PacksManyOddSizesApart) {
    // A fixed seed gives the same sizes on every run. Unsigned arithmetic wraps by definition, and
    // the shift drops the low bits, which repeat soonest in this kind of generator. Both ends of
    // the range can occur.
    uint32_t seed = 12345;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (int set = 0; set < 4; ++set) {
        std::vector<PackItem> items(40);
        // Braces evaluate left to right, so the width is always drawn before the height.
        for (PackItem& item : items) item = {next(1, 180), next(1, 180)};
        for (bool mayTurn : {false, true}) {
            // A copy lets both modes start from the same unplaced items and keeps the sizes for
            // comparison.
            std::vector<PackItem> placed = items;
            int w = 0, h = 0;
            ASSERT_TRUE(Packer::pack(placed, 2048, 2, w, h, mayTurn)) << "set " << set;
            // Failures inside the shared check would otherwise not tell which set and mode they
            // came from.
            SCOPED_TRACE(::testing::Message() << "set " << set << (mayTurn ? " turned" : " upright"));
            expectValid(placed, w, h, 2);
            for (size_t i = 0; i < items.size(); ++i) {
                // Items must keep their order and their given sizes, since callers match positions
                // to pictures by index.
                EXPECT_EQ(placed[i].width, items[i].width);
                EXPECT_EQ(placed[i].height, items[i].height);
            }
        }
    }
}

TEST(Packer, FillsAFixedSheetUpToItsLastTexel) {
    // Four 30 x 30 items with 2 texels of padding exactly fill 66 x 66.
    std::vector<PackItem> items(4, {30, 30});
    ASSERT_TRUE(Packer::packInto(items, 66, 66, 2));
    expectValid(items, 66, 66, 2);
    // Five such items hold 4500 texels, more than the sheet's 66 * 66 = 4356, so no arrangement
    // can fit them.
    std::vector<PackItem> more(5, {30, 30});
    EXPECT_FALSE(Packer::packInto(more, 66, 66, 2));
}

}  // namespace
}  // namespace assetgen
