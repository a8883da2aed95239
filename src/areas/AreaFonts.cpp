// The font size, family, font, script and language of an area. An area made while formatting answers through its
// generating object; a loaded area, an area that lost its object and the region area of a flow with its own line
// grid answer from the traits stored on the area. Text, inline and line areas override several of these.
#include "areas/Area.h"
#include "common/QmLang.h"
#include "common/ZuNames.h"
#include "common/ZuThreadOwned.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/QmText.h"

#include <optional>
#include <string>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The script a `script` trait names. Its keyword auto leaves the script to the text: the script is undetermined,
// not absent, so that the baseline of a line or block is found from its content (vertical CJK lines centre what they
// hold on their central baseline).
ZuScript scriptOf(const ZuValue& value)
{
    ZuName code = value.isName() ? value.getNameValue() : ZuName(value.toString());
    if (code == name::auto_)
        return ZuScript(ZuScript::Undetermined);
    return ZuScript(code.toString());
}

// The text of a language or country trait; the keyword none names none.
UnicodeString languagePart(const ZuValue& value)
{
    if (value.isName() && value.getNameValue() == name::none)
        return UnicodeString();
    return value.toString();
}

// The language that text of a script takes in a language: a language whose tag names another script than the
// text's gives way to the script's own language.
ZuLang scriptLangOf(const ZuLang& lang, ZuScript script)
{
    UnicodeString tag = lang.getISO3Language();
    UnicodeString country = lang.getCountry();
    if (!country.isEmpty())
        tag.append(u'-').append(country);
    if (ZuScript(ZuLang(tag)) == script)
        return lang;
    ZuLang scriptLanguage(script);
    return scriptLanguage.hasLanguage() ? scriptLanguage : lang;
}

} // namespace

ZuLength Area::getFontSize() const
{
    return getTrait(fp::font_size).getLengthValue();
}

UnicodeString Area::getFontFamily() const
{
    if (FObject* fo = getGeneratedByNode())
        return fo->getComputedProperty(fp::font_family, nullptr, fo, 0).toString();
    return getTrait(fp::font_family).toString();
}

ZuScript Area::getScript() const
{
    return scriptOf(getTrait(fp::script));
}

ZuLang Area::getLang() const
{
    const ZuValue languageTrait = getTrait(fp::language);
    const ZuValue countryTrait = getTrait(fp::country);
    // Making a language canonical costs more than the rest of the question, and the areas asked one after the
    // other nearly always share theirs. Traits that are names, as they nearly always are, are compared by name,
    // without making their texts.
    struct Last
    {
        UnicodeString language, country;
        ZuLang lang;
        std::optional<std::pair<ZuValue, ZuValue>> names;
    };
    thread_local ZuCommonNS::ZuThreadOwned<std::optional<Last>> t_last;
    std::optional<Last>& last = *t_last;
    const auto sameName = [](const ZuValue& a, const ZuValue& b) {
        return a.isName() && b.isName() && a.getUnit() == b.getUnit() && a.getNameValue() == b.getNameValue();
    };
    if (last && last->names && sameName(last->names->first, languageTrait) &&
        sameName(last->names->second, countryTrait))
        return last->lang;
    const UnicodeString language = languagePart(languageTrait);
    const UnicodeString country = languagePart(countryTrait);
    if (!last || last->language != language || last->country != country)
        last = Last{language, country, ZuLang(language, country), {}};
    if (languageTrait.isName() && countryTrait.isName())
        last->names = std::pair(languageTrait, countryTrait);
    else
        last->names.reset();
    return last->lang;
}

ZuLang Area::getExplicitLang() const
{
    FObject* fo = getGeneratedByNode();
    if (!fo)
        return ZuLang();
    return ZuLang(languagePart(fo->getExplicitProperty(fp::language)),
                  languagePart(fo->getExplicitProperty(fp::country)));
}

ZuLang Area::getScriptLang() const
{
    ZuLang lang = getLang();
    ZuScript script = getScript();
    if (script.isCJK() || !GyrText::QmText::isIndependentScript(script))
        return lang;
    // The answer depends on the language and the script alone, and is asked for area after area.
    struct Last
    {
        std::string locale;
        int script;
        ZuLang answer;
    };
    thread_local ZuCommonNS::ZuThreadOwned<std::optional<Last>> t_last;
    std::optional<Last>& last = *t_last;
    const char* locale = lang.getLocale().getName();
    if (last && last->script == script.getCode() && last->locale == locale)
        return last->answer;
    last = Last{locale, script.getCode(), scriptLangOf(lang, script)};
    return last->answer;
}

GyrFont::QmFont* Area::getFont(bool fromTraits) const
{
    FObject* fo = getGeneratedByNode();
    bool ownGrid = false;
    if (!isCSS() && getAreaName() == name::RegionRef) {
        // The region of a flow that starts a line grid of its own sets its text by its own traits.
        FObject* flow = getFOFlow();
        if (flow && flow->hasExplicitProperty(fp::line_grid)) {
            ZuName grid(flow->getComputedProperty(fp::line_grid));
            ownGrid = grid == name::new_ || grid == name::create;
        }
    }
    if (!ownGrid && !hasFlag(AreaFlag::Loaded) && fo && !fromTraits)
        return fo->getFont(ZuScript(-1), ZuCommonNS::QmLang(), 0xFFFF, GyrFont::QmFontManager::FallbackNone);

    QmSettings* settings = getSettings();
    GyrFont::QmFontManager* manager = settings ? settings->getFontManager() : nullptr;
    if (!manager)
        return nullptr;
    int weight = getTrait(fp::font_weight).getIntegerValue();
    return manager->selectFontEx(getTrait(fp::font_family).toString(), static_cast<int>(getWritingMode()), getScript(),
                                 getLang(), 0xFFFF, GyrFont::QmFontManager::FallbackNone, weight == 0 ? 400 : weight,
                                 ZuName(getTrait(fp::font_style)), getTrait(fp::font_stretch), name::none, false);
}

} // namespace GyrEngine
