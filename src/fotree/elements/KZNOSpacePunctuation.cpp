// The punctuation-spacing declarations: each registers its space, for its language, for every character it lists.
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/QmLang.h"
#include "common/ZuNames.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::QmLang;

namespace {

using Setter = void (AreaRoot::*)(const QmLang&, char16_t, const ZuValue&);

// The area root's table of each kind, by the name the kind answers.
struct Kind
{
    ZuName element;
    Setter setter;
};
const Kind s_kinds[] = {
    {name::space_start_punctuation, &AreaRoot::setSpaceStartPunctuation},
    {name::space_end_punctuation, &AreaRoot::setSpaceEndPunctuation},
    {name::space_between_punctuation_and_digit, &AreaRoot::setSpaceBetweenPunctuationAndDigit},
    {name::space_between_digit_and_punctuation, &AreaRoot::setSpaceBetweenDigitAndPunctuation},
};

} // namespace

void KZNOSpacePunctuationBase::startFormatting()
{
    for (const Kind& kind : s_kinds)
        if (kind.element == getFOName()) {
            startFormattingSub(kind.setter);
            return;
        }
}

void KZNOSpacePunctuationBase::startFormattingSub(Setter setter)
{
    AreaTree* tree = getAreaTree();
    auto* root = tree ? zu_cast<AreaRoot>(tree->getAreaRoot()) : nullptr;
    if (!root)
        return;
    const ZuValue language = getComputedProperty(fp::language);
    const UnicodeString languageText = language.isName()     ? language.getNameValue().toString()
                                       : language.isString() ? language.getStringValue()
                                                             : UnicodeString();
    const QmLang lang{ZuCommonNS::ZuLang(languageText)};
    const ZuValue characters = getComputedProperty(fp::code);
    const UnicodeString code = characters.isString() ? characters.getStringValue()
                               : characters.isNull() ? UnicodeString()
                                                     : characters.toString();
    const ZuValue space = getComputedProperty(fp::space);
    // A character beyond the basic plane registers its two surrogates, one at a time.
    for (std::int32_t i = 0; i < code.length(); ++i)
        (root->*setter)(lang, code.charAt(i), space);
}

} // namespace GyrEngine
