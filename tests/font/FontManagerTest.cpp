// Selection, metrics, added fonts and their errors, reports and the option element of the font manager.
#include "FontFixture.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace FontTest {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

namespace {

// Holds weight 400, normal style and normal stretch fixed, so that a test varies just the family
// list, the character, the fallback level, the script and the language.
QmFont* select(QmFontManager& manager, const UnicodeString& family, UChar32 ch, QmFontManager::FallbackLevel level,
               UScriptCode script = USCRIPT_LATIN, const icu::Locale& lang = icu::Locale::getRoot())
{
    return manager.selectFontEx(family, 0, script, lang, ch, level, 400, ZuName(u"normal"), normalStretch(),
                                ZuName(u"none"), false);
}

// A file in the test's temporary folder, removed at the end of the test.
struct TemporaryFile
{
    std::filesystem::path path;
    // The process id in the name keeps two test processes running at the same time from writing to
    // the same file.
    explicit TemporaryFile(const std::string& name, const std::string& bytes)
        : path(std::filesystem::temp_directory_path() / ("gyr-font-test-" + std::to_string(::getpid()) + name))
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // flushed before a test hands the path to the manager.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TemporaryFile() { std::filesystem::remove(path); }
    UnicodeString text() const { return UnicodeString::fromUTF8(path.string()); }
};

// Reads in binary mode, so no byte is translated. A file that cannot be opened gives an empty
// string.
std::string bytesOf(const UnicodeString& path)
{
    std::string local;
    path.toUTF8String(local);
    std::ifstream in(local, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(FontManager, SelectionFallsBackPerCharacterToAJapaneseFont)
{
    QmFontManager manager;
    QmFont* latin = select(manager, u"\"Liberation Serif\", serif", 'A', QmFontManager::FallbackFull);
    EXPECT_EQ(latin->getName(), UnicodeString(u"Liberation Serif"));

    // Liberation Serif has no kanji: without fallback it stays, with full fallback a Japanese font takes over.
    QmFont* primary = select(manager, u"Liberation Serif", 0x65E5, QmFontManager::FallbackNone, USCRIPT_HAN);
    // Pointers are compared: for the same face at the same weight and style the manager hands out
    // one font object, although the two calls differ in family list, character and script.
    EXPECT_EQ(primary, latin);
    EXPECT_FALSE(primary->hasGlyph(0x65E5));
    QmFont* fallback =
        select(manager, u"Liberation Serif", 0x65E5, QmFontManager::FallbackFull, USCRIPT_HAN, icu::Locale("ja"));
    EXPECT_TRUE(fallback->hasGlyph(0x65E5));
    EXPECT_NE(fallback, latin);
    // Japanese text set in the fallback font measures what HarfBuzz makes of it in that face.
    QmStringWithGlyphInfo japanese(u"\u65E5\u672C\u8A9E\u3067\u3059");
    // At a size equal to the units per em the width comes out in font units, which is also what
    // HarfBuzz uses for a font whose scale was not set. The flags are 0, without
    // TextWidthPairKerning, so the reference is shaped with kerning off.
    EXPECT_FLOAT_EQ(fallback->getTextWidth2(fallback->getUnitsPerEm(), &japanese, 0, -1, nullptr, 0),
                    float(shapeWithHarfBuzz(*fallback, japanese.getText(), false, true).advance));

    // A family later in the list that has the character comes before any system fallback.
    QmFont* listed = select(manager, u"Liberation Serif, IPAexMincho", 0x65E5, QmFontManager::FallbackFamilies);
    EXPECT_EQ(listed->getName(), UnicodeString(u"IPAexMincho"));
    // The same question asked again must lead to the same font object.
    EXPECT_EQ(select(manager, u"Liberation Serif, IPAexMincho", 0x65E5, QmFontManager::FallbackFamilies), listed);

    // A generic family set for the script is used for its characters.
    manager.setGenericFontFamilyEx(ZuName(u"serif"), UnicodeString(u"IPAexMincho"), USCRIPT_HAN, icu::Locale(), true);
    EXPECT_TRUE(manager.checkScript2Fonts(USCRIPT_HAN));
    EXPECT_FALSE(manager.checkScript2Fonts(USCRIPT_ARABIC));
    // The family list names no generic family, so the font set above for serif and Han is reached
    // through the fallback level alone.
    QmFont* generic = select(manager, u"Liberation Serif", 0x672C, QmFontManager::FallbackGeneric, USCRIPT_HAN);
    EXPECT_EQ(generic->getName(), UnicodeString(u"IPAexMincho"));
}

// Callers may use the answer of a selection without a null check, even for an unknown family, an
// empty family list, the noncharacter 0xFFFF or a private-use character such as 0x10FFFD. The
// fallback levels at both ends, none and full, are covered.
TEST(FontManager, SelectionNeverAnswersNull)
{
    QmFontManager manager;
    QmFont* unknown = select(manager, u"No Such Family", 'a', QmFontManager::FallbackNone);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->hasGlyph('a'));
    EXPECT_NE(select(manager, u"", 0xFFFF, QmFontManager::FallbackFull), nullptr);
    EXPECT_NE(select(manager, u"No Such Family", 0x10FFFD, QmFontManager::FallbackFull), nullptr);
    // The last argument of createFont decides what an absent family gives: with true the answer is
    // null, with false some other font takes its place.
    EXPECT_EQ(manager.createFont(u"No Such Family", 400, 0, 0, normalStretch(), true), nullptr);
    EXPECT_NE(manager.createFont(u"No Such Family", 400, 0, 0, normalStretch(), false), nullptr);
}

// A real face of the wanted weight or style goes before an emulated one. Liberation Serif has its
// own bold and italic faces, so the bold one must not be reported as synthetic.
TEST(FontManager, WeightAndStyleChooseFacesOrSynthesiseThem)
{
    QmFontManager manager;
    QmFont* bold = installedFont(manager, u"Liberation Serif", 700);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->getFontInfo()->getWeight(), 700);
    EXPECT_FALSE(bold->isSyntheticStyle());
    QmFont* italic = manager.createFont(u"Liberation Serif", 400, int(FontStyle::Italic), 0, normalStretch(), true);
    EXPECT_TRUE(italic->getFontInfo()->isItalic());
    EXPECT_EQ(italic->getStyleName(), ZuName(u"italic"));
    // IPAex Mincho has one face: italic and bold are emulated.
    QmFont* slanted = manager.createFont(u"IPAexMincho", 700, int(FontStyle::Italic), 0, normalStretch(), true);
    EXPECT_TRUE(slanted->isSyntheticItalic());
    EXPECT_TRUE(slanted->isSyntheticBold());
}

// The configuration's choice for a generic family is made once in the process and serves every later manager,
// for the family, weight and style it was made for and no other.
TEST(FontManager, EveryManagerGetsTheGenericFaceItsFamilyWeightAndStyleChoose)
{
    struct Query
    {
        const char16_t* family;
        int weight;
        const char16_t* style;
    };
    const Query queries[] = {
        {u"serif", 400, u"normal"}, {u"serif", 700, u"normal"},      {u"sans-serif", 400, u"normal"},
        {u"serif", 400, u"italic"}, {u"sans-serif", 700, u"italic"},
    };
    // A new manager is made for each query, so a choice that carries over from one call to the
    // next is held outside the manager. The answer is a tuple of plain values rather than a font
    // pointer, which lets answers of different managers be compared.
    auto chosen = [](const Query& query) {
        QmFontManager manager;
        QmFont* font = manager.selectFontEx(query.family, 0, USCRIPT_LATIN, icu::Locale::getRoot(), 'a',
                                            QmFontManager::FallbackGeneric, query.weight, ZuName(query.style),
                                            normalStretch(), ZuName(u"none"), false);
        const auto* info = font->getFontInfo();
        return std::make_tuple(font->getName(), info->getWeight(), info->isItalic());
    };
    // The first pass makes the choices in table order. Serif at 700 is asked right after serif at
    // 400, so a choice remembered by family name alone would give it the regular face and fail the
    // weight check below.
    std::vector<std::tuple<UnicodeString, int, bool>> first;
    for (const Query& query : queries)
        first.push_back(chosen(query));
    EXPECT_NE(std::get<0>(first[0]), std::get<0>(first[2])); // serif and sans-serif
    EXPECT_EQ(std::get<1>(first[1]), 700);
    EXPECT_TRUE(std::get<2>(first[3]));
    EXPECT_FALSE(std::get<2>(first[0]));
    // By now a choice exists for all the queries. The second pass asks again with new managers and
    // must get the same name, weight and slant, whichever query was answered last.
    for (std::size_t i = 0; i < std::size(queries); ++i)
        EXPECT_EQ(chosen(queries[i]), first[i]) << i;
}

TEST(FontManager, MetricsOfAnInstalledFont)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getUnitsPerEm(), 2048);
    // Cap height and x-height are fractions of the em, while ascent, descent and advances are in
    // font units. A cap height of 0.66 is about 1352 of the 2048 units.
    EXPECT_NEAR(font->getCapHeight(), 0.66f, 0.02f);
    EXPECT_NEAR(font->getXHeight(), 0.46f, 0.02f);
    EXPECT_GT(font->getAscent(), 0);
    // Descent is a positive distance below the baseline, not a negative coordinate.
    EXPECT_GT(font->getDescent(), 0);
    GlyphIDCacheInfo a = font->getGlyphIDCacheInfo('a');
    EXPECT_NE(a.glyphID, s_noGlyph);
    EXPECT_GT(a.advance, 0);
    // A character the face lacks is reported with s_noGlyph as its glyph id, which callers have to
    // test before using the id.
    EXPECT_EQ(font->getGlyphIDCacheInfo(0x65E5).glyphID, s_noGlyph);
    EXPECT_TRUE(font->hasGSUBFeature(ZuFontService_NS::FS_MakeTag('l', 'i', 'g', 'a'), 0, 0) ||
                !font->hasGSUBFeature(ZuFontService_NS::FS_MakeTag('s', 'm', 'c', 'p'), 0, 0));
    ZuFontService_NS::FS_GlyphDrawInfo draw;
    ASSERT_TRUE(font->getFontInfo()->getGlyphDrawInfo(font->getGlyphIDCacheInfo('H').glyphID, draw));
    // Ties the outline to the metric: the top of the letter H, in font units, divided by the 2048
    // units of the em has to agree with the cap height.
    EXPECT_NEAR(float(draw.top) / 2048, font->getCapHeight(), 0.01f);
    // Asking for a glyph id the face does not have returns false.
    EXPECT_FALSE(font->getFontInfo()->getGlyphDrawInfo(0xFFF0, draw));

    QmFont* kanji = installedFont(manager, u"IPAexMincho");
    // The hiragana letter 0x3042 fills a whole em in IPAexMincho and carries the flag; the
    // narrower Latin letter in Liberation Serif does not.
    EXPECT_TRUE(kanji->getGlyphIDCacheInfo(0x3042).hasFlag(GlyphIDCacheInfo::EmWide));
    EXPECT_FALSE(font->getGlyphIDCacheInfo('a').hasFlag(GlyphIDCacheInfo::EmWide));
}

