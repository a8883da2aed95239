// FContext: turning a string of a formatting object into text areas on the open line.
//
// The splitter cuts the string into runs of one script and language; each run becomes one text area, or several
// where the chosen font changes, a glyph is missing, a run is too long to shape at once, or text set by
// distributing must keep its clusters whole.
#include "areas/AreaRoot.h"
#include "areas/FlowReferenceArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuCodePoint.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/MissingGlyphReport.h"
#include "font/FS_FontFeatureSettings.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "fotree/ObjectFontSwitches.h"
#include "lines/QmHyphenation.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/QmText.h"
#include "text/QmTextSplitter.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <cmath>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using GyrFont::QmFont;
using GyrFont::QmFontManager;
using ZuCommonNS::QmLang;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuChar;

namespace {

using namespace GyrText::SplitOption;

// The neutral script of the common library, which a single-run text looks past.
constexpr int s_neutralScript = 25;
constexpr int s_fullFallback = QmFontManager::FallbackFull;
constexpr int s_noFallback = QmFontManager::FallbackNone;

bool isSeparator(const UnicodeString& text)
{
    return text.length() == 1 && FContext::isForcedLineBreak(text.charAt(0));
}

bool isBreakWhiteSpace(UChar c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0xA0;
}

// Whether the splitter's run begins with a letter.
bool startsWithLetter(const GyrText::QmTextSplitter& splitter)
{
    if (splitter.isSplitEmpty())
        return false;
    return u_isalpha(ZuCommonNS::codePointAt(splitter.getSplitString(), 0));
}

bool isKeyword(const ZuValue& value, ZuName keyword)
{
    return value.getNameValue() == keyword;
}

// The splitting asked for by an object's typography, as the splitter's switches; `variants` are the object's font
// variants, and its font feature settings are read into `features`, which holds none before. `switches` is what
// the object's getSharedFontSwitches answered.
GyrText::SplitOptions splitOptionsFor(const FObject& fo, const GyrText::QmText::FontVariants& variants,
                                      const ObjectFontSwitches* switches,
                                      ZuFontService_NS::FS_FontFeatureSettings& features, const AreaRoot* root,
                                      const QmLang& lang, const std::pair<QmSpace, QmSpace>& spacing,
                                      const QmSettings& settings, GyrText::QmTextSplitter& splitter)
{
    GyrText::SplitOptions options = LineBreakRuns;
    if (variants.hasSmallCaps())
        options |= CaseRuns;
    if ((fo.getLigatureMode() & 0x4) || (fo.getTextJustifyTrim() & 0x20) || (root && root->hasKanaScriptFonts()))
        options |= WordRuns;
    if (root && root->hasEUSpaceInfo(lang))
        options |= PunctuationRuns;
    if (fo.getPunctuationTrim() & 0x80)
        options |= CJKPunctuationRuns;
    // Hanging punctuation at either end of a line needs the punctuation in runs of its own.
    if (fo.getHangingPunctuation() & (0xA | 0x34))
        options |= PunctuationRuns | CJKPunctuationRuns;
    if (spacing.first.kind == 3)
        options |= ClusterRuns;
    bool vertical = ZuCommonNS::isVertical(fo.getWritingMode());
    if (switches)
        features = switches->features;
    const bool accepted = switches ? switches->featuresAccepted : fo.getFontFeatureSettings(features);
    bool kerned = accepted && features.getValue(vertical ? ZuFontService_NS::FS_MakeTag('v', 'k', 'r', 'n')
                                                         : ZuFontService_NS::FS_MakeTag('k', 'e', 'r', 'n')) > 0;
    if (spacing.second.kind == 2) {
        options |= SpaceRuns;
    } else {
        const ZuValue scoreSpaces = fo.getComputedProperty(fp::score_spaces);
        if (isKeyword(scoreSpaces, name::false_) || isKeyword(scoreSpaces, name::no) || kerned)
            options |= SpaceRuns;
    }
    ZuValue justify = fo.getComputedProperty(fp::text_justify);
    if (isKeyword(justify, name::inter_character) || isKeyword(justify, name::distribute))
        options |= ClusterRuns;
    if (settings.getFormatterSettings()->members().fixedWidthSpaceTreatment != 0)
        options |= FixedWidthSpaceRuns;
    options |= TabRuns;
    if (!isKeyword(fo.getComputedProperty(fp::text_emphasis_style), name::none))
        options |= EmphasisRuns;
    if (vertical) {
        options |= VerticalOrientationRuns;
        splitter.setVerticalOrientations(settings.getVOMap());
    } else {
        splitter.setVerticalOrientations(nullptr);
    }
    return options;
}

// The objects whose text waits for a number: never one run of CSS text.
bool isNumberObject(const FObject& fo)
{
    switch (fo.getFOName()) {
    case name::page_number:
    case name::page_number_citation:
    case name::page_number_citation_last:
    case name::footnote_number:
    case name::footnote_number_citation:
        return true;
    default:
        return false;
    }
}

// The uppercase bit of FObject::getTextTransform.
constexpr int s_uppercaseTransform = 0x1;

// One call of makeTextAreas: the phases of cutting one string, and the state they share.
class TextAreaMaker
{
public:
    TextAreaMaker(FContext& context, FObject& fo, const UnicodeString& text)
        : m_context(context), m_fo(fo), m_text(text), m_splitter(*context.getTextSplitter()),
          m_settings(fo.getSettings())
    {
    }

