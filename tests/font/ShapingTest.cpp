// Shaped widths with installed fonts agree with what HarfBuzz itself makes of the same text.
#include "FontFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace FontTest {

namespace {

// Measures the whole text at one size through a string made for this call, so the result never
// depends on an earlier shaping. Tests use it as the reference for strings that have been
// reshaped, cut or given a new text.
ZuCommonNS::ZuLength widthOf(QmFont& font, const UnicodeString& text, int flags, ZuCommonNS::ZuLength size = 10)
{
    QmStringWithGlyphInfo glyphs(text);
    return font.getTextWidth2(size, &glyphs, 0, -1, nullptr, flags);
}

// Takes its vector by value, so the caller's list keeps its order. Sorting both sides compares
// glyph lists as multisets, because HarfBuzz gives a right-to-left run in visual order while a
// string's records are indexed by text unit.
std::vector<unsigned int> sorted(std::vector<unsigned int> glyphs)
{
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}

// Both pointers refer to string literals, which live for the whole program, so a case owns nothing
// and can be copied freely.
struct Case
{
    const char16_t* family;
    const char16_t* text;
    bool kerning;
};

} // namespace

TEST(Shaping, WidthsAgreeWithHarfBuzz)
{
    QmFontManager manager;
    const Case cases[] = {
        {u"Liberation Serif", u"AVATAR Wave To", true},
        {u"Liberation Serif", u"AVATAR Wave To", false},
        {u"DejaVu Sans", u"office fluffy fjord", true},
        {u"Noto Naskh Arabic", u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645", true},
        {u"IPAexMincho", u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3002", true},
    };
    for (const Case& c : cases) {
        // The UTF-8 form of the text goes into the trace, so a failure inside the loop names the
        // text being shaped.
        std::string label;
        SCOPED_TRACE(UnicodeString(c.text).toUTF8String(label));
        QmFont* font = installedFont(manager, c.family);
        // ASSERT returns from the whole test, so a family that can't be found also ends the cases
        // after it.
        ASSERT_NE(font, nullptr);
        QmStringWithGlyphInfo glyphs(c.text);
        // A size equal to the units per em makes the scale 1: the width comes out in font units
        // and can be compared directly with HarfBuzz's advance, with no conversion between.
        ZuCommonNS::ZuLength width =
            font->getTextWidth2(font->getUnitsPerEm(), &glyphs, 0, -1, nullptr, c.kerning ? TextWidthPairKerning : 0);
        Reference reference = shapeWithHarfBuzz(*font, c.text, c.kerning, true);
        EXPECT_FLOAT_EQ(width, float(reference.advance));
        EXPECT_EQ(sorted(glyphsOf(glyphs)), sorted(reference.glyphs));
    }
}

// Compares three measurements of one text: without kerning, with kerning in a fresh string, and
// with kerning in a string that was first measured without it.
TEST(Shaping, PairKerningNarrowsKernedPairs)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    ZuCommonNS::ZuLength plain = widthOf(*font, u"AVAV", 0);
    ZuCommonNS::ZuLength kerned = widthOf(*font, u"AVAV", TextWidthPairKerning);
    // The margin of 0.1 is one hundredth of the size 10, so a mere rounding difference between the
    // two sums can't pass for kerning.
    EXPECT_LT(kerned, plain - 0.1f);
    // Without kerning the pairs have no influence on each other, so the width is the plain sum of
    // two A and two V.
    EXPECT_NEAR(plain, font->getCharWidth(10, 'A') * 2 + font->getCharWidth(10, 'V') * 2, 1e-4);

    // Kerning asked for later reshapes the string once with it.
    QmStringWithGlyphInfo glyphs(u"AVAV");
    // This first call leaves the string with unkerned glyphs. If they were reused for the next
    // call, the width would equal the plain one instead of the kerned one.
    font->getTextWidth2(10, &glyphs, 0, -1, nullptr, 0);
    EXPECT_FALSE(glyphs.isKerned());
    EXPECT_FLOAT_EQ(font->getTextWidth2(10, &glyphs, 0, -1, nullptr, TextWidthPairKerning), kerned);
    EXPECT_TRUE(glyphs.isKerned());
}

// The units of "afix" are a at 0, f at 1, i at 2 and x at 3. The font joins f and i, so three
// glyphs have to be described over four units.
TEST(Shaping, ALigatureIsOneClusterOverItsUnits)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"DejaVu Sans");
    ASSERT_NE(font, nullptr);
    QmStringWithGlyphInfo glyphs(u"afix");
    font->shape(glyphs, ShapeOptions());
    auto records = glyphs.getGlyphPositions();
    // There is one record per text unit, not per glyph. The ligature sits in record 1 with a count
    // of 2, and record 2 stays as a placeholder without a glyph, so a text index can be used
    // directly as a record index.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].count, 2);
    EXPECT_TRUE(records[1].startsCluster());
    EXPECT_FALSE(records[2].startsCluster());
    EXPECT_EQ(records[2].glyphID, s_noGlyph);
    // The glyph differs from the one mapped to a lone f, which shows that a ligature was
    // substituted and not just an f with a longer count.
    EXPECT_NE(records[1].glyphID, font->getGlyphIDCacheInfo('f').glyphID);
    // Stepping forward goes to the start of the next cluster: 1 goes to 3, and so does 2, which
    // lies inside the ligature, while 0 goes to 1.
    EXPECT_EQ(glyphs.forwardGlyphPosition(1), 3);
    EXPECT_EQ(glyphs.forwardGlyphPosition(2), 3);
    EXPECT_EQ(glyphs.forwardGlyphPosition(0), 1);

    ShapeOptions noLigatures;
    noLigatures.ligatures = false;
    // Shaping the same string with other options replaces its records, so they are fetched again
    // below and the earlier variable is not used any more. With ligatures off the i at 2 starts a
    // cluster of its own.
    font->shape(glyphs, noLigatures);
    EXPECT_TRUE(glyphs.getGlyphPositions()[2].startsCluster());
}