// The font keeps the glyphs it was asked for: characters asked again, among others that share their low bits and
// outside the code points, still get the face's own glyph and advance.
TEST(FontManager, GlyphsAskedAgainAreTheFacesOwn)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    const ZuFontService_NS::FS_FontInfo* face = font->getFontInfo();
    // The letter a is 0x61. It shares its low 10 bits with 0x0461, 11 with 0x0861, 12 with 0x1061
    // and 13 with 0x2061, while 0x10461 agrees with 0x0461 in the low 16. A table indexed by that
    // many low bits puts such a pair on one entry, so an entry must be matched by the full
    // character. The values -1 and 0x110000 lie just outside the code points at either end.
    const UChar32 characters[] = {'a', 0x0461, 0x0861, 0x1061, 0x2061, 0x10461, 0x65E5, 0x10FFFF, -1, 0x110000};
    // In the second round the characters are asked again after the others had the chance to push
    // their entries out.
    for (int round = 0; round < 2; ++round) {
        for (const UChar32 ch : characters) {
            const GlyphIDCacheInfo info = font->getGlyphIDCacheInfo(ch);
            const std::uint16_t glyph = face->getGlyphID(ch);
            EXPECT_EQ(info.glyphID, glyph) << std::hex << ch;
            // A missing glyph has advance 0. The face is asked for an advance just when it has a
            // glyph, since s_noGlyph is not an id to look up.
            EXPECT_EQ(info.advance, glyph == s_noGlyph ? 0 : face->getHorizontalAdvance(glyph)) << std::hex << ch;
        }
    }
    // Shows that the loop can tell a mix-up: two characters with the same low bits do have
    // different glyphs in this face.
    EXPECT_NE(font->getGlyphIDCacheInfo('a').glyphID, font->getGlyphIDCacheInfo(0x0461).glyphID);
}

