// Initial letters: reading the initial-letters values of an object, and whether it carries initial letters.
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"
#include "fotree/InitialLetters.h"
#include "fotree/elements/FOBlock.h"
#include "properties/FPNames.h"

#include <cmath>
#include <memory>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;
using ZuCommonNS::ZuValue;

namespace {

// Turns the initial-letters properties of an object into a record that the object keeps.
// getInitialLetters drives it: parse reads size, sink and extra lines, then readLeadingPunctuation
// clears the punctuation fields and fills them from three properties in turn. The three readers
// share those fields and detect a repeated item by finding its field or flag already set, so
// clearing has to come first. The layout calls readLeadingPunctuation again with reread set. A
// float that was not given is NaN, which fails ordered comparisons, so its absence is tested with
// std::isnan.
constexpr float unset = std::numeric_limits<float>::quiet_NaN();

bool isAmount(const ZuValue& value)
{
    return value.isNumber();
}

bool isWhole(float n)
{
    return std::trunc(n) == n;
}

// The tokens of a value as written: one value, or the items of a list.
struct Tokens
{
    // With functionsWhole the tokenizer reads through nextTokenValueFunc, which the punctuation
    // list needs for colours such as "rgb(...)".
    explicit Tokens(const ZuValue& value, bool functionsWhole = false)
        : tokens(value.toString()), functionsWhole(functionsWhole)
    {
    }
    // False at the end.
    bool next(ZuValue& token)
    {
        // The token is overwritten before the end is tested, so its content does not count once
        // next has returned false.
        token = functionsWhole ? tokens.nextTokenValueFunc() : tokens.nextTokenValueSigned();
        return tokens.getLastToken() != ZuTokenizer::tokenEnd;
    }
    // Open to callers because a colour is parsed from the text of the last token, not from its
    // value.
    ZuTokenizer tokens;
    bool functionsWhole;
};

// A string is not single: it may hold several items, so it goes through Tokens like a list.
bool isSingle(const ZuValue& value)
{
    return !value.isList() && !value.isString();
}

} // namespace

void FObject::InitialLetters::clearInitialLettersLeadingPunctuation()
{
    leadingPunctColor = ZuColor();
    leadingPunctSize = unset;
    leadingPunctPosition = unset;
    leadingPunctShift = unset;
    leadingPunctFlags = 0;
}

bool FObject::InitialLetters::isInitialLettersLeadingPunctuation() const
{
    // A size of 0 counts as given, so "hide" alone makes this true.
    return leadingPunctFlags != 0 || !std::isnan(leadingPunctShift) || !std::isnan(leadingPunctSize) ||
           !std::isnan(leadingPunctPosition) || !leadingPunctColor.isInvalid();
}

// Plain numbers fill size, sink and extra lines in that order: "3 2 1" gives size 3, sink 2 and
// one extra line. With strict, a bad sink or a negative extra count fails; without it they are
// mended below. On false the fields may be partly set, so the record should be dropped, as
// getInitialLetters does.
bool FObject::InitialLetters::parse(const ZuValue& value, bool strict)
{
    if (value.isEmpty() || value.getNameValue() == name::normal)
        return strict;

    size = unset;
    sink = unset;
    extraLines = Unset;
    bool raise = false;
    Tokens tokens(value);
    for (ZuValue token; tokens.next(token);) {
        if (token.isName()) {
            if (token.getNameValue() == name::raise)
                raise = true;
            else if (token.getNameValue() == name::adjacent)
                extraLines = AllLines;
            continue; // drop is the default; nothing else counts
        }
        if (!isAmount(token))
            continue;
        const float number = float(token.getRealValue());
        if (!token.isPlainNumber()) {
            // An amount with a unit can be nothing but the size, and the first size wins: in "3
            // 36pt" the length is ignored.
            if (std::isnan(size)) {
                size = number;
                sizeUnit = token.getUnit();
            }
        } else if (std::isnan(size)) {
            size = number;
            sizeUnit = ZuUnitType::number;
        } else if (std::isnan(sink)) {
            if (strict && (number < 1.0f || !isWhole(number)))
                return false;
            sink = number;
        } else if (extraLines == Unset) {
            if (strict && number < 0.0f)
                return false;
            extraLines = token.getIntegerValue();
        }
    }

    if (std::isnan(size))
        return false;
    if (extraLines < 0)
        extraLines = 0;
    // A sink below one line is treated as not given: without strict, "3 0.5" ends with sink 3,
    // taken from the size. An unset sink passes through, since NaN < 1 is false.
    if (sink < 1.0f)
        sink = unset;
    if (isSizeInLines()) {
        if (size < 1.0f)
            return false;
        // A given sink wins over raise and loses its fraction; otherwise raise sinks one line, and
        // a plain size sinks its whole lines, so 3.5 gives 3.
        sink = !std::isnan(sink) ? std::trunc(sink) : raise ? 1.0f : std::trunc(size);
        return true;
    }
    if (size <= 0.0f)
        return false;
    // Without raise the sink of letters sized by length follows from their layout.
    if (raise && std::isnan(sink))
        sink = 1.0f;
    return true;
}