// The status tells whether a cluster holds several characters, and the position is the unit where
// that cluster starts. A cluster that covers the whole text has a status of its own.
TEST(Shaping, ClustersOfSeveralCharactersAreReported)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"DejaVu Sans");
    ASSERT_NE(font, nullptr);
    struct Case
    {
        const char16_t* text;
        int status;
        int position;
    };
    // "xfi" has its ligature at 1, and e with a combining acute forms a cluster at 0 with x after
    // it. "fi" is one cluster from end to end. The last text takes two UTF-16 units but is one
    // character, so it is not reported.
    const Case cases[] = {
        {u"abc", 0, 0},
        {u"xfi", QmStringWithGlyphInfo::ClusterMultiCharacter, 1},
        {u"e\u0301x", QmStringWithGlyphInfo::ClusterMultiCharacter, 0},
        {u"fi", QmStringWithGlyphInfo::ClusterWhole, 0},
        {u"\U0001D400", 0, 0},
    };
    for (const Case& c : cases) {
        QmStringWithGlyphInfo glyphs(c.text);
        // Before the first shaping the status is a separate value, so an unshaped string can't be
        // mistaken for one without such clusters, whose status is 0.
        EXPECT_EQ(glyphs.getClusterStatus(), QmStringWithGlyphInfo::ClusterUnshaped);
        font->shape(glyphs, ShapeOptions());
        EXPECT_EQ(glyphs.getClusterStatus(), c.status) << UnicodeString(c.text);
        EXPECT_EQ(glyphs.getClusterPosition(), c.position) << UnicodeString(c.text);
    }
}

TEST(Shaping, ArabicLettersJoin)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Noto Naskh Arabic");
    ASSERT_NE(font, nullptr);
    // Seen, lam, alef: the seen takes its initial form, unlike the seen alone.
    QmStringWithGlyphInfo word(u"\u0633\u0644\u0627");
    ShapeOptions options;
    options.script = USCRIPT_ARABIC;
    options.rightToLeft = true;
    font->shape(word, options);
    // Record 0 belongs to the first letter in text order, even though the run is shaped right to
    // left.
    EXPECT_NE(word.getGlyphPositions()[0].glyphID, font->getGlyphIDCacheInfo(0x633).glyphID);
    // The lone letter is shaped with the same options and keeps the glyph the character maps to,
    // so the difference above comes from joining and not from the script or direction setting.
    QmStringWithGlyphInfo alone(u"\u0633");
    font->shape(alone, options);
    EXPECT_EQ(alone.getGlyphPositions()[0].glyphID, font->getGlyphIDCacheInfo(0x633).glyphID);
}