    int run();

private:
    bool prepare();
    // Opens a segment: its language, the line check before it and its area.
    bool beginSegment(ZuPtr<TextArea>& area);
    // The area's text and font; false when the segment left nothing to set.
    bool setSegmentText(TextArea& area);
    // The segment's font, from its first character on; true when the run was cut back where the font changes.
    // `segment` is the splitter's run.
    bool chooseFont(TextArea& area, UChar32 first, const UnicodeString& segment);
    void emulateSmallCaps(TextArea& area);
    void cutAtGlyphLimit(TextArea& area);
    void reportMissing(TextArea& area);
    void cutClusters(TextArea& area);
    void setFont(TextArea& area, QmFont* font, ZuLength size);
    // The object's font for a character of the segment at a fallback level. Selection reads the object's font
    // properties each time, so the answers are kept for the string: they depend only on script, language,
    // character and level.
    QmFont* fontFor(UChar32 c, int level);
    QmFont* lookUpFont(UChar32 c, int level);
    // The first family's font for the segment's script and language, which every level answers with for the
    // characters it has when the primary font answers coverage: looked up again only when a segment's script or
    // language differs from those it was found for, since the characters of every word ask for it.
    QmFont* primaryFont();
    // Forgets the primary font when the segment's script or language is not the one it was found for.
    void checkPrimaryFont();
    void giveBack(TextArea& area, int keep);

    FContext& m_context;
    FObject& m_fo;
    const UnicodeString& m_text;
    GyrText::QmTextSplitter& m_splitter;
    QmSettings* m_settings;

    ZuLength m_fontSize = 0.0f;
    float m_sizeAdjust = 0.0f;
    QmLang m_lang;
    bool m_singleRun = false;
    bool m_glyphLimitMode = false;
    bool m_afterSeparator = false;
    bool m_whiteSpaceAfterSeparator = true;
    bool m_capitalsByTransform = false;
    std::pair<QmSpace, QmSpace> m_spacing;
    GyrText::QmText::FontVariants m_variants;
    // What the object's getSharedFontSwitches answered (null where it gives no shared answer).
    std::shared_ptr<const ObjectFontSwitches> m_switches;
    // The object's feature settings, read with the splitting options (not for one run of CSS text).
    ZuFontService_NS::FS_FontFeatureSettings m_features;
    bool m_featuresRead = false;
    int m_splitLimit = 0;
    int m_made = 0;
    bool m_primaryAnswersCoverage = false;
    struct FontChoice
    {
        ZuScript script;
        QmLang lang;
        UChar32 c;
        int level;
        QmFont* font;
    };
    std::vector<FontChoice> m_fontChoices;