bool FObject::InitialLetters::getInitialLettersLeadingPunct(const ZuValue& value)
{
    if (value.isEmpty())
        return true;
    if (isSingle(value)) {
        if (value.isColor()) {
            leadingPunctColor = value.getColorValue();
            return true;
        }
        if (isAmount(value)) {
            leadingPunctSize = float(value.getRealValue());
            return true;
        }
        switch (value.getNameValue()) {
        case name::italic:
            leadingPunctFlags |= Italic;
            return true;
        case name::normal:
            return true;
        case name::hide:
            // Hiding is stored as size 0 instead of a flag; recalcLeadingPunctFontSize keeps that
            // 0 and does not replace it with the letters' font size.
            leadingPunctSize = 0.0f;
            return true;
        default:
            return false;
        }
    }
    Tokens tokens(value, true);
    for (ZuValue token; tokens.next(token);) {
        if (isAmount(token)) {
            // Each kind of item may come once, in any order; a second size, italic or colour makes
            // the value invalid.
            if (!std::isnan(leadingPunctSize))
                return false;
            leadingPunctSize = float(token.getRealValue());
        } else if (token.getNameValue() == name::italic) {
            if (leadingPunctFlags & Italic)
                return false;
            leadingPunctFlags |= Italic;
        } else {
            // A colour token, or a colour by name or function ("red", "rgb(...)").
            const ZuValue color =
                token.isColor() ? token : ZuParser::parseColor(tokens.tokens.getLastTokenText(), false);
            if (!color.isColor() || !leadingPunctColor.isInvalid())
                return false;
            leadingPunctColor = color.getColorValue();
        }
    }
    return true;
}

bool FObject::InitialLetters::getInitialLettersLeadingPunctPosition(const ZuValue& value)
{
    if (value.isEmpty())
        return true;
    if (value.isName()) {
        switch (value.getNameValue()) {
        case name::hang:
            leadingPunctFlags |= Hang;
            return true;
        case name::intrude:
            leadingPunctFlags |= Intrude;
            return true;
        case name::normal:
            return true;
        default:
            return false;
        }
    }
    // A lone length also comes here: "2pt" is read but refused by the last test, while "hang 2pt"
    // passes.
    Tokens tokens(value);
    for (ZuValue token; tokens.next(token);) {
        if (isAmount(token)) {
            if (!std::isnan(leadingPunctPosition))
                return false;
            leadingPunctPosition = float(token.getRealValue());
        } else if (token.getNameValue() == name::hang || token.getNameValue() == name::intrude) {
            // Testing both bits refuses "hang intrude" as well as a repeated keyword.
            if (leadingPunctFlags & (Hang | Intrude))
                return false;
            leadingPunctFlags |= token.getNameValue() == name::hang ? Hang : Intrude;
        } else {
            return false;
        }
    }
    // A length says how far the punctuation hangs or intrudes, so it needs one of the two.
    return std::isnan(leadingPunctPosition) || (leadingPunctFlags & (Hang | Intrude)) != 0;
}

namespace {

std::uint32_t shiftFlagOf(ZuName keyword)
{
    using L = FObject::InitialLetters;
    switch (keyword) {
    case name::baseline:
        return L::ShiftBaseline;
    case name::before:
        return L::ShiftBefore;
    case name::middle:
        return L::ShiftMiddle;
    case name::after:
        return L::ShiftAfter;
    default:
        // Zero means that the name is no shift keyword; "normal" gives it too, and the caller
        // tells the two apart.
        return 0;
    }
}

} // namespace