// A script named by the caller keeps the caller's direction: Hebrew or Arabic at an even level reads left to
// right, so a bracket keeps its own glyph there (it was mirrored), and Arabic letters still join.
TEST(Shaping, TheDirectionIsTheCallersWhateverTheScript)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"DejaVu Sans");
    ASSERT_NE(font, nullptr);
    // Both directions are run with the same script. Right to left, the opening bracket must take
    // the glyph of the closing one; left to right it must keep its own.
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        ShapeOptions options;
        options.script = USCRIPT_HEBREW;
        options.rightToLeft = rightToLeft;
        QmStringWithGlyphInfo bracket(u"(");
        font->shape(bracket, options);
        EXPECT_EQ(bracket.getGlyphPositions()[0].glyphID, font->getGlyphIDCacheInfo(rightToLeft ? U')' : U'(').glyphID);
    }
    QmFont* arabic = installedFont(manager, u"Noto Naskh Arabic");
    ASSERT_NE(arabic, nullptr);
    // The direction is left at its default here and only the script is named, so a switch to right
    // to left on account of the Arabic script would go against what the caller asked.
    ShapeOptions leftToRight;
    leftToRight.script = USCRIPT_ARABIC;
    QmStringWithGlyphInfo word(u"\u0633\u0644\u0627");
    arabic->shape(word, leftToRight);
    EXPECT_NE(word.getGlyphPositions()[0].glyphID, arabic->getGlyphIDCacheInfo(0x633).glyphID);
}

// A word shaped again after many others is found among the words kept: it shares the first shaping's glyphs, and
// those are the glyphs a shaping of its own gives. Words passed over longer ago than the cache reaches are shaped
// afresh, to the same glyphs. The reach is counted in the words of every font of the manager together: the other
// words shaped by the word's own font, or by another one, age it alike.
TEST(Shaping, AWordShapedAgainAfterManyOthersSharesItsFirstShaping)
{
    // Copies the glyph IDs out of the records, so that two shapings can be compared by content
    // even when their records lie at different addresses.
    const auto glyphIds = [](const QmStringWithGlyphInfo& glyphs) {
        std::vector<unsigned int> ids;
        for (const auto& record : glyphs.getGlyphPositions())
            ids.push_back(record.glyphID);
        return ids;
    };
    struct OtherWords
    {
        const char* by;
        const char16_t* family;
    };
    for (const auto& [by, otherFamily] :
         {OtherWords{"the same font", u"Liberation Serif"}, OtherWords{"another font", u"DejaVu Sans"}}) {
        SCOPED_TRACE(by);
        // The manager is made anew in each pass. Its kept words are shared by its fonts, so words
        // left from the first pass would otherwise change how far back the second one reaches.
        QmFontManager manager;
        QmFont* font = installedFont(manager, u"Liberation Serif");
        QmFont* other = installedFont(manager, otherFamily);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(other, nullptr);
        // Counting starts at 0 in each call, so the second call goes through w0 to w19999 again
        // before it reaches the new words w20000 to w39999.
        const auto shapeWords = [&](int count) {
            for (int i = 0; i < count; ++i) {
                QmStringWithGlyphInfo word(UnicodeString(u"w") + UnicodeString(std::to_string(i).c_str()));
                other->shape(word, ShapeOptions());
            }
        };
        // Past one generation of kept words: the word is found among the older ones.
        QmStringWithGlyphInfo first(u"Rhythm");
        font->shape(first, ShapeOptions());
        shapeWords(20000);
        QmStringWithGlyphInfo again(u"Rhythm");
        font->shape(again, ShapeOptions());
        // Equal addresses prove sharing, which equal glyph IDs alone would not: a second shaping
        // of the same word would give those as well.
        EXPECT_EQ(again.getGlyphPositions().data(), first.getGlyphPositions().data());

        shapeWords(40000);
        QmStringWithGlyphInfo late(u"Rhythm");
        font->shape(late, ShapeOptions());
        // A different address shows that the word was really shaped again, and the ID comparison
        // after it shows that losing a kept word costs time but does not change the result.
        EXPECT_NE(late.getGlyphPositions().data(), first.getGlyphPositions().data());
        EXPECT_EQ(glyphIds(late), glyphIds(first));
        EXPECT_EQ(glyphIds(again), glyphIds(first));
    }
}

