/*
 * Tests the table that turns texts into numeric ids and back. Built-in names hold the ids from 1
 * up to the built-in count, and other texts get theirs when a ZuName is made from them.
 * ZuName::find only looks a text up, while the constructor adds it if need be. Names once added
 * stay in the shared table for the tests that follow.
 */
#include "common/ZuNameTable.h"

#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace ZuCommonNS;

TEST(ZuNameTable, EveryBuiltinNameIsFoundByItsText)
{
    ASSERT_EQ(ZuNameTable::getBuiltinCount(), s_builtinNameCount);
    for (std::uint32_t id = 1; id <= ZuNameTable::getBuiltinCount(); ++id) {
        const UnicodeString& text = ZuNameTable::getSharedNameString(id);
        ASSERT_FALSE(text.isEmpty()) << id;
        // Since each text must lead back to its own id, this also fails if two built-in names
        // share a spelling.
        ASSERT_EQ(ZuName::find(text).getID(), id);
    }
    EXPECT_EQ(name::true_.toString(), UnicodeString(u"true"));
    EXPECT_EQ(name::percent_sign.toString(), UnicodeString(u"%"));
    EXPECT_EQ(name::ns_fo.toString(), UnicodeString(u"http://www.w3.org/1999/XSL/Format"));
}

TEST(ZuNameTable, TheEmptyNameAndUnknownIds)
{
    EXPECT_EQ(ZuName(UnicodeString()), ZuName());
    EXPECT_TRUE(ZuNameTable::getSharedNameString(ZuName()).isEmpty());
    // An id that was never given out yields the empty text.
    EXPECT_TRUE(ZuNameTable::getSharedNameString(0xFFFFFFF0u).isEmpty());
    EXPECT_TRUE(ZuName::find(u"no-such-name-ever").isEmpty());
    // Asked a second time because the first call would have left the name behind if find added it.
    EXPECT_TRUE(ZuName::find(u"no-such-name-ever").isEmpty()) << "find does not intern";
}

TEST(ZuNameTable, TextsOneUnitAwayFromABuiltinNameAreNotIt)
{
    // Each built-in name with its last unit dropped, changed or doubled is found only as the built-in name it
    // spells, if it spells one, and otherwise not at all.
    for (std::uint32_t id = 1; id <= ZuNameTable::getBuiltinCount(); ++id) {
        const UnicodeString& text = ZuNameTable::getSharedNameString(id);
        const char16_t last = text.charAt(text.length() - 1);
        // For "block" the three texts are "bloc", "blocj" and "blockk": flipping the lowest bit
        // turns k into j. A one-unit name such as "%" gives the empty text when shortened.
        const UnicodeString near[] = {UnicodeString(text, 0, text.length() - 1),
                                      UnicodeString(text, 0, text.length() - 1).append(char16_t(last ^ 1)),
                                      UnicodeString(text).append(last)};
        for (const UnicodeString& other : near) {
            const ZuName found = ZuName::find(other);
            ASSERT_NE(found.getID(), id) << id;
            // A changed text may happen to be another name in the table, which is fine as long as
            // it is found under its own spelling.
            if (!found.isEmpty()) {
                ASSERT_EQ(found.toString(), other) << id;
            }
        }
    }
}

TEST(ZuNameTable, InternedNamesKeepTheirIdAndText)
{
    const ZuName a(u"my-custom-keyword");
    EXPECT_FALSE(ZuNameTable::isBuiltin(a));
    EXPECT_EQ(ZuName(u"my-custom-keyword"), a);
    EXPECT_EQ(ZuName::find(u"my-custom-keyword"), a);
    EXPECT_NE(ZuName(u"My-custom-keyword"), a) << "names are case-sensitive";
    EXPECT_EQ(a.toString(), UnicodeString(u"my-custom-keyword"));
}

TEST(ZuNameTable, GeneratedIdsAreNew)
{
    // The temporary goes at once, but its text stays in the table, so the generated ids have to
    // step over it.
    ZuName(u"FOBlock-1"); // a document already uses this id
    const ZuName first = ZuName::generateID(u"FOBlock");
    const ZuName second = ZuName::generateID(u"FOBlock");
    EXPECT_NE(first, second);
    EXPECT_NE(first.toString(), UnicodeString(u"FOBlock-1"));
    EXPECT_TRUE(first.toString().startsWith(u"FOBlock-"));
}

TEST(ZuNameTable, ThreadsInterningTheSameTextsAgree)
{
    constexpr int threads = 4, count = 2000;
    // Sized before the threads start, and each thread appends only to its own inner list, so the
    // results need no lock. The name table is the only thing they contend for.
    std::vector<std::vector<std::uint32_t>> ids(threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t, &ids] {
            for (int i = 0; i < count; ++i) {
                UnicodeString text(u"concurrent-");
                text.append(UnicodeString::fromUTF8(std::to_string(i)));
                const ZuName n(text);
                ids[t].push_back(n.getID());
                EXPECT_EQ(n.toString(), text);
            }
        });
    for (auto& w : workers)
        w.join();
    // Every thread interned the same texts in the same order, so the lists of ids must be equal
    // whichever thread added a text first.
    for (int t = 1; t < threads; ++t)
        EXPECT_EQ(ids[t], ids[0]);
}
