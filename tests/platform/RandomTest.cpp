/*
 * Checks that seeded random numbers repeat exactly, stay inside their range and cover it. Integer
 * ranges exclude their upper bound, while float ranges include both ends and may be given in
 * either order. The seeds are fixed, so a failure repeats on the next run.
 */
#include "platform/scene/Random.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int> Draw(Random& r, int count, int bound) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(r.Below(bound));
    return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const std::vector<int> first = Draw(a, 50, 1000);
    EXPECT_EQ(first, Draw(b, 50, 1000));
    // Guards against a source that ignores its seed, which would pass the equality check above.
    EXPECT_NE(first, Draw(c, 50, 1000));

    a.Seed(42);
    EXPECT_EQ(Draw(a, 50, 1000), first) << "reseeding restarts the sequence";

    // Each world draws from its own seeded source.
    TestWorld one, two;
    EXPECT_EQ(Draw(one->random, 20, 100), Draw(two->random, 20, 100));
}

struct IntRange {
    int min;
    int maxExclusive;
};

class RandomIntTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntTest, StaysBelowTheBoundAndReachesEveryValue) {
    const IntRange c = GetParam();
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Ranges starting at 0 go through Below and the others through Range, so one table covers
        // both calls.
        const int v = c.min == 0 ? r.Below(c.maxExclusive) : r.Range(c.min, c.maxExclusive);
        ASSERT_GE(v, c.min);
        ASSERT_LT(v, c.maxExclusive);
        seen.insert(v);
    }
    // No value left the range, so a matching count means none was missed: -3 to 3 must give the
    // six values -3 to 2.
    EXPECT_EQ(static_cast<int>(seen.size()), c.maxExclusive - c.min);
}

INSTANTIATE_TEST_SUITE_P(Table, RandomIntTest,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{0, 7}, IntRange{-3, 3},
                                           IntRange{10, 12}));

TEST(RandomTest, AnEmptyIntRangeGivesItsLowerEnd) {
    Random r;
    EXPECT_EQ(r.Below(0), 0);
    EXPECT_EQ(r.Below(-5), 0);
    EXPECT_EQ(r.Range(4, 4), 4);
    // Reversed integer bounds count as empty and give the first argument; they are not swapped as
    // the float bounds are.
    EXPECT_EQ(r.Range(4, 1), 4);
}

struct FloatRange {
    float a;
    float b;
};

class RandomFloatTest : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatTest, StaysInTheClosedRangeGivenInEitherOrder) {
    const float lo = std::min(GetParam().a, GetParam().b);
    const float hi = std::max(GetParam().a, GetParam().b);
    Random r(11);
    // Both start at the opposite end so that the first draw replaces them. For 10 and -10 the
    // smallest of the 5000 draws must then fall below -9.8 and the largest rise above 9.8.
    float least = hi, most = lo;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Range(GetParam().a, GetParam().b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        least = std::min(least, v);
        most = std::max(most, v);
    }
    // With equal ends, as in 3 and 3, the two assertions in the loop already force each draw to
    // that exact value, and there is no width to spread over.
    if (lo != hi) {
        // Spread over the range, not stuck at one end.
        EXPECT_LT(least, lo + (hi - lo) * 0.01f);
        EXPECT_GT(most, hi - (hi - lo) * 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RandomFloatTest,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-2.5f, 2.5f}, FloatRange{10, -10},
                                           FloatRange{3, 3}, FloatRange{1e6f, 1e6f + 64}));

} // namespace