// Sets up options, a substituted text, glyphs, glyph values, a line end and the finished mark
// before replacing the text, since a field still empty at that point would prove nothing about
// being cleared.
TEST(Shaping, ANewTextDropsTheGlyphsAndEveryMarkOfTheOld)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    QmStringWithGlyphInfo glyphs(u"old words", QmStringWithGlyphInfo::RightToLeft);
    glyphs.setReplacedText(u"OLD WORDS");
    font->getTextWidth2(10, &glyphs, 0, -1, nullptr, 0);
    glyphs.setGlyphValues({1, 2});
    glyphs.setLineEnd();
    glyphs.finishText();
    // Makes sure there are glyphs to drop; otherwise the check for empty positions further down
    // could pass without setText having done anything.
    ASSERT_TRUE(glyphs.hasGlyphs());

    glyphs.setText(u"new", QmStringWithGlyphInfo::NoBreakSpaceJustify);
    EXPECT_EQ(glyphs.getText(), UnicodeString(u"new"));
    // The options given with the new text replace the old ones and are not added to them: the
    // right-to-left bit from the constructor is gone.
    EXPECT_EQ(glyphs.getOptions(), int(QmStringWithGlyphInfo::NoBreakSpaceJustify));
    EXPECT_TRUE(glyphs.getReplacedText().isEmpty());
    EXPECT_FALSE(glyphs.isFinished());
    EXPECT_TRUE(glyphs.getFinishedText().isEmpty());
    EXPECT_TRUE(glyphs.getGlyphValues().empty());
    EXPECT_FALSE(glyphs.hasLineEnd());
    EXPECT_FALSE(glyphs.isSubstitutionDone());
    EXPECT_TRUE(glyphs.getGlyphPositions().empty());
    // Measuring again must shape the new text from the start, so the width equals that of a string
    // which never held the old one.
    EXPECT_FLOAT_EQ(font->getTextWidth2(10, &glyphs, 0, -1, nullptr, 0), widthOf(*font, u"new", 0));

    // A text taken from the string's own substituted text is copied before that is dropped.
    glyphs.setReplacedText(u"NEW");
    glyphs.setText(glyphs.getReplacedText());
    EXPECT_EQ(glyphs.getText(), UnicodeString(u"NEW"));
    EXPECT_TRUE(glyphs.getReplacedText().isEmpty());
}

TEST(Shaping, ARangeIsMeasuredFromThePrefixSums)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    // The text has nine units, with the space at 3. Units 0 to 3 are "Two " and unit 4 begins
    // "words", so the two ranges below meet without a gap or an overlap.
    QmStringWithGlyphInfo glyphs(u"Two words");
    ZuCommonNS::ZuLength whole = font->getTextWidth2(12, &glyphs, 0, -1, nullptr, 0);
    ZuCommonNS::ZuLength first = font->getTextWidth2(12, &glyphs, 0, 4, nullptr, 0);
    ZuCommonNS::ZuLength rest = font->getTextWidth2(12, &glyphs, 4, -1, nullptr, 0);
    EXPECT_FLOAT_EQ(first + rest, whole);
    EXPECT_FLOAT_EQ(first, widthOf(*font, u"Two ", 0, 12));
    // A range that begins at the end of the text, here at 9, measures zero whatever its length,
    // and a null string also measures zero instead of failing.
    EXPECT_EQ(font->getTextWidth2(12, &glyphs, 9, 3, nullptr, 0), 0.0f);
    EXPECT_EQ(font->getTextWidth2(12, nullptr, 0, -1, nullptr, 0), 0.0f);
    EXPECT_FLOAT_EQ(font->getTextWidth1(12, u" "), font->getCharWidth(12, ' '));

    // White-space controls show no box: a tab measures as a space, a line separator as nothing.
    EXPECT_FLOAT_EQ(font->getTextWidth1(12, u"a\tb"), font->getTextWidth1(12, u"a b"));
    EXPECT_FLOAT_EQ(font->getTextWidth1(12, u"a\u2028b"), font->getTextWidth1(12, u"ab"));
    // A line feed differs from a tab in this: it adds no width, so a text made of nothing else
    // measures zero.
    EXPECT_FLOAT_EQ(font->getTextWidth1(12, u"\n"), 0.0f);
}

