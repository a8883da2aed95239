/*
 * Covers the arithmetic that layout rests on: lengths in points with a NaN for auto, rectangles,
 * and affine matrices. It also covers the recursive lock, first within one thread and then against
 * others.
 */
#include "common/ZuLength.h"
#include "common/ZuMutex.h"
#include "common/ZuRectT.h"
#include "common/ZuTransMatrix.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace ZuCommonNS;

TEST(ZuLength, UnitsNaNAndTheTolerance)
{
    EXPECT_FLOAT_EQ(ZuLength(1, ZuUnitType::in), 72.0f);
    // The unit may also be given by its number, and 25.4 of this one has to come to an inch.
    EXPECT_FLOAT_EQ(ZuLength(25.4, 7), 72.0f);
    EXPECT_FLOAT_EQ(ZuLength(2, ZuUnitType::pc), 24.0f);
    // A thousandth of a millimetre is about 0.0028 points. That is why a difference of 0.002 is
    // accepted further down and one of 0.004 is not.
    EXPECT_FLOAT_EQ(ZuLength::tolerance(), ZuLength(0.001, ZuUnitType::mm));
    EXPECT_NEAR(ZuLength(72).getRealValue(ZuUnitType::mm), 25.4, 1e-5);

    // Auto is a NaN, so it spreads through sums and makes every ordering comparison false. Code
    // has to ask isAuto(), since even nearlyEqual(a, a) is false.
    const ZuLength a = ZuLength::autoLength();
    EXPECT_TRUE(a.isAuto());
    EXPECT_TRUE(std::isnan(a + ZuLength(3)));
    EXPECT_FALSE(a < ZuLength(3));
    EXPECT_FALSE(a > ZuLength(3));

    EXPECT_TRUE(ZuLength::nearlyEqual(10.0f, 10.002f));
    EXPECT_FALSE(ZuLength::nearlyEqual(10.0f, 10.004f));
    EXPECT_FALSE(ZuLength::nearlyEqual(a, a));
    // The first length is over by 0.002 points, within the tolerance, and the second by 0.01,
    // beyond it.
    EXPECT_TRUE(ZuLength::fitsWithin(100.002f, 100.0f));
    EXPECT_FALSE(ZuLength::fitsWithin(100.01f, 100.0f));
    EXPECT_FALSE(ZuLength::fitsWithin(a, 100.0f));

    ZuLength x(1);
    x += 2;
    x *= 3;
    EXPECT_EQ(x, 9.0f);
}

TEST(ZuRectT, OverlapUnionAndEmptiness)
{
    using Rect = ZuRectT<ZuLength>;
    // The third rectangle shares only the edge x = 10 with the first, which does not count as an
    // overlap.
    const Rect a(0, 0, 10, 10), b(5, 5, 20, 20), touching(10, 0, 20, 10);
    EXPECT_TRUE(a.intersects(b));
    EXPECT_FALSE(a.intersects(touching));
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 10, 10));
    EXPECT_TRUE(a.intersection(touching).isEmpty());
    EXPECT_EQ(a.united(b), Rect(0, 0, 20, 20));
    EXPECT_EQ(a.united(Rect()), a);
    EXPECT_EQ(Rect::fromSize(1, 2, 3, 4), Rect(1, 2, 4, 6));
    // An auto edge compares false with everything, and such a rectangle has to count as empty.
    EXPECT_TRUE(Rect(0, 0, ZuLength::autoLength(), 5).isEmpty());
    EXPECT_TRUE(a.contains(Rect(1, 1, 9, 9)));
}

TEST(ZuTransMatrix, ComposeApplyAndReverse)
{
    // The left factor applies first: x goes 1 * 2 + 10 = 12 and y goes 1 * 3 + 20 = 23. The other
    // order would give 22 and 63.
    ZuTransMatrix m = ZuTransMatrix::scaling(2, 3) * ZuTransMatrix::translation(10, 20);
    float x = 1, y = 1;
    m.apply(x, y);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 23);
    ZuTransMatrix inverse = m;
    EXPECT_TRUE(inverse.reverse());
    inverse.apply(x, y);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);

    // A quarter turn takes (x, y) to (-y, x), so the 10 by 20 box spans -20 to 0 across and 0 to
    // 10 down. The result is the box around the turned corners, with left still below right.
    ZuTransMatrix r = ZuTransMatrix::rotation(M_PI / 2);
    const ZuRectT<float> box = r.apply(ZuRectT<float>(0, 0, 10, 20));
    EXPECT_NEAR(box.left, -20, 1e-5);
    EXPECT_NEAR(box.right, 0, 1e-5);
    EXPECT_NEAR(box.bottom, 10, 1e-5);

    // With a zero determinant there is no inverse. The matrix is then reset to the identity, so
    // its translation of 5, 5 is lost too.
    ZuTransMatrix singular(0, 0, 0, 0, 5, 5);
    EXPECT_FALSE(singular.reverse());
    EXPECT_TRUE(singular.isIdentity());
}

TEST(ZuMutex, IsRecursiveAndScopedLocksAcceptNull)
{
    ZuLock lock;
    {
        ZuScopedLock outer(lock);
        ZuScopedLock inner(&lock);
        ZuScopedLock none(nullptr);
        EXPECT_TRUE(lock.tryLock());
        // A successful tryLock counts as one more hold and needs its own unlock, besides those the
        // scoped locks give back.
        lock.unlock();
    }
    std::atomic<std::int32_t> count{0};
    // Both calls return the new value, not the old one.
    EXPECT_EQ(ZuMutex::interlockedIncrement(count), 1);
    EXPECT_EQ(ZuMutex::interlockedDecrement(count), 0);
}

TEST(ZuMutex, ExcludesOtherThreadsUntilTheLastUnlock)
{
    ZuLock lock;
    lock.lock();
    lock.lock();
    // Starts as true, so that false can only come from the other thread's attempt.
    bool takenElsewhere = true;
    // The attempt needs another thread, since the holder itself would get the recursive lock.
    // Joining before the flag is read keeps the two accesses apart.
    std::thread([&] { takenElsewhere = lock.tryLock(); }).join();
    EXPECT_FALSE(takenElsewhere);
    lock.unlock();
    std::thread([&] { takenElsewhere = lock.tryLock(); }).join();
    EXPECT_FALSE(takenElsewhere) << "still held once";
    lock.unlock();
    // This attempt succeeds, so the thread has to release the lock itself before it ends.
    std::thread([&] {
        takenElsewhere = lock.tryLock();
        if (takenElsewhere)
            lock.unlock();
    }).join();
    EXPECT_TRUE(takenElsewhere);

    // Threads that wait for one another lose no update, nested or not.
    std::int64_t total = 0;
    std::vector<std::thread> workers;
    workers.reserve(4);
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                ZuScopedLock outer(lock);
                ZuScopedLock inner(lock);
                // The counter is a plain integer guarded only by the lock. Four threads adding
                // 20000 each must reach 80000, and a lost update would leave it short.
                total += 1;
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(total, 80000);
}