    // Per segment.
    ZuPtr<TextArea> m_previous;
    bool m_previousSingleLetter = false;
    bool m_afterSeparatorBefore = false;
    int m_remainingBefore = 0;
    QmLang m_segmentLang;
    ZuScript m_segmentScript;
    bool m_forcedBreak = false;
    UChar32 m_first = 0;
    QmFont* m_font = nullptr;
    QmFont* m_primary = nullptr;
    bool m_primaryKnown = false;
    ZuScript m_primaryScript;
    QmLang m_primaryLang;
    bool m_fromFallback = false;
    int m_missingIndex = -1;
};

bool TextAreaMaker::prepare()
{
    // CSS text whose style asks for one run is cut by script only where the script changes.
    m_singleRun = m_fo.isCSS() && m_fo.isText() && !isNumberObject(m_fo) && m_fo.isSingleRunText();
    m_fontSize = m_fo.getFontSize();
    m_sizeAdjust = m_fo.getFontSizeAdjust();
    m_splitter.setString(m_text);

    ZuValue scriptValue = m_fo.getComputedProperty(fp::script);
    ZuScript script = scriptValue.isNull() || scriptValue.isName() ? ZuScript() : ZuScript(scriptValue.toString());
    QmLang specified;
    QmLang effective = QmLang(m_fo.getSpecifiedLanguage(&specified));
    m_lang = m_splitter.setScriptLang(script, specified, effective);
    const auto& scriptChars = m_settings->getFormatterSettings()->members().scriptChars;
    m_splitter.setScriptChars(scriptChars.empty() ? nullptr : &scriptChars);

    // Asked once: the splitting options and the first run take this answer.
    m_switches = m_fo.getSharedFontSwitches();
    if (m_switches)
        m_variants = m_switches->variants;
    else
        m_fo.getFontVariants(m_variants);
    if (!m_singleRun) {
        Area* reference = m_context.getCurrentReferenceArea();
        if (!reference || !reference->isFlowReferenceArea())
            return false;
        m_spacing = m_fo.getTextSpacing(m_context.m_currentArea.get());
        AreaRoot* root = m_context.m_currentArea->getAreaRoot();
        m_splitter.setOptions(splitOptionsFor(m_fo, m_variants, m_switches.get(), m_features, root, m_lang, m_spacing,
                                              *m_settings, m_splitter));
        m_featuresRead = true;
    }
    const QmFontManager* fonts = m_settings->getFontManager();
    m_primaryAnswersCoverage =
        fonts && fonts->getFallbackSetting() <= 5 && !ZuCommonNS::isVertical(m_fo.getWritingMode());
    m_glyphLimitMode = !m_context.m_dummyMode && !m_splitter.isWordSplitting();
    m_afterSeparator = m_context.m_currentTextArea && isSeparator(m_context.m_currentTextArea->getText());
    ZuName treatment = m_fo.calcWhiteSpaceEtcTreatment().whiteSpaceTreatment;
    m_whiteSpaceAfterSeparator = treatment != name::ignore && treatment != name::preserve;
    m_capitalsByTransform = (m_fo.getTextTransform() & s_uppercaseTransform) != 0;
    return true;
}

int TextAreaMaker::run()
{
    if (!m_settings || !prepare())
        return 0;
    TextArea::SharedReads sharedReads(m_fo, m_singleRun ? nullptr : &m_spacing, &m_variants,
                                      m_featuresRead ? &m_features : nullptr, &m_switches);
    while (m_splitter.splitText(m_splitLimit)) {
        ZuPtr<TextArea> area;
        if (!beginSegment(area))
            break;
        if (!area)
            continue;
        int remainingNow = m_splitter.getRemainLength();
        if (!setSegmentText(*area))
            continue;
        m_remainingBefore = remainingNow;
        area->setTextBaseline();
        area->setLetterWordSpace(m_spacing.first, m_spacing.second);
        area->setCharSpace(m_context.m_currentTextArea.get(), false);
        m_context.beginArea(area.get());
        ++m_made;
        m_previous = std::move(area);
        if (m_singleRun)
            break;
    }
    if (m_context.m_currentArea && m_context.m_currentArea->isTextArea() &&
        m_context.m_currentArea->getFObject() == &m_fo)
        m_context.finishArea();
    return m_made;
}

bool TextAreaMaker::beginSegment(ZuPtr<TextArea>& area)
{
    m_segmentScript = m_splitter.getScript();
    m_segmentLang = m_splitter.getLang();
    ZuValue languageTrait, countryTrait;
    const auto& cjkLanguages = m_settings->getFormatterSettings()->members().scriptLanguages;
    if (!cjkLanguages.empty() && m_segmentLang.toScript().isCJK()) {
        auto entry = cjkLanguages.find(m_segmentScript);
        if (entry != cjkLanguages.end() && entry->second != m_segmentLang && !entry->second.toScript().isCJK()) {
            m_segmentLang = entry->second;
            languageTrait = ZuValue(m_segmentLang.getLanguage());
            countryTrait = ZuValue(m_segmentLang.getCountry());
        }
    }
    checkPrimaryFont();

    if (m_previous) {
        if (!m_previous->isFinished())
            m_context.finishArea();
        if (m_fo.isText()) {
            // Only a single letter before may join the segment into one word: the segment is read only then.
            bool joinWord = m_previousSingleLetter && !m_afterSeparatorBefore &&
                            m_previous->getScript() == m_segmentScript && startsWithLetter(m_splitter);
            if (joinWord && m_segmentLang.hasLanguage()) {
                QmHyphenation* hyphenator = m_settings->getHyphenator(m_segmentLang);
                joinWord = hyphenator && hyphenator->isHyphenatableLang(m_segmentLang);
            }
            if (!joinWord) {
                m_context.checkLineOverAndWrap(false, m_remainingBefore);
                if (m_splitter.isSplitEmpty())
                    return false;
                if (!m_previous->getParentNode())
                    m_previous = nullptr;
            }
        }
    }

    Area* parent = m_context.m_currentArea.get();
    area = ZuPtr<TextArea>(m_fo.generateArea(name::Text, parent));
    if (!area)
        return true;
    if (m_previous) {
        Area* last = m_previous->getLastContinued();
        last->setNextContinued(area.get());
        area->setPreviousContinued(last);
        area->setFlag(AreaFlag::WritingModeMask, false);
        area->setFlag(m_previous->getFlags() & AreaFlag::WritingModeMask);
    }
    if (!languageTrait.isNull()) {
        area->setTrait(fp::language, languageTrait);
        area->setTrait(fp::country, countryTrait);
    }
    return true;
}

bool TextAreaMaker::setSegmentText(TextArea& area)
{
    UnicodeString segment;
    UnicodeString run; // the splitter's run as it stands, before a leading space is taken off
    m_missingIndex = -1;
    m_fromFallback = false;
    m_forcedBreak = false;
    if (m_singleRun) {
        segment = m_text;
        while (m_splitter.getScript().getScriptCode() == s_neutralScript && m_splitter.splitText(0)) {
        }
        m_segmentScript = m_splitter.getScript();
        checkPrimaryFont();
        m_remainingBefore = 0;
        m_font = fontFor(segment.isEmpty() ? 0x20 : ZuCommonNS::codePointAt(segment, 0), s_fullFallback);
    } else {
        segment = m_splitter.getSplitString();
        run = segment;
        if (m_afterSeparator && m_whiteSpaceAfterSeparator && segment.startsWith(u" ")) {
            segment.remove(0, 1);
            if (segment.isEmpty()) {
                if (Area* previous = area.getPreviousContinued())
                    previous->setNextContinued(nullptr);
                area.setPreviousContinued(nullptr);
                if (ZuCommonNS::ZuNode* parent = area.getParentNode())
                    parent->removeChild(&area);
                return false;
            }
        }
        m_previousSingleLetter = segment.countChar32() == 1 && u_isalpha(ZuCommonNS::codePointAt(segment, 0));
        m_afterSeparatorBefore = m_afterSeparator;
        if (isSeparator(segment)) {
            segment = UnicodeString(u'\n');
            m_forcedBreak = true;
            m_afterSeparator = true;
        } else {
            m_afterSeparator = false;
        }
        area.setSourceOffset(m_splitter.getSplitPoint());
    }

    if (!m_singleRun && !m_forcedBreak) {
        // The font may give back the end of the run; the segment is then read again, less the same leading space.
        if (chooseFont(area, ZuCommonNS::codePointAt(segment, 0), run)) {
            segment = m_splitter.getSplitString();
            if (m_afterSeparatorBefore && m_whiteSpaceAfterSeparator && segment.startsWith(u" "))
                segment.remove(0, 1);
        }
    } else if (m_forcedBreak) {
        m_font = fontFor(ZuCommonNS::codePointAt(segment, 0), s_fullFallback);
    }

    if (m_splitter.isPrevZeroWidthJoiner())
        area.setTextFlag(TextFlag::PrecededByJoiner);
    if (m_splitter.isNextZeroWidthJoiner())
        area.setTextFlag(TextFlag::FollowedByJoiner);
    if (m_splitter.isPrevZeroWidthNonJoiner())
        area.setTextFlag(TextFlag::PrecededByNonJoiner);
    if (m_splitter.isNextZeroWidthNonJoiner())
        area.setTextFlag(TextFlag::FollowedByNonJoiner);
    if (m_capitalsByTransform)
        area.setTextFlag(TextFlag::CapitalsByTransform);

    ZuLength size = m_fontSize;
    area.setTextFont(segment, m_font, size, m_sizeAdjust, m_segmentScript);
    emulateSmallCaps(area);
    // A forced break is never drawn: its character needs no glyph, so it is never reported missing.
    area.setTextWidthRange();
    if (m_glyphLimitMode && !m_singleRun)
        cutAtGlyphLimit(area);
    if (m_missingIndex == 0 || (m_missingIndex == -1 && m_fromFallback))
        reportMissing(area);
    else if (m_missingIndex > 0) {
        giveBack(area, m_missingIndex);
        setFont(area, m_font, area.getFontSize());
    }
    if (m_missingIndex != 0)
        cutClusters(area);
    if (m_font && m_font->isSyntheticItalic())
        reportMissingGlyph(&m_fo, m_font, 0, QmFontManager::EmulatedItalic);
    return true;
}

bool TextAreaMaker::chooseFont(TextArea& area, UChar32 first, const UnicodeString& segment)
{
    auto standIn = [this](UChar32 c) -> UChar32 {
        // A tab only moves the text after it to a stop: it needs no glyph, and chooses its font as a space does.
        if (c == 0x9 || ZuChar::isFixedWidthSpaceChar(c) ||
            (ZuChar::isZeroWidthControl(c) && !GyrText::QmText::isIndependentScript(m_segmentScript)))
            return 0x20;
        return c;
    };
    UChar32 c = standIn(first);
    m_first = c;
    m_font = fontFor(c, s_fullFallback);
    bool firstFound = m_font && m_font->hasGlyph(c);
    if (!firstFound) {
        m_missingIndex = 0;
    } else {
        QmFont* primary = fontFor(c, s_noFallback);
        m_fromFallback = primary != m_font && !(primary && primary->hasGlyph(c));
    }
    bool acceptsSoftHyphens = area.hasTextFlag(TextFlag::SoftHyphensPreserved);
    const char16_t* units = segment.getBuffer();
    const int32_t length = segment.length();
    int end = length;
    int32_t next = 0;
    if (length > 0)
        U16_FWD_1(units, next, length);
    while (next < length) {
        const int32_t i = next;
        UChar32 ch;
        U16_NEXT(units, next, length, ch);
        if (ZuChar::isFixedWidthSpaceChar(ch) || ZuChar::isZeroWidthControl(ch) || (ch == 0xAD && !acceptsSoftHyphens))
            continue;
        bool has = m_font && m_font->hasGlyph(ch);
        if (firstFound) {
            if (!has) {
                m_missingIndex = i;
                end = i;
                break;
            }
            // The primary font keeps every character it has.
            const bool keptByPrimary = m_primaryAnswersCoverage && m_font == primaryFont();
            if (!keptByPrimary && fontFor(ch, s_fullFallback) != m_font) {
                end = i;
                break;
            }
        } else if (has) {
            end = i;
            break;
        }
    }
    m_afterSeparator = false;
    if (end < segment.length()) {
        m_splitter.splitBack(segment.length() - end);
        return true;
    }
    return false;
}

void TextAreaMaker::emulateSmallCaps(TextArea& area)
{
    if (!m_variants.hasSmallCaps() || !m_font)
        return;
    bool always = m_settings->getFormatterSettings()->members().smallCapsEmulationAlways;
    if (!always) {
        auto tags = GyrText::QmText::getLanguageSystemTag(m_segmentLang, m_segmentScript);
        if (m_font->hasGSUBFeature(ZuFontService_NS::FS_MakeTag('s', 'm', 'c', 'p'), tags.first, tags.second))
            return;
        reportMissingGlyph(&m_fo, m_font, 0, QmFontManager::EmulatedSmallCaps);
    }
    float f = m_settings->getSmallCapsEmulationSize(m_font);
    UnicodeString text = area.getText();
    if (text.isEmpty())
        return;
    UChar32 first = ZuCommonNS::codePointAt(text, 0);
    ZuLength size = area.getFontSize();
    if (u_islower(first)) {
        UnicodeString upper = text;
        m_fo.transformUpperText(upper, m_segmentLang);
        if (GyrFont::QmStringWithGlyphInfo* glyphs = area.textFont().getTextWithGlyphInfo())
            glyphs->setReplacedText(upper);
        area.setTextFlag(TextFlag::SubstitutedText);
        if (!std::isnan(f))
            area.setFontSize(size * f, m_sizeAdjust);
    } else if (m_variants.hasAllSmallCaps() && u_isupper(first) && !std::isnan(f)) {
        area.setFontSize(size * f, m_sizeAdjust);
    }
}

void TextAreaMaker::cutAtGlyphLimit(TextArea& area)
{
    const GyrFont::QmStringWithGlyphInfo* glyphs = area.getTextWithGlyphInfo();
    int limit = glyphs ? glyphs->getLimitPosition() : -1;
    if (limit < 0)
        return;
    UnicodeString text = area.getText();
    int before = -1;
    for (int i = std::min(limit, text.length()) - 1; i >= 0; --i)
        if (isBreakWhiteSpace(text.charAt(i))) {
            before = i;
            break;
        }
    int after = -1;
    for (int i = limit; i < text.length(); ++i)
        if (isBreakWhiteSpace(text.charAt(i))) {
            after = i;
            break;
        }
    int keep = before >= 0 ? before + 1 : after;
    if (keep <= 0)
        return;
    // Later runs of the string are cut at the white space after the limit at the latest.
    if (before >= 0 && after >= 0)
        m_splitLimit = m_splitter.getSplitPoint() + after;
    giveBack(area, keep);
    setFont(area, m_font, area.getFontSize());
}

void TextAreaMaker::reportMissing(TextArea& area)
{
    UnicodeString text = area.getText();
    UChar32 c = ZuCommonNS::codePointAt(text, 0);
    QmFont* own = m_font;
    bool acceptsFallback = area.hasTextFlag(TextFlag::GlyphFallback);
    QmFont* chosen = fontFor(c, s_fullFallback);
    if (acceptsFallback && chosen && chosen->hasGlyph(c)) {
        reportMissingGlyph(&m_fo, chosen, c, QmFontManager::FallbackGlyph);
    } else {
        chosen = own;
        reportMissingGlyph(&m_fo, own, c, QmFontManager::MissingGlyph);
    }
    if (m_missingIndex == -1)
        return;
    // The run of following characters that the area's own font lacks too stays in this area.
    int end = text.moveIndex32(0, 1);
    for (; end < text.length(); end = text.moveIndex32(end, 1)) {
        UChar32 ch = ZuCommonNS::codePointAt(text, end);
        if (own && own->hasGlyph(ch))
            break;
        if (acceptsFallback && fontFor(ch, s_fullFallback) != chosen)
            break;
        if (chosen && chosen->hasGlyph(ch))
            reportMissingGlyph(&m_fo, chosen, ch, QmFontManager::FallbackGlyph);
        else
            reportMissingGlyph(&m_fo, own, ch, QmFontManager::MissingGlyph);
    }
    giveBack(area, end);
    m_font = chosen;
    setFont(area, chosen, area.getFontSize());
}

void TextAreaMaker::cutClusters(TextArea& area)
{
    if (!area.textFont().isCJKDistribute())
        return;
    const UnicodeString& text = area.getTextRef();
    if (text.countChar32() <= 1)
        return;
    const GyrFont::QmStringWithGlyphInfo* glyphs = area.getTextWithGlyphInfo();
    if (!glyphs || !glyphs->hasGlyphs())
        return;
    int status = glyphs->getClusterStatus();
    if (status <= 0 || status == GyrFont::QmStringWithGlyphInfo::ClusterWhole)
        return;
    int cut = glyphs->getClusterPosition();
    if (cut == 0)
        cut = glyphs->forwardGlyphPosition(0);
    if (cut <= 0 || cut >= text.length())
        return;
    giveBack(area, cut);
    setFont(area, m_font, area.getFontSize());
}

QmFont* TextAreaMaker::fontFor(UChar32 c, int level)
{
    // Without strict coverage the first family of the list that exists is chosen whatever the character, and a
    // level that looks for a family with the character finds that same one for every character it has. Vertical
    // text is left out: there the character may still turn a vertical face into its horizontal twin.
    if (m_primaryAnswersCoverage) {
        QmFont* primary = primaryFont();
        if (level == s_noFallback || (primary && primary->hasGlyph(c)))
            return primary;
    }
    return lookUpFont(c, level);
}

QmFont* TextAreaMaker::primaryFont()
{
    if (!m_primaryKnown) {
        m_primary = lookUpFont(0, s_noFallback);
        m_primaryKnown = true;
        m_primaryScript = m_segmentScript;
        m_primaryLang = m_segmentLang;
    }
    return m_primary;
}

void TextAreaMaker::checkPrimaryFont()
{
    if (m_primaryKnown && (m_primaryScript != m_segmentScript || !(m_primaryLang == m_segmentLang)))
        m_primaryKnown = false;
}

QmFont* TextAreaMaker::lookUpFont(UChar32 c, int level)
{
    for (const FontChoice& choice : m_fontChoices)
        if (choice.c == c && choice.level == level && choice.script == m_segmentScript && choice.lang == m_segmentLang)
            return choice.font;
    QmFont* font = m_fo.getFont(m_segmentScript, m_segmentLang, c, level);
    // A long string of many characters keeps only a bounded list; its most recent choices come first to mind.
    if (m_fontChoices.size() >= 64)
        m_fontChoices.erase(m_fontChoices.begin());
    m_fontChoices.push_back({m_segmentScript, m_segmentLang, c, level, font});
    return font;
}

void TextAreaMaker::setFont(TextArea& area, QmFont* font, ZuLength size)
{
    area.setTextFont(area.getText(), font, size, m_sizeAdjust, m_segmentScript);
    area.setTextWidthRange();
}

void TextAreaMaker::giveBack(TextArea& area, int keep)
{
    UnicodeString text = area.getText();
    if (keep >= text.length())
        return;
    m_splitter.splitBack(text.length() - keep);
    area.truncateText(0, keep);
}

} // namespace

int FContext::makeTextAreas(const UnicodeString& text, FObject* fo)
{
    if (!fo)
        fo = m_currentFO;
    if (!fo || text.isEmpty())
        return 0;
    return TextAreaMaker(*this, *fo, text).run();
}

int FContext::makeTreatTextAreas(FObject* fo, const UnicodeString& text)
{
    if (!fo)
        return 0;
    UnicodeString treated = text;
    fo->calcWhiteSpaceEtcTreatment().refineTextWhiteSpace(treated);
    if (treated.isEmpty())
        return 0;
    return makeTextAreas(treated, nullptr);
}

bool FContext::isForcedLineBreak(UChar32 c)
{
    return c == 0x000A || c == 0x000C || c == 0x2028 || c == 0x2029;
}

} // namespace GyrEngine