TEST(Shaping, ACutAtAWordBoundarySharesTheRunAndACutInsideALigatureReshapes)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"DejaVu Sans");
    ASSERT_NE(font, nullptr);
    QmStringWithGlyphInfo line(u"fit office");
    // Measuring also shapes the line, which gives the piece below a run to share. The value is
    // kept as the width that the shared part must reproduce.
    ZuCommonNS::ZuLength tail = font->getTextWidth2(10, &line, 4, -1, nullptr, 0);

    QmStringWithGlyphInfo piece;
    piece.truncate(4, -1, &line);
    EXPECT_EQ(piece.getText(), UnicodeString(u"office"));
    // The piece points at the line's own run, although its text starts 4 units later. Its width
    // must therefore be taken from the matching part of that run and not from the beginning.
    EXPECT_EQ(piece.getShapedRun(), line.getShapedRun());
    EXPECT_FLOAT_EQ(font->getTextWidth2(10, &piece, 0, -1, nullptr, 0), tail);

    // "of|fice": the cut falls inside the ffi ligature, so the piece is shaped anew.
    QmStringWithGlyphInfo inside;
    // In "fit office" the ligature covers units 5 to 7. A cut at 6 would leave the piece with part
    // of a glyph, so no shaping is carried over and the next measurement makes a new one for
    // "fice".
    inside.truncate(6, -1, &line);
    EXPECT_FALSE(inside.isSubstitutionDone());
    EXPECT_FLOAT_EQ(font->getTextWidth2(10, &inside, 0, -1, nullptr, 0), widthOf(*font, u"fice", 0));
}

TEST(Shaping, AStringCutInPlaceKeepsTheRightUnits)
{
    // Cutting a string down to a piece of itself: short texts live inside the string, long ones on the heap.
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"DejaVu Sans");
    ASSERT_NE(font, nullptr);
    UnicodeString longText;
    // Forty times five units gives 200, long enough to be stored on the heap.
    for (int i = 0; i < 40; ++i)
        longText.append(u"word ");
    for (const UnicodeString& text : {UnicodeString(u"fit office"), longText}) {
        QmStringWithGlyphInfo glyphs(text);
        // The conversion is done on a copy, since toUpper changes the string it is called on.
        // These texts keep their length in upper case, so one offset and length fit both the text
        // and its substitute.
        glyphs.setReplacedText(UnicodeString(text).toUpper());
        font->getTextWidth2(10, &glyphs, 0, -1, nullptr, 0);
        // With no source given, the string is cut from its own contents, so the kept units have to
        // survive while they are moved to the front. Units 4 to 8 are "offic" in the short text
        // and " word" in the long one.
        glyphs.truncate(4, 5);
        EXPECT_EQ(glyphs.getText(), UnicodeString(text, 4, 5));
        EXPECT_EQ(glyphs.getReplacedText(), UnicodeString(text, 4, 5).toUpper());
        // The reference gets the same substituted text as the cut string, so both widths are
        // measured from the same pair of texts.
        QmStringWithGlyphInfo piece(UnicodeString(text, 4, 5));
        piece.setReplacedText(UnicodeString(text, 4, 5).toUpper());
        EXPECT_FLOAT_EQ(font->getTextWidth2(10, &glyphs, 0, -1, nullptr, 0),
                        font->getTextWidth2(10, &piece, 0, -1, nullptr, 0));
    }
}