TEST(FontManager, AvailableStrings)
{
    QmFontManager manager;
    QmFont* font = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(font, nullptr);
    // The member form drops the characters the font has no glyph for. A text with none left
    // becomes empty, as the next check shows.
    EXPECT_EQ(font->getAvailableString(u"a\u65E5b"), UnicodeString(u"ab"));
    EXPECT_TRUE(font->getAvailableString(u"\u65E5").isEmpty());
    // The static form knows no font and filters by its two flags. With false and true the line
    // feed and the zero width space go and the space stays; with true and false, as in the next
    // check, the line feed stays and the space after it goes.
    EXPECT_EQ(QmFont::getAvailableString(u"a\n b\u200B", false, true), UnicodeString(u"a b"));
    EXPECT_EQ(QmFont::getAvailableString(u"a\n b", true, false), UnicodeString(u"a\nb"));
    // A soft hyphen on its own is dropped too, which leaves an empty text.
    EXPECT_TRUE(QmFont::getAvailableString(u"\u00AD", false, true).isEmpty());
}

TEST(FontManager, AnAddedFontFileIsFoundByItsNewFamily)
{
    auto base = ZuCommonNS::makeZu<QmFontManager>();
    QmFontManager& manager = *base;
    QmFont* original = installedFont(manager, u"DejaVu Sans");
    ASSERT_NE(original, nullptr);
    // The index returned counts the added fonts from 0. Fonts added from a file and from a local
    // face share one count, so the local face added further down gets 1.
    int index = manager.appendFont(u"House Style", original->getFontInfo()->getFilePath(), 400, 0,
                                   ZuFontService_NS::FS_FontFileTrueType);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(manager.hasError());
    QmFont* added = select(manager, u"'House Style', serif", 'a', QmFontManager::FallbackNone);
    // The new family serves to find the font. The font itself still answers with the family name
    // of its file.
    EXPECT_EQ(added->getFamilyName(), UnicodeString(u"DejaVu Sans"));

    // A face named by its full name, as local() names it, is that face and may be registered under a new family.
    QmFont* boldFace = manager.createFont(u"Liberation Serif Bold", 400, 0, 0, normalStretch(), true);
    ASSERT_NE(boldFace, nullptr);
    // The weight asked for was 400, but a full name picks out one face, so its own weight of 700
    // comes back.
    EXPECT_EQ(boldFace->getFontInfo()->getWeight(), 700);
    EXPECT_EQ(manager.appendLocalFont(boldFace, u"Heading", 400, 0), 1);
    // Comparing the face information by pointer shows that the new family leads to the very same
    // face, not to another load of it.
    EXPECT_EQ(select(manager, u"Heading", 'a', QmFontManager::FallbackNone)->getFontInfo(), boldFace->getFontInfo());

    UnicodeString family;
    EXPECT_TRUE(manager.checkFontExists(u"House Style"));
    // The PostScript name of a face is accepted as well, and the second argument receives the
    // family the face belongs to.
    EXPECT_TRUE(manager.checkFontExists(u"LiberationSerif-Bold", &family));
    EXPECT_EQ(family, UnicodeString(u"Liberation Serif"));
    EXPECT_FALSE(manager.checkFontExists(u"No Such Family"));

    // A manager made from this one sees its fonts; forgetting them leaves the installed fonts.
    auto child = ZuCommonNS::makeZu<QmFontManager>(base.get());
    EXPECT_EQ(select(*child, u"House Style", 'a', QmFontManager::FallbackNone)->getFontInfo(), added->getFontInfo());
    manager.deleteExtraFontManager();
    EXPECT_FALSE(manager.checkFontExists(u"House Style"));
}

