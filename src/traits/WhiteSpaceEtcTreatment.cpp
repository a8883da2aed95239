// White-space treatment of a text: tabs, spaces around line feeds, line feeds, collapsing.
#include "traits/WhiteSpaceEtcTreatment.h"

#include "common/ZuNames.h"
#include "properties/TrueKeyword.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

constexpr char16_t tab = u'\t';
constexpr char16_t lineFeed = u'\n';
constexpr char16_t space = u' ';
constexpr char16_t zeroWidthSpace = u'\u200B';

} // namespace

WhiteSpaceEtcTreatment::WhiteSpaceEtcTreatment()
    : linefeedTreatment(name::treat_as_space), whiteSpaceTreatment(name::ignore_if_surrounding_linefeed),
      suppression(name::auto_)
{
}

WhiteSpaceEtcTreatment::WhiteSpaceEtcTreatment(ZuName linefeed, ZuName whiteSpace, ZuName whiteSpaceCollapse,
                                               ZuName wrapOption, ZuName suppressionSetting, int tabs)
    : linefeedTreatment(linefeed), whiteSpaceTreatment(whiteSpace), collapse(isTrueKeyword(whiteSpaceCollapse)),
      wrap(wrapOption == name::wrap), suppression(suppressionSetting), tabWidth(tabs)
{
}

void WhiteSpaceEtcTreatment::refineTextWhiteSpace(UnicodeString& text) const
{
    const bool tabIsWhite = tabWidth != s_tabsPreserved;
    const auto isWhite = [tabIsWhite](char16_t c) { return c == space || (c == tab && tabIsWhite); };

    if (tabWidth >= 0 && text.indexOf(tab) >= 0)
        text.findAndReplace(UnicodeString(tab), UnicodeString(std::int32_t(tabWidth), char16_t(space), tabWidth));

    const bool ignoreAll = whiteSpaceTreatment == name::ignore;
    if (ignoreAll) {
        UnicodeString kept;
        for (std::int32_t i = 0; i < text.length(); ++i)
            if (!isWhite(text.charAt(i)))
                kept.append(text.charAt(i));
        text = kept;
    } else if (whiteSpaceTreatment != name::preserve && linefeedTreatment == name::preserve) {
        const bool beforeLinefeed = whiteSpaceTreatment == name::ignore_if_before_linefeed ||
                                    whiteSpaceTreatment == name::ignore_if_surrounding_linefeed;
        const bool afterLinefeed = whiteSpaceTreatment == name::ignore_if_after_linefeed ||
                                   whiteSpaceTreatment == name::ignore_if_surrounding_linefeed;
        // Line by line: white space ending a line that a line feed ends, and starting one that a line feed began.
        UnicodeString kept;
        std::int32_t start = 0;
        for (;;) {
            std::int32_t end = text.indexOf(lineFeed, start);
            const bool endsWithLinefeed = end >= 0;
            if (!endsWithLinefeed)
                end = text.length();
            std::int32_t from = start;
            std::int32_t to = end;
            if (afterLinefeed && start > 0)
                while (from < to && isWhite(text.charAt(from)))
                    ++from;
            if (beforeLinefeed && endsWithLinefeed)
                while (to > from && isWhite(text.charAt(to - 1)))
                    --to;
            kept.append(text, from, to - from);
            if (!endsWithLinefeed)
                break;
            kept.append(lineFeed);
            start = end + 1;
        }
        text = kept;
    }

    if (linefeedTreatment == name::treat_as_space) {
        if (ignoreAll)
            text.findAndReplace(UnicodeString(lineFeed), UnicodeString());
        else
            text.findAndReplace(UnicodeString(lineFeed), UnicodeString(space));
    } else if (linefeedTreatment == name::treat_as_zero_width_space) {
        text.findAndReplace(UnicodeString(lineFeed), UnicodeString(zeroWidthSpace));
    } else if (linefeedTreatment == name::ignore) {
        text.findAndReplace(UnicodeString(lineFeed), UnicodeString());
    }

    if (!collapse)
        return;
    if (tabIsWhite)
        text.findAndReplace(UnicodeString(tab), UnicodeString(space));
    // A run of spaces goes beside a line feed, except before a line feed that ends the text; else it is one space.
    // What lies between the runs that change is copied a stretch at a time, and a text in which every run is one
    // space that stays is left as it is: that is nearly every text.
    UnicodeString collapsed;
    bool changed = false;
    std::int32_t copied = 0; // where the text not yet in `collapsed` begins
    const std::int32_t length = text.length();
    for (std::int32_t i = 0; i < length;) {
        if (text.charAt(i) != space) {
            ++i;
            continue;
        }
        const std::int32_t runStart = i;
        while (i < length && text.charAt(i) == space)
            ++i;
        const bool afterLinefeed = runStart > 0 && text.charAt(runStart - 1) == lineFeed;
        const bool beforeInnerLinefeed = i < length - 1 && text.charAt(i) == lineFeed;
        const bool keepsOne = !afterLinefeed && !beforeInnerLinefeed;
        if (keepsOne && i - runStart == 1)
            continue;
        collapsed.append(text, copied, runStart - copied);
        if (keepsOne)
            collapsed.append(space);
        copied = i;
        changed = true;
    }
    if (!changed)
        return;
    collapsed.append(text, copied, length - copied);
    text = collapsed;
}

} // namespace GyrEngine