TEST(Shaping, AShortTextIsShapedOncePerFontAndOptions)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    QmStringWithGlyphInfo first(u"word"), second(u"word"), kerned(u"word");
    font->shape(first, ShapeOptions());
    font->shape(second, ShapeOptions());
    ShapeOptions kerning;
    kerning.kerning = true;
    kerning.features.setValue(ZuFontService_NS::FS_MakeTag('s', 's', '0', '1'), 1);
    font->shape(kerned, kerning);
    EXPECT_EQ(first.getShapedRun(), second.getShapedRun());
    EXPECT_NE(first.getShapedRun(), kerned.getShapedRun());

    // Every option that can change the glyphs keeps a run of its own, and so does every text; the same request made
    // again, with options and text of its own, finds its run.
    using ZuFontService_NS::FS_MakeTag;
    const auto withOptions = [](const std::function<void(ShapeOptions&)>& change) {
        ShapeOptions options;
        change(options);
        return options;
    };
    // Apart from the first, an entry differs from the default request in its text or in one
    // option. Setting kerning to false counts as a separate request, so the default must be
    // something else. The last value, 0x10001, has the low 16 bits of 1, so a key that kept just
    // those bits would confuse it with the earlier request for 1.
    const std::vector<std::pair<UnicodeString, ShapeOptions>> requests = {
        {u"word", ShapeOptions()},
        {u"words", ShapeOptions()},
        {u"wor", ShapeOptions()},
        {u"Word", ShapeOptions()},
        {u"word", withOptions([](ShapeOptions& o) { o.script = ZuCommonNS::ZuScript(USCRIPT_LATIN); })},
        {u"word", withOptions([](ShapeOptions& o) { o.language = "en"; })},
        {u"word", withOptions([](ShapeOptions& o) { o.language = "de"; })},
        {u"word", withOptions([](ShapeOptions& o) { o.rightToLeft = true; })},
        {u"word", withOptions([](ShapeOptions& o) { o.kerning = false; })},
        {u"word", withOptions([](ShapeOptions& o) { o.ligatures = false; })},
        {u"word", withOptions([](ShapeOptions& o) { o.features.setValue(FS_MakeTag('s', 'a', 'l', 't'), 1); })},
        {u"word", withOptions([](ShapeOptions& o) { o.features.setValue(FS_MakeTag('s', 'a', 'l', 't'), 2); })},
        // Values that agree in their low half are still two values.
        {u"word", withOptions([](ShapeOptions& o) { o.features.setValue(FS_MakeTag('s', 'a', 'l', 't'), 0x10001); })},
    };
    // The strings that deliver these pointers are gone after each turn of the loop. Comparing the
    // addresses later relies on the runs being kept beyond them, since a freed run's address could
    // be given to another.
    std::vector<const GyrFont::ShapedRun*> runs;
    for (const auto& [text, options] : requests) {
        QmStringWithGlyphInfo glyphs(text);
        font->shape(glyphs, options);
        // Each new run is compared with all the earlier ones, so the whole list is proved
        // different in pairs and not just from its neighbour.
        for (const GyrFont::ShapedRun* earlier : runs)
            EXPECT_NE(glyphs.getShapedRun(), earlier) << "a run shared by another request";
        runs.push_back(glyphs.getShapedRun());
    }
    // This second pass starts after all the runs exist, so a lookup has to pick the right one
    // among near matches.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        QmStringWithGlyphInfo again(UnicodeString(requests[i].first));
        font->shape(again, ShapeOptions(requests[i].second));
        EXPECT_EQ(again.getShapedRun(), runs[i]) << "request " << i << " was shaped again";
    }

    // Changing the records of one string leaves the shared glyphs of the other alone.
    second.setVerticalAdvances([](std::uint16_t) { return 100; });
    EXPECT_NE(first.getShapedRun(), second.getShapedRun());
    EXPECT_FALSE(first.getGlyphPositions()[0].isVertical());
    EXPECT_EQ(second.getAdvanceSum(0, -1, false), 400);
}

// Kerning is part of the advances in the shaped pair. A head that took over its record could be
// narrower than a lone A, so the cut must drop the shaping and measure A by itself.
TEST(Shaping, ACutThroughAKernedPairReshapes)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    QmStringWithGlyphInfo pair(u"AV");
    font->getTextWidth2(10, &pair, 0, -1, nullptr, TextWidthPairKerning);
    QmStringWithGlyphInfo head;
    head.truncate(0, 1, &pair);
    EXPECT_FALSE(head.isSubstitutionDone());
    EXPECT_FLOAT_EQ(font->getTextWidth2(10, &head, 0, -1, nullptr, TextWidthPairKerning), font->getCharWidth(10, 'A'));
}

// The first letter was shaped in a form that joins the next one. Alone it needs its isolated form,
// so the piece can't keep the old glyph even though the cut lies between two characters.
TEST(Shaping, ACutBetweenJoinedArabicLettersReshapes)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Noto Naskh Arabic");
    ASSERT_NE(font, nullptr);
    QmStringWithGlyphInfo word(u"\u0633\u0644\u0627\u0645");
    font->shape(word, ShapeOptions());
    QmStringWithGlyphInfo head;
    head.truncate(0, 1, &word);
    EXPECT_FALSE(head.isSubstitutionDone());
}