TEST(FontManager, AManagerMadeFromABaseFollowsTheFontsAddedToIt)
{
    auto base = ZuCommonNS::makeZu<QmFontManager>();
    auto child = ZuCommonNS::makeZu<QmFontManager>(base.get());
    QmFont* original = installedFont(*base, u"DejaVu Sans");
    ASSERT_NE(original, nullptr);
    QmFont* standIn = select(*child, u"House Style", 'a', QmFontManager::FallbackNone);
    // The number is read from the child, although the font is then added to the base: a change in
    // the base has to show in the generation of the managers made from it.
    const std::uint64_t generation = child->getSelectionGeneration();

    ASSERT_GE(base->appendFont(u"House Style", original->getFontInfo()->getFilePath(), 400, 0,
                               ZuFontService_NS::FS_FontFileTrueType),
              0);
    EXPECT_NE(child->getSelectionGeneration(), generation);
    QmFont* added = select(*base, u"House Style", 'a', QmFontManager::FallbackNone);
    EXPECT_NE(added->getFontInfo(), standIn->getFontInfo());
    EXPECT_EQ(select(*child, u"House Style", 'a', QmFontManager::FallbackNone)->getFontInfo(), added->getFontInfo());

    base->deleteExtraFontManager();
    // Forgetting the fonts works through the base as well: the child returns to the face it chose
    // before the family existed.
    EXPECT_EQ(select(*child, u"House Style", 'a', QmFontManager::FallbackNone)->getFontInfo(), standIn->getFontInfo());
}

