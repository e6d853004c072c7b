#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/base/Random.h"

namespace {

std::vector<uint32_t> draws(uint32_t seed, int n) {
    engine::Random::seed(seed);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::Random::next());
    return out;
}

// The values are the algorithm's own: a build whose sequence differs (another
// compiler, platform or standard library) would replay a seed differently.
TEST(RandomTest, ASeedGivesTheSameValuesOnEveryBuild) {
    struct Case {
        uint32_t seed;
        std::vector<uint32_t> first;
    };
    const Case cases[] = {
        {0, {1947324711, 1027565036, 1157543427}},
        {42, {1635433963, 897835604, 962320717}},
        {0xffffffffu, {845403153, 587833368, 300856904}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(draws(c.seed, 3), c.first);
    }
}

TEST(RandomTest, ReseedingReplaysAndOtherSeedsDiffer) {
    EXPECT_EQ(draws(7, 50), draws(7, 50));
    EXPECT_NE(draws(7, 50), draws(8, 50));
}

TEST(RandomTest, ValuesStayInRangeAndSpreadOverIt) {
    engine::Random::seed(123);
    std::set<uint32_t> buckets;
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        uint32_t v = engine::Random::next();
        ASSERT_LE(v, engine::Random::kMax);
        buckets.insert(v % 100);
        float u = engine::Random::unit();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    // Every remainder a scattered monster can land on turns up.
    EXPECT_EQ(buckets.size(), 100u);
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

}  // namespace