TEST(Shaping, AVerticalFontAdvancesByGlyphHeights)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"IPAexMincho", 400, 2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getName(), UnicodeString(u"@IPAexMincho"));
    // The vertical font has a horizontal counterpart, and both use the same font info object, so
    // glyph data is not held separately for the two directions.
    EXPECT_FALSE(font->getHorizontalFont()->isVertical());
    EXPECT_EQ(font->getHorizontalFont()->getFontInfo(), font->getFontInfo());
    // The ideographic comma has a vertical form; a Han character does not.
    EXPECT_TRUE(font->getFontInfo()->hasVerticalGlyph(0x3001));
    EXPECT_FALSE(font->getFontInfo()->hasVerticalGlyph(0x65E5));

    QmStringWithGlyphInfo glyphs(u"\u65E5\u3001");
    // The width of vertical text is the sum of its glyph heights. This call also shapes the
    // string, which the checks of its records below depend on.
    ZuCommonNS::ZuLength upright = font->getTextWidth2(10, &glyphs, 0, -1, nullptr, 0);
    EXPECT_TRUE(glyphs.getGlyphPositions()[0].isVertical());
    // The comma's glyph is no longer the one its character maps to, because the vertical form has
    // been substituted.
    EXPECT_NE(glyphs.getGlyphPositions()[1].glyphID, font->getGlyphIDCacheInfo(0x3001).glyphID);
    int heights = font->getGlyphHeightRaw(glyphs.getGlyphPositions()[0].glyphID) +
                  font->getGlyphHeightRaw(glyphs.getGlyphPositions()[1].glyphID);
    // Raw heights are in font units and are scaled by size over units per em: two glyphs, each one
    // em high, would give 20 at size 10.
    EXPECT_FLOAT_EQ(upright, float(heights) * 10 / font->getUnitsPerEm());
    // The same string, already measured by heights, must give the sum of horizontal character
    // widths when asked sideways, so the earlier vertical result must not leak into this one.
    EXPECT_FLOAT_EQ(font->getTextWidth2(10, &glyphs, 0, -1, nullptr, TextWidthSideways),
                    font->getCharWidth(10, 0x65E5) + font->getCharWidth(10, 0x3001));
}

TEST(Shaping, StretchScalesWidths)
{
    QmFontManager manager;
    QmFont* normal = installedFont(manager, u"Liberation Sans");
    QmFont* condensed =
        manager.createFont(u"Liberation Sans", 400, 0, 0, ZuCommonNS::ZuValue(ZuCommonNS::ZuName(u"condensed")), true);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(condensed, nullptr);
    // Family and weight are the same, so the manager has to tell fonts apart by stretch as well; a
    // shared object could not hold two factors.
    EXPECT_NE(normal, condensed);
    EXPECT_FLOAT_EQ(condensed->getStretchFactor(), 0.75f);
    // The factor applies to the whole width: a text 20 wide in the normal font would be 15 wide in
    // the condensed one.
    EXPECT_FLOAT_EQ(widthOf(*condensed, u"Hello", 0), widthOf(*normal, u"Hello", 0) * 0.75f);
}

TEST(Shaping, ALongRunIsMeasuredUpToTheGlyphLimit)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    UnicodeString text;
    // Ten letters more than the limit make sure the text is cut off. Because they are all the same
    // letter and kerning is off, the expected width is simply one advance times the limit.
    for (int i = 0; i < QmStringWithGlyphInfo::s_glyphLimit + 10; ++i)
        text.append(u'a');
    QmStringWithGlyphInfo glyphs(text);
    int stop = 0;
    ZuCommonNS::ZuLength width = font->getTextWidth2(1, &glyphs, 0, -1, &stop, 0);
    EXPECT_TRUE(glyphs.isLimited());
    // The stop position is the index of the first unit not measured, and the ten letters from
    // there on add nothing to the width.
    EXPECT_EQ(stop, QmStringWithGlyphInfo::s_glyphLimit);
    EXPECT_FLOAT_EQ(width, font->getCharWidth(1, 'a') * QmStringWithGlyphInfo::s_glyphLimit);
    // A range that ends before the limit reports -1, even though the string as a whole is limited.
    // The variable still holds the limit from the call before, so the check also proves that it is
    // written when nothing was cut off.
    font->getTextWidth2(1, &glyphs, 0, 10, &stop, 0);
    EXPECT_EQ(stop, -1);
}

} // namespace FontTest