TEST(FontManager, ABrokenFontFileGivesAnError)
{
    QmFontManager manager;
    QmFont* real = installedFont(manager, u"Liberation Serif");
    ASSERT_NE(real, nullptr);
    std::string bytes = bytesOf(real->getFontInfo()->getFilePath());
    std::string corrupted = bytes;
    // The damage starts after the first 12 bytes, the header of a TrueType file, so the file still
    // looks like a font while its table directory and tables are wrong. XOR with a value other
    // than zero changes each byte it touches.
    for (std::size_t i = 12; i < corrupted.size(); i += 7)
        corrupted[i] = char(corrupted[i] ^ 0x5A);
    // The contents run from bytes that are no font at all, through an empty file and a bare
    // signature followed by zeros, to a real font that is scrambled or cut off at several lengths.
    // None is required to fail: a file may be refused with an error or accepted and then used.
    const std::pair<const char*, std::string> files[] = {
        {"garbage.ttf", std::string(4096, '\x17')},
        {"empty.ttf", std::string()},
        {"truncated.ttf", bytes.substr(0, 300)},
        {"woff.woff", std::string("wOFF") + std::string(200, '\0')},
        {"scrambled.ttf", corrupted},
        {"half.ttf", bytes.substr(0, bytes.size() / 2)},
        {"tables.ttf", bytes.substr(0, 2000)},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        TemporaryFile file(name, content);
        int index = manager.appendFont(u"Broken", file.text(), 400, 0, ZuFontService_NS::FS_FontFileUnknown);
        // A refused file gives a negative index and leaves an error, which popError takes away.
        // The check for no error at the end of the round therefore holds on both paths, and no
        // error is carried into the next file.
        if (index < 0) {
            ZuCommonNS::ZuError error = manager.popError();
            EXPECT_EQ(error.getCode(), std::uint32_t(FontErrorCode::FileCorrupt));
            EXPECT_FALSE(error.isFatal());
        } else {
            // A file whose damage FreeType and HarfBuzz tolerate still shapes without harm.
            QmFont* font = select(manager, u"Broken", 'a', QmFontManager::FallbackNone);
            QmStringWithGlyphInfo glyphs(u"Hello, world");
            // The width is not compared, because damaged tables offer no number to expect. What
            // counts is that measuring returns and leaves no error behind.
            font->getTextWidth2(10, &glyphs, 0, -1, nullptr, TextWidthPairKerning);
        }
        EXPECT_FALSE(manager.hasError());
    }
    // A path that cannot be opened gives FileUnreadable, unlike a file that can be read but holds
    // no usable font, which gives FileCorrupt.
    EXPECT_EQ(manager.appendFont(u"Broken", u"/no/such/font.ttf", 400, 0, ZuFontService_NS::FS_FontFileUnknown), -1);
    EXPECT_EQ(manager.popError().getCode(), std::uint32_t(FontErrorCode::FileUnreadable));
    // The bytes of a data URI are in the text itself, so nothing is unreadable here; they make no
    // complete font, and the error is FileCorrupt.
    EXPECT_EQ(manager.appendFont(u"Broken", u"data:font/ttf;base64,AAEAAAALAIAAAwAw", 400, 0,
                                 ZuFontService_NS::FS_FontFileUnknown),
              -1);
    EXPECT_EQ(manager.popError().getCode(), std::uint32_t(FontErrorCode::FileCorrupt));
    // Taking an error when none is left gives an empty one.
    EXPECT_TRUE(manager.popError().isEmpty());
}

