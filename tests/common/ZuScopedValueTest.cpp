/*
 * Exercises a guard that gives a variable a temporary value for one block and, on leaving it, puts
 * back the value found when the guard was built.
 */
#include "common/ZuScopedValue.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using namespace ZuCommonNS;

TEST(ZuScopedValue, PutsTheEarlierValueBackHoweverTheBlockIsLeft)
{
    bool flag = false;
    {
        const ZuScopedValue raised(flag, true);
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);

    // A guard inside another puts back the outer guard's value, not the first one.
    std::string mode = "plain";
    {
        const ZuScopedValue outer(mode, "outer");
        {
            const ZuScopedValue inner(mode, "inner");
            EXPECT_EQ(mode, "inner");
        }
        EXPECT_EQ(mode, "outer");
    }
    EXPECT_EQ(mode, "plain");

    int depth = 3;
    // The guard's destructor runs while the exception unwinds the block, so depth goes 3, 4 and is
    // 3 again before the check below.
    EXPECT_THROW(
        {
            const ZuScopedValue nested(depth, depth + 1);
            EXPECT_EQ(depth, 4);
            throw std::runtime_error("restart");
        },
        std::runtime_error);
    EXPECT_EQ(depth, 3);
}

TEST(ZuScopedValue, ANullVariableSetsNothing)
{
    bool* absent = nullptr;
    // A null pointer is accepted and makes the guard do nothing, both here and on destruction.
    const ZuScopedValue none(absent, true);
    bool present = false;
    {
        const ZuScopedValue some(&present, true);
        EXPECT_TRUE(present);
    }
    EXPECT_FALSE(present);
}
