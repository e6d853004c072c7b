#include "engine/base/Random.h"

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Any odd increment selects one of the generator's streams; this one is fixed.
constexpr uint64_t kIncrement = 1442695040888963407ULL;

// Seeded with 1 until someone seeds it, so an unseeded run is repeatable too.
uint64_t state = 0;
bool seeded = false;

uint32_t step() {
    uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace

void Random::seed(uint32_t value) {
    state = 0;
    step();
    state += value;
    step();
    seeded = true;
}

uint32_t Random::next() {
    if (!seeded) seed(1);
    return step() >> 1;
}

float Random::unit() { return static_cast<float>(next()) / static_cast<float>(kMax); }

}  // namespace engine