TEST(FontManager, AFileUriNamesALocalFont)
{
    QmFontManager manager;
    QmFont* real = installedFont(manager, u"Liberation Mono");
    ASSERT_NE(real, nullptr);
    UnicodeString uri = UnicodeString(u"file://") + real->getFontInfo()->getFilePath();
    EXPECT_GE(manager.appendFont(u"Code", uri, 400, 0, ZuFontService_NS::FS_FontFileUnknown), 0);
}

TEST(FontManager, GlyphReportsAreRecordedOncePerFont)
{
    QmFontManager manager;
    QmFont* serif = installedFont(manager, u"Liberation Serif");
    QmFont* sans = installedFont(manager, u"Liberation Sans");
    // The result tells whether the report is new, so a caller can print a message once. Font and
    // character together make the key: the same character in another font counts as new.
    EXPECT_TRUE(manager.setMissingGlyph(serif, 0x3042));
    EXPECT_FALSE(manager.setMissingGlyph(serif, 0x3042));
    EXPECT_TRUE(manager.setMissingGlyph(sans, 0x3042));
    // Emulations are recorded by font and kind, so small capitals already reported for a font do
    // not hide its first emulated italic.
    EXPECT_TRUE(manager.setEmulatedGlyph(serif, QmFontManager::EmulatedSmallCaps));
    EXPECT_FALSE(manager.setEmulatedGlyph(serif, QmFontManager::EmulatedSmallCaps));
    EXPECT_TRUE(manager.setEmulatedGlyph(serif, QmFontManager::EmulatedItalic));
}

