#include <gtest/gtest.h>

#include <vector>

#include "tools/assetgen/Packer.h"

namespace assetgen {
namespace {

// Every item inside the sheet with its padding, and no two overlapping.
void expectValid(const std::vector<PackItem>& items, int w, int h, int padding) {
    for (size_t i = 0; i < items.size(); ++i) {
        const PackItem& a = items[i];
        EXPECT_GE(a.x, padding) << "item " << i;
        EXPECT_GE(a.y, padding) << "item " << i;
        EXPECT_LE(a.x + a.width + padding, w) << "item " << i;
        EXPECT_LE(a.y + a.height + padding, h) << "item " << i;
        for (size_t j = i + 1; j < items.size(); ++j) {
            const PackItem& b = items[j];
            bool apart = a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
                         a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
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
    ASSERT_TRUE(Packer::pack(items, 2048, 2, w, h));
    EXPECT_EQ(w, pc.expectWidth);
    EXPECT_EQ(h, pc.expectHeight);
    expectValid(items, w, h, 2);
}

std::vector<std::pair<int, int>> many(int n, int w, int h) {
    return std::vector<std::pair<int, int>>(n, {w, h});
}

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
                 746,
                 512}),
    [](const auto& info) {
        std::string s = info.param.what;
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST(Packer, RefusesWhatCannotFit) {
    struct Case {
        const char* what;
        std::vector<PackItem> items;
    };
    for (const Case& c : {Case{"wider than the largest sheet", {{2100, 10}}},
                          Case{"exactly the sheet, no room for padding", {{2048, 2048}}},
                          Case{"too many full screens", std::vector<PackItem>(7, {640, 960})}}) {
        std::vector<PackItem> items = c.items;
        int w = -1, h = -1;
        EXPECT_FALSE(Packer::pack(items, 2048, 2, w, h)) << c.what;
        EXPECT_EQ(w, -1) << c.what;
    }
}

TEST(Packer, FillsAFixedSheetUpToItsLastTexel) {
    // Four 30 x 30 items with 2 texels of padding exactly fill 66 x 66.
    std::vector<PackItem> items(4, {30, 30});
    ASSERT_TRUE(Packer::packInto(items, 66, 66, 2));
    expectValid(items, 66, 66, 2);
    std::vector<PackItem> more(5, {30, 30});
    EXPECT_FALSE(Packer::packInto(more, 66, 66, 2));
}

}  // namespace
}  // namespace assetgen
