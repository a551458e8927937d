/*
 * Checks the seeded generator from a fixed start: SetUp puts it in kRandomStartState before each
 * test. The tests then pin its exact output, how seeds are masked and stored, the
 * multiply-and-reduce step, and how integer and real draws map onto their bounds.
 */
#include <gtest/gtest.h>

#include "platform/random.h"

using namespace platform;

class RandomTest : public ::testing::Test {
protected:
    // Reseeding here keeps each test independent of how many values earlier tests drew.
    void SetUp() override { SeedRandom(kRandomStartState); }
};

TEST_F(RandomTest, KnownSequenceFromStartState)
{
    const int expected[] = {9, 5, 14, 3, 12};
    for (int value : expected) EXPECT_EQ(RandomInt(1, 20), value);
}

TEST_F(RandomTest, BoundsInEitherOrderGiveTheSameValue)
{
    const std::int32_t seeds[] = {4660, 1, 123456789, 2147483646};
    for (std::int32_t seed : seeds) {
        SeedRandom(seed);
        const int forward = RandomInt(-7, 30);
        const double forwardReal = RandomReal(0.15, 0.3);
        // Reseeding makes the swapped-bounds calls consume the same generator states as the
        // forward calls.
        SeedRandom(seed);
        EXPECT_EQ(RandomInt(30, -7), forward) << seed;
        EXPECT_EQ(RandomReal(0.3, 0.15), forwardReal) << seed;
    }
}

TEST_F(RandomTest, DegenerateSeedsGiveTheStartState)
{
    // With the sign bit masked off, 0x80000000 becomes 0 and -1 becomes 0x7FFFFFFF, so all four
    // seeds reduce to the two values that are zero modulo 2147483647.
    const std::int32_t seeds[] = {0, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), -1};
    for (std::int32_t seed : seeds) {
        SeedRandom(seed);
        EXPECT_EQ(RandomSeed(), kRandomStartState) << seed;
    }
}

TEST_F(RandomTest, SeedIsReadBackUnchangedAndMasked)
{
    SeedRandom(987654);
    EXPECT_EQ(RandomSeed(), 987654);
    SeedRandom(-987654);  // the sign bit is masked off
    // Here that is 2147483648 - 987654 = 2146495994.
    EXPECT_EQ(RandomSeed(), -987654 & 0x7FFFFFFF);
}

TEST_F(RandomTest, StepMatchesTheMinimalStandardProduct)
{
    std::int64_t reference = kRandomStartState;
    for (int i = 0; i < 1000; ++i) {
        // 64-bit arithmetic is needed because a 31-bit state times 48271 overflows 32 bits.
        reference = reference * 48271 % 2147483647;
        StepRandom();
        ASSERT_EQ(RandomSeed(), reference) << i;
    }
}

TEST_F(RandomTest, RealsStayInRangeAndTheSmallerBoundIsReachable)
{
    for (int i = 0; i < 10000; ++i) {
        const double r = NextRandomReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    // Integers cover both bounds inclusive.
    bool seenLow = false, seenHigh = false;
    // The fixed seed makes this deterministic, and 2000 draws over five values reach both ends.
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomInt(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5);
        seenLow |= v == 1;
        seenHigh |= v == 5;
    }
    EXPECT_TRUE(seenLow);
    EXPECT_TRUE(seenHigh);
}