TEST(FontManager, StretchRatiosAndStyleNames)
{
    // Keywords map to fixed ratios, a percentage is divided by 100, so 75 percent gives 0.75, and
    // a plain number is the ratio itself. An unknown name, a negative number and an empty value
    // all give 1, which leaves the glyph widths unchanged.
    const std::pair<ZuValue, float> stretches[] = {
        {ZuValue(ZuName(u"ultra-condensed")), 0.5f},
        {ZuValue(ZuName(u"semi-expanded")), 1.125f},
        {ZuValue(ZuName(u"normal")), 1.0f},
        {ZuValue(ZuName(u"bogus")), 1.0f},
        {ZuValue(75.0, ZuCommonNS::ZuUnitType::percent), 0.75f},
        {ZuValue(1.5), 1.5f},
        {ZuValue(-2.0), 1.0f},
        {ZuValue(), 1.0f},
    };
    for (const auto& [value, ratio] : stretches)
        EXPECT_FLOAT_EQ(QmFontManager::getFontStretchRatio(value), ratio) << value.toString();
    EXPECT_EQ(QmFontManager::name2style(ZuName(u"italic")), int(FontStyle::Italic));
    EXPECT_EQ(QmFontManager::name2style(ZuName(u"backslant")), int(FontStyle::Backslant));
    // An empty name counts as the normal style.
    EXPECT_EQ(QmFontManager::name2style(ZuName()), int(FontStyle::Normal));
}

TEST(FontManager, OptionElementRoundTrips)
{
    auto base = ZuCommonNS::makeZu<QmFontManager>();
    QmFontManager& manager = *base;
    EXPECT_TRUE(manager.loadAttribute(u"default-font-family", u"Liberation Sans"));
    EXPECT_TRUE(manager.loadAttribute(u"missing-glyph", u"3"));
    EXPECT_TRUE(manager.loadAttribute(u"report-every-time", u"true"));
    EXPECT_TRUE(manager.loadAttribute(u"monospace", u"Liberation Mono"));
    // A value that does not parse is refused and leaves the option as it was: the level read below
    // is still the 3 set before.
    EXPECT_FALSE(manager.loadAttribute(u"missing-glyph", u"many"));
    EXPECT_FALSE(manager.loadAttribute(u"no-such-option", u"1"));
    EXPECT_EQ(manager.getMissingGlyphLevel(), 3);
    EXPECT_TRUE(manager.isReportEveryTime());
    // The monospace attribute sets the font of that generic family, which is then found by its
    // name even without fallback.
    EXPECT_EQ(select(manager, u"monospace", 'a', QmFontManager::FallbackNone)->getName(),
              UnicodeString(u"Liberation Mono"));
    // An unknown family ends at the default font family, here the one set by the attribute,
    // although the level is FallbackNone.
    EXPECT_EQ(select(manager, u"No Such Family", 'a', QmFontManager::FallbackNone)->getName(),
              UnicodeString(u"Liberation Sans"));

    QmFontManager copy;
    for (const auto& [name, value] : manager.saveAttributes())
        EXPECT_TRUE(copy.loadAttribute(name, value)) << name;
    // Comparing the whole lists also catches an attribute that the copy accepts without storing
    // it.
    EXPECT_EQ(copy.saveAttributes(), manager.saveAttributes());
    auto child = ZuCommonNS::makeZu<QmFontManager>(base.get());
    // The options of the base reach a manager made from it, as its added fonts do.
    EXPECT_EQ(child->getDefaultFontFamily(), UnicodeString(u"Liberation Sans"));
}

