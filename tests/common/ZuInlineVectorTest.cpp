/*
 * Fills, erases, clears and regrows a vector that keeps its first few elements inside itself and
 * moves to the heap beyond that. A counted element type makes every construction and destruction
 * visible, so each step checks both the values and the number of live objects.
 */
#include "common/ZuInlineVector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace ZuCommonNS;
using ::testing::ElementsAreArray;

namespace {

// Shared by the tests here, so each must leave it at zero for the next one to count rightly.
int s_alive = 0;

// Movable only, owning a heap value, and counted: a lost, doubled or leaked element shows in the count or the values.
class Counted
{
public:
    explicit Counted(int value) : m_value(std::make_unique<int>(value)) { ++s_alive; }
    // The source stays alive after the move and will still run its destructor, so the new object
    // has to add one of its own.
    Counted(Counted&& other) noexcept : m_value(std::move(other.m_value)) { ++s_alive; }
    // Assignment makes no new object, so the count stays as it is.
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() { --s_alive; }

    // An element that was moved from reads as -1, which no test appends, so one left in the list
    // shows up.
    int value() const { return m_value ? *m_value : -1; }

private:
    std::unique_ptr<int> m_value;
};

std::vector<int> values(const ZuInlineVector<Counted, 3>& list)
{
    std::vector<int> seen;
    for (const Counted& element : list)
        seen.push_back(element.value());
    return seen;
}

} // namespace

TEST(ZuInlineVector, KeepsOrderAndEveryElementAcrossTheMoveToTheHeap)
{
    {
        ZuInlineVector<Counted, 3> list;
        std::vector<int> expected;
        // The list has room for three inside, so the element with i = 3 forces the move to the
        // heap. The first three must come through it in order.
        for (int i = 0; i < 10; ++i) {
            list.emplace_back(i);
            expected.push_back(i);
            EXPECT_THAT(values(list), ElementsAreArray(expected)) << "after " << i;
            EXPECT_EQ(s_alive, i + 1);
        }
        EXPECT_GE(list.capacity(), 10u);
        EXPECT_EQ(list[9].value(), 9);
    }
    EXPECT_EQ(s_alive, 0) << "the heap elements are destroyed with the list";
}

TEST(ZuInlineVector, ErasesAndClearsInPlaceAndOnTheHeap)
{
    struct Case
    {
        int count;   // elements appended
        int eraseAt; // position erased
        std::vector<int> left;
    };
    const Case cases[] = {
        {3, 0, {1, 2}},          // inline, first
        {3, 2, {0, 1}},          // inline, last
        {6, 2, {0, 1, 3, 4, 5}}, // heap, middle
    };
    for (const Case& c : cases) {
        ZuInlineVector<Counted, 3> list;
        for (int i = 0; i < c.count; ++i)
            list.emplace_back(i);
        list.erase(list.begin() + c.eraseAt);
        EXPECT_THAT(values(list), ElementsAreArray(c.left)) << c.count << " erased at " << c.eraseAt;
        // One element fewer must be alive at once, not only when the list goes.
        EXPECT_EQ(s_alive, c.count - 1);

        const std::size_t room = list.capacity();
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(s_alive, 0);
        EXPECT_EQ(list.capacity(), room) << "clearing keeps the room";
        // Appending after clear() shows that the room kept is usable again.
        list.push_back(Counted(7));
        EXPECT_THAT(values(list), ElementsAreArray({7}));
    }
    EXPECT_EQ(s_alive, 0);
}

TEST(ZuInlineVector, AppendsACopyOfItsOwnElementWhenFull)
{
    // Full inline (the move to the heap) and full on the heap (a second growth).
    for (const std::size_t count : {2u, 4u}) {
        ZuInlineVector<std::string, 2> list;
        // The text is long enough to be allocated separately, so reading it from a moved or
        // destroyed string would not give the right value by luck.
        for (std::size_t i = 0; i < count; ++i)
            list.emplace_back("a string too long to be kept inside its object, number " + std::to_string(i));
        // The next append must have to grow, or the test would prove nothing. With four elements
        // this relies on the first growth going from 2 to exactly 4.
        ASSERT_EQ(list.size(), list.capacity());
        const std::string first = list[0];
        // The argument refers to an element of the list's own storage, which this append replaces.
        // The new element must be made from it before the old one is moved away or destroyed.
        list.emplace_back(list[0]);
        EXPECT_EQ(list[count], first) << count << " elements";
        EXPECT_EQ(list[0], first) << count << " elements";
    }
}
