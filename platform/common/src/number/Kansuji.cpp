/*
 * Writes a number, or the digit runs inside a text, in Japanese numerals. Both overloads turn the
 * style name into a form and the letter settings into one KansujiLetters, then hand unsigned ASCII
 * digits to numerals::writeKansuji. Signs and other text stay out of that call, because it indexes
 * its letter table by each character.
 */
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"
#include "number/Numerals.h"

#include <string>

namespace ZuCommonNS::ZuUtil {

namespace {

numerals::KansujiForm formOf(ZuName style)
{
    if (style == name::grouping)
        return numerals::KansujiForm::Grouping;
    if (style == name::readable)
        return numerals::KansujiForm::Readable;
    return numerals::KansujiForm::Simple;
}

numerals::KansujiLetters lettersOf(ZuName letters, const UnicodeString& groupingLetters, const UnicodeString& extra)
{
    numerals::KansujiLetters out;
    if (letters == name::latin)
        out.setDigits(u"０１２３４５６７８９");
    else if (!letters.isEmpty() && letters != name::kanji)
        out.setDigits(ZuNameTable::getSharedNameString(letters));
    // The units must be set before the loop below, which looks for the letters actually in use.
    // With the default units and 千 in extra, the readable form of 1000 is 一千 instead of 千.
    out.setUnits(groupingLetters);
    // The units before which a one is written even with the kanji digits.
    for (int place = 0; place < 3; ++place)
        out.writeOne[place] = extra.indexOf(UChar32(out.units[place])) >= 0;
    return out;
}

} // namespace

UnicodeString convertKansuji(std::int64_t value, ZuName style, ZuName letters, const UnicodeString& groupingLetters,
                             const UnicodeString& extra)
{
    std::string digits = std::to_string(value);
    UnicodeString sign;
    // The sign is cut from the text rather than by negating the value, so the smallest 64-bit
    // integer works too.
    if (digits[0] == '-') {
        digits.erase(0, 1);
        sign = u"-";
    }
    return sign + numerals::writeKansuji(digits, formOf(style), lettersOf(letters, groupingLetters, extra));
}

UnicodeString convertKansuji(const UnicodeString& text, ZuName style, ZuName letters,
                             const UnicodeString& groupingLetters, const UnicodeString& extra)
{
    const numerals::KansujiForm form = formOf(style);
    const numerals::KansujiLetters kanji = lettersOf(letters, groupingLetters, extra);
    UnicodeString out;
    const int32_t length = text.length();
    for (int32_t i = 0; i < length;) {
        char16_t c = text.charAt(i);
        if (c < u'0' || c > u'9') {
            out.append(c);
            ++i;
            continue;
        }
        int32_t end = i;
        // The run is collected as text because it may be longer than any integer type can hold.
        std::string digits;
        while (end < length && text.charAt(end) >= u'0' && text.charAt(end) <= u'9')
            digits += char(text.charAt(end++));
        // The decimals of "3.14" are read digit by digit, never as a number of their own.
        bool fraction =
            i >= 2 && text.charAt(i - 1) == u'.' && text.charAt(i - 2) >= u'0' && text.charAt(i - 2) <= u'9';
        out.append(numerals::writeKansuji(digits, fraction ? numerals::KansujiForm::Simple : form, kanji));
        i = end;
    }
    return out;
}

} // namespace ZuCommonNS::ZuUtil