TEST(FontManager, TheOptionElementIsWrittenAndReadAsXml)
{
    auto written = ZuCommonNS::makeZu<QmFontManager>();
    written->loadAttribute(u"default-font-family", u"Liberation Sans");
    written->loadAttribute(u"emulated-italic", u"0");
    written->setGenericFontFamilyEx(ZuName(u"serif"), UnicodeString(u"IPAexMincho"), USCRIPT_HAN, icu::Locale(), true);
    std::ostringstream out;
    {
        // The manager writes just its own element, so the test puts a root element around it. The
        // root is left open on purpose: endDocument has to close it, or the text would not parse
        // below.
        auto serializer = ZuCommonNS::makeZu<ZuCommonNS::ZuXmlSerializer>();
        serializer->open(out);
        serializer->startDocument();
        serializer->startElement(ZuName(), ZuName(u"formatter-config"));
        written->save(*serializer);
        serializer->endDocument();
        serializer->close();
    }
    // The script is written as its four-letter code, Hani for Han.
    EXPECT_NE(out.str().find("<generic-family generic=\"serif\" script=\"Hani\" family=\"IPAexMincho\""),
              std::string::npos)
        << out.str();

    // The element is read with an unknown attribute, a bad value and a child of another name mixed in.
    std::string text = out.str();
    text.insert(text.find("<generic-family"), "<other serif=\"x\"/>");
    // The text searched for is 14 characters long, so the new attribute lands right after the
    // element name.
    text.insert(text.find("<font-settings") + 14, " unknown=\"1\"");
    // The level was not set by this test, so 2 is the default it was written with. The 17
    // characters replaced are the whole attribute with its quotes. When the reader refuses the bad
    // value it keeps its own default, which is why the two attribute lists can still be equal at
    // the end.
    text.replace(text.find("missing-glyph=\"2\""), 17, "missing-glyph=\"lots\"");
    std::istringstream in(text);
    auto parser = ZuCommonNS::makeZu<ZuCommonNS::ZuXmlParser>();
    // With namespaces on, elements are recognised by local name, which the loop below relies on.
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_NAMESPACES);
    parser->parse(in, UnicodeString());
    auto read = ZuCommonNS::makeZu<QmFontManager>();
    while (parser->next() != ZuCommonNS::ZuXmlParser::EVENT_END_DOCUMENT)
        if (parser->getEvent() == ZuCommonNS::ZuXmlParser::EVENT_START_ELEMENT &&
            parser->getLocalName() == ZuName(u"font-settings")) {
            // The call starts with the parser on the start tag and must leave it on the matching
            // end tag, having passed over the unknown child. The next step of the loop then
            // continues after the element.
            read->load(*parser);
            EXPECT_EQ(parser->getEvent(), ZuCommonNS::ZuXmlParser::EVENT_END_ELEMENT);
            EXPECT_EQ(parser->getLocalName(), ZuName(u"font-settings"));
        }
    EXPECT_EQ(read->saveAttributes(), written->saveAttributes());
    EXPECT_EQ(read->getGenericFontFamily(ZuName(u"serif"), USCRIPT_HAN), UnicodeString(u"IPAexMincho"));
    // A family set for one script is not handed out for another: Latin has no entry for serif.
    EXPECT_TRUE(read->getGenericFontFamily(ZuName(u"serif"), USCRIPT_LATIN).isEmpty());
}

TEST(FontManager, TheStandInFontMeasuresHalfAnEm)
{
    // A font made with null pointers has no face behind it, so its answers come from fixed rules:
    // no character has a glyph, while the metrics stay usable for layout.
    QmFont standIn(nullptr, nullptr, QmFont::Spec(), nullptr);
    QmStringWithGlyphInfo glyphs(u"ab\U0001F600");
    // The text is four UTF-16 units but three characters, since the last one is a surrogate pair.
    // Three characters of half an em at size 10 give 15; counting units would give 20.
    EXPECT_FLOAT_EQ(standIn.getTextWidth2(10, &glyphs, 0, -1, nullptr, 0), 15.0f);
    EXPECT_FALSE(standIn.hasGlyph('a'));
    EXPECT_TRUE(standIn.getAvailableString(u"abc").isEmpty());
    // Ascent and descent together fill exactly one em.
    EXPECT_EQ(standIn.getAscent() + standIn.getDescent(), standIn.getUnitsPerEm());
}

} // namespace FontTest