bool FObject::InitialLetters::getInitialLettersLeadingPunctShift(const ZuValue& value)
{
    if (value.isEmpty())
        return true;
    // Unlike the position, a shift amount is complete without a keyword.
    if (isSingle(value) && isAmount(value)) {
        leadingPunctShift = float(value.getRealValue());
        return true;
    }
    if (value.isName()) {
        const std::uint32_t flag = shiftFlagOf(value.getNameValue());
        leadingPunctFlags |= flag;
        return flag != 0 || value.getNameValue() == name::normal;
    }
    Tokens tokens(value);
    for (ZuValue token; tokens.next(token);) {
        if (isAmount(token)) {
            if (!std::isnan(leadingPunctShift))
                return false;
            leadingPunctShift = float(token.getRealValue());
            continue;
        }
        const std::uint32_t flag = shiftFlagOf(token.getNameValue());
        // One shift keyword at most, with or without an amount: "middle 2pt" passes, "before
        // after" fails. "normal" is accepted alone but not inside a list.
        if (flag == 0 || (leadingPunctFlags & ShiftKeywords))
            return false;
        leadingPunctFlags |= flag;
    }
    return true;
}

bool FObject::InitialLetters::readLeadingPunctuation(FObject& fo, bool reread)
{
    if (reread)
        fo.refine();
    // This wipes leadingPunctSize too, which is why recalcLeadingPunctFontSize saves a given size
    // and puts it back after rereading.
    clearInitialLettersLeadingPunctuation();
    if (!getInitialLettersLeadingPunct(fo.getComputedProperty(fp::initial_letters_leading_punctuation)))
        return false;
    // The shift is not read when the position is invalid. What was read up to then stays in the
    // record.
    const bool valid =
        getInitialLettersLeadingPunctPosition(
            fo.getComputedProperty(fp::initial_letters_leading_punctuation_position)) &&
        getInitialLettersLeadingPunctShift(fo.getComputedProperty(fp::initial_letters_leading_punctuation_shift));
    // Punctuation placed by the letters is not hung or trimmed again by the line that holds them.
    if (reread && (leadingPunctFlags & (Hang | Intrude))) {
        // Done on the reread alone, so the first evaluation leaves the object's properties as they
        // are.
        fo.setResultProperty(fp::hanging_punctuation, ZuValue(ZuName(name::none)));
        fo.setResultProperty(fp::punctuation_trim, ZuValue(ZuName(name::none)));
    }
    return valid;
}

// The answer is kept: it is asked of every block before it is formatted.
const FObject::InitialLetters* FObject::getInitialLetters() const
{
    // The method is const for its callers but fills the kept state on first use.
    auto& state = const_cast<FObject*>(this)->m_initialLetters;
    if (state && !state->evaluateAgain)
        return state->hasLetters ? state->record : nullptr;
    if (!state)
        state = std::make_unique<InitialLettersState>();
    // Cleared before the early returns, so the answer "no letters" is kept as well.
    state->evaluateAgain = false;
    state->hasLetters = false;
    const ZuValue value = getComputedProperty(fp::initial_letters);
    if (value.isEmpty() || value.getNameValue() == name::normal)
        return nullptr;
    auto record = std::make_unique<InitialLetters>();
    if (!record->parse(value, false))
        return nullptr;
    // The result is ignored on purpose of the flow: invalid punctuation does not cost the block
    // its initial letters.
    record->readLeadingPunctuation(*const_cast<FObject*>(this), false);
    // The state owns the record through a plain pointer, so the old one is deleted before being
    // replaced. A pointer returned earlier must not be used after a new evaluation.
    destroyInitialLetters(state->record);
    state->record = record.release();
    state->hasLetters = true;
    return state->record;
}

void FObject::destroyInitialLetters(InitialLetters* record)
{
    delete record;
}

void FObject::setChangeInitialLetterTextIndent()
{
    // On an object that is not an FOBlock the cast gives null and nothing happens.
    if (auto* block = zu_cast<FOBlock>(this))
        block->setInitialLetterIndentChanged(true);
}

} // namespace GyrEngine
