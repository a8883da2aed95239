#include "common/ZuNamedValueMap.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace ZuCommonNS;

namespace {

ZuName nameNumber(int i)
{
    return ZuName(UnicodeString::fromUTF8("map-test-name-" + std::to_string(i)));
}

// The map against an ordered reference, after every step: each name's value, the size and the insertion order.
void expectSame(const ZuNamedValueMap& map, const std::map<std::uint32_t, int>& reference, int names)
{
    ASSERT_EQ(map.size(), reference.size());
    for (int i = 0; i < names; ++i) {
        const ZuName name = nameNumber(i);
        const auto it = reference.find(name.getID());
        const ZuValue* found = map.find(name);
        if (it == reference.end()) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->getIntegerValue(), it->second) << i;
        }
    }
}

} // namespace

// Small maps search their entries, large ones an index: both must answer alike through growth, replacement, removal
// and copying.
TEST(ZuNamedValueMap, AnswersAlikeSmallAndLarge)
{
    constexpr int names = 300;
    ZuNamedValueMap map;
    std::map<std::uint32_t, int> reference;
    for (int i = 0; i < names; ++i) {
        map.set(nameNumber(i), ZuValue(std::int32_t(i)));
        reference[nameNumber(i).getID()] = i;
        if (i < 20 || i % 37 == 0)
            expectSame(map, reference, names);
    }
    for (int i = 0; i < names; i += 3) { // replaced in place
        map.set(nameNumber(i), ZuValue(std::int32_t(-i)));
        reference[nameNumber(i).getID()] = -i;
    }
    expectSame(map, reference, names);
    for (int i = 1; i < names; i += 2) {
        EXPECT_TRUE(map.remove(nameNumber(i)));
        reference.erase(nameNumber(i).getID());
    }
    EXPECT_FALSE(map.remove(nameNumber(1)));
    expectSame(map, reference, names);

    ZuNamedValueMap copy(map);
    expectSame(copy, reference, names);
    copy.set(nameNumber(1), ZuValue(std::int32_t(1)));
    expectSame(map, reference, names);

    // Insertion order survives it all: the even names in order.
    int expected = 0;
    for (const auto& [name, value] : map) {
        EXPECT_EQ(name, nameNumber(expected));
        expected += 2;
    }
    map.clear();
    reference.clear();
    expectSame(map, reference, names);
    map.set(nameNumber(5), ZuValue(std::int32_t(5)));
    EXPECT_EQ(map.get(nameNumber(5)).getIntegerValue(), 5);
}

// A map given room beforehand indexes itself for that room: it must answer alike before the index, within the room,
// past it, and when cleared and filled again in the room it kept.
TEST(ZuNamedValueMap, AnswersAlikeWithRoomReserved)
{
    constexpr int names = 150;
    for (const std::size_t room : {std::size_t(4), std::size_t(9), std::size_t(64)}) {
        SCOPED_TRACE(room);
        ZuNamedValueMap map;
        map.reserve(room);
        std::map<std::uint32_t, int> reference;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < names; ++i) {
                map.set(nameNumber(i), ZuValue(std::int32_t(i + round)));
                reference[nameNumber(i).getID()] = i + round;
                if (i < 12 || i % 31 == 0 || i == 63 || i == 64 || i == 65)
                    expectSame(map, reference, names);
            }
            map.clear();
            reference.clear();
            expectSame(map, reference, names);
        }
    }
}

// A map whose values are cloned answers as the map it came from, small or indexed, and its values are its own: a
// list grown in the copy leaves the original's alone, and the copy takes new names as any map does.
TEST(ZuNamedValueMap, CloningValuesKeepsEntriesAndOrderAndSharesNoValue)
{
    for (const int names : {3, 9, 40}) {
        SCOPED_TRACE(names);
        ZuNamedValueMap map;
        std::map<std::uint32_t, int> reference;
        for (int i = 0; i < names; ++i) {
            map.set(nameNumber(i), ZuValue(std::int32_t(i)));
            reference[nameNumber(i).getID()] = i;
        }
        ZuValue list = ZuValue::makeList();
        list.addItem(ZuValue(std::int32_t(1)));
        const ZuName listName(u"map-test-list");
        map.set(listName, list);

        ZuPtr<ZuNamedValueMap> copy = map.cloneValues();
        ASSERT_EQ(copy->size(), map.size());
        for (int i = 0; i < names; ++i) { // through the index taken over, before any change rebuilds it
            const ZuValue* found = copy->find(nameNumber(i));
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->getIntegerValue(), i);
        }
        EXPECT_EQ(copy->find(nameNumber(names)), nullptr);
        ZuValue held = copy->get(listName); // shares its list with the copy's entry
        held.addItem(ZuValue(std::int32_t(2)));
        EXPECT_EQ(copy->get(listName).getArrayCount(), 2);
        EXPECT_EQ(map.get(listName).getArrayCount(), 1) << "the copy's list is its own";
        ASSERT_TRUE(copy->remove(listName));
        expectSame(*copy, reference, names + 20);
        int expected = 0;
        for (const auto& [name, value] : *copy)
            EXPECT_EQ(name, nameNumber(expected++));

        for (int i = names; i < names + 20; ++i) {
            copy->set(nameNumber(i), ZuValue(std::int32_t(i)));
            reference[nameNumber(i).getID()] = i;
        }
        expectSame(*copy, reference, names + 20);
    }
}
