/*
 * Checks how an error code yields a level, how the level decides whether an error is thrown, and
 * how the text of an error is put together. ZuMessage, which fills the placeholders of message
 * patterns, is tested alongside.
 */
#include "common/ZuError.h"

#include "Utf8.h"
#include "common/ZuMessage.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

} // namespace

TEST(ZuError, TheLevelIsInTheCodeBits)
{
    // Neighbouring codes can differ in level: 10242 and 10244 are fatal, while 10243 between them
    // is an error. The level therefore cannot be told from a range of codes.
    const std::pair<std::uint32_t, ZuErrorLevel> cases[] = {
        {0x2A02, ZuErrorLevel::warning}, {0x2B87, ZuErrorLevel::information}, {0x2B01, ZuErrorLevel::error},
        {0x3801, ZuErrorLevel::fatal},   {0x3805, ZuErrorLevel::fatal},       {10242, ZuErrorLevel::fatal},
        {10244, ZuErrorLevel::fatal},    {10251, ZuErrorLevel::fatal},        {10241, ZuErrorLevel::error},
        {10243, ZuErrorLevel::error},    {10249, ZuErrorLevel::error},        {10256, ZuErrorLevel::error},
        {14340, ZuErrorLevel::error},    {0x3A80, ZuErrorLevel::error},       {0x3B03, ZuErrorLevel::error},
    };
    for (const auto& [code, level] : cases)
        EXPECT_EQ(getErrorLevel(code), level) << std::hex << code;
    EXPECT_FALSE(ZuError::isFatalCode(0)) << "code 0 is no error";
}

TEST(ZuError, OnlyFatalErrorsAreThrown)
{
    const ZuError fatal(0x3805, u"Start formatting failure: FOTree is null..", u"GyrEngine::Formatter", -1, -1);
    EXPECT_THROW(fatal.throwFatalError(), ZuError);
    // The block would pass silently if nothing were thrown, so the expectation before it is what
    // proves the throw. This one looks at what the caught error carries.
    try {
        fatal.throwFatalError();
    } catch (const ZuError& e) {
        EXPECT_EQ(e.getCode(), 0x3805u);
        EXPECT_EQ(e.getSource(), UnicodeString(u"GyrEngine::Formatter"));
        EXPECT_STREQ(e.what(), "Start formatting failure: FOTree is null..");
    }
    // A warning, an ordinary error and an empty error all have to return to the caller.
    EXPECT_NO_THROW(ZuError(0x2A02, u"w").throwFatalError());
    EXPECT_NO_THROW(ZuError(10241, u"x").throwFatalError());
    EXPECT_NO_THROW(ZuError().throwFatalError());
    EXPECT_TRUE(ZuError().isEmpty());
}

TEST(ZuError, TextNamesThePlace)
{
    // Code 10754 is 0x2A02, so the level in the text is a warning.
    ZuError e(10754, u"Unknown property: 'x'.", u"", 12, 5, u"file.fo");
    EXPECT_EQ(utf8(e.toString()), "file.fo:12:5: warning 10754: Unknown property: 'x'.");
    // With -1 for line and column and an empty URI, the whole prefix goes, its colons included.
    e.setPosition(-1, -1);
    e.setUri(u"");
    EXPECT_EQ(utf8(e.toString()), "warning 10754: Unknown property: 'x'.");
}

TEST(ZuMessage, FillsPlaceholdersAndUndoublesApostrophes)
{
    EXPECT_EQ(utf8(ZuMessage(u"{0} is not given.").format(u"master-name")), "master-name is not given.");
    EXPECT_EQ(utf8(ZuMessage(u" Page {0} ({1}).").format(u"iii", u"3")), " Page iii (3).");
    // Placeholders are filled by number, not by position, and may be used more than once.
    EXPECT_EQ(utf8(ZuMessage(u"{1}{0}{1}").format(u"a", u"b")), "bab");
    EXPECT_EQ(utf8(ZuMessage(u"Can''t find {0}.").format(u"x")), "Can't find x.");
    // Single apostrophes quote the braces and vanish themselves. {2} has no argument here and
    // becomes empty text.
    EXPECT_EQ(utf8(ZuMessage(u"'{0}' stays, {2} is empty").format(u"a")), "{0} stays,  is empty");
    // An index of 3, a placeholder that is no number and one that is not closed all stay as
    // written.
    EXPECT_EQ(utf8(ZuMessage(u"{3} {x} {0").format(u"a")), "{3} {x} {0");
    EXPECT_EQ(utf8(ZuMessage(u"{0}-{1}").format({u"a"})), "a-");
    EXPECT_EQ(utf8(ZuMessage::formatPattern(u"U+{0}", u"0041")), "U+0041");
}

TEST(ZuError, AClearedErrorIsAsADefaultOne)
{
    ZuError e(10754, u"Unknown property: 'x'.", u"GyrEngine::Formatter", 12, 5, u"file.fo");
    // Reading what() before clear() means that any narrow text made for the old message exists by
    // then, so the last check would show it if it were left behind.
    EXPECT_STRNE(e.what(), "");
    e.clear();
    const ZuError fresh;
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.getMessage(), fresh.getMessage());
    EXPECT_EQ(e.getSource(), fresh.getSource());
    EXPECT_EQ(e.getUri(), fresh.getUri());
    EXPECT_EQ(e.getLineNumber(), fresh.getLineNumber());
    EXPECT_EQ(e.getColumnNumber(), fresh.getColumnNumber());
    EXPECT_EQ(utf8(e.toString()), utf8(fresh.toString()));
    EXPECT_STREQ(e.what(), fresh.what());
}
