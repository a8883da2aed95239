// Font-face and script-font declarations: fonts registered with the formatter's font manager.
#include "fotree/elements/FontFaceImpl.h"

#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "common/ZuScript.h"
#include "common/ZuTokenizer.h"
#include "common/ZuUri.h"
#include "common/ZuXmlCatalogs.h"
#include "engine/Errors.h"
#include "engine/Formatter.h"
#include "font/FontTypes.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace GyrEngine {

using namespace ZuCommonNS;
using ZuFontService_NS::FS_FontFileType;

namespace {

constexpr int s_normalWeight = 400;
constexpr int s_boldWeight = 700;

// The font file types of the format hints.
struct FontFormat
{
    ZuName name;
    FS_FontFileType type;
};
constexpr std::array<FontFormat, 5> s_formats{{
    {name::woff, ZuFontService_NS::FS_FontFileWoff},
    {name::truetype, ZuFontService_NS::FS_FontFileTrueType},
    {name::opentype, ZuFontService_NS::FS_FontFileOpenType},
    {name::collection, ZuFontService_NS::FS_FontFileCollection},
    {name::woff2, ZuFontService_NS::FS_FontFileWoff2},
}};

// A function call as the tokenizer reads it ("local(Arial)"): its lower-cased name and its argument, unquoted.
std::optional<std::pair<UnicodeString, UnicodeString>> functionCall(const ZuValue& token)
{
    if (!token.isString() || token.getUnit() == ZuUnitType::uri)
        return std::nullopt;
    const UnicodeString text = token.getStringValue();
    const int32_t open = text.indexOf(u'(');
    if (open <= 0 || !text.endsWith(UnicodeString(u')')))
        return std::nullopt;
    UnicodeString function(text, 0, open);
    UnicodeString argument(text, open + 1, text.length() - open - 2);
    argument.trim();
    if (argument.length() >= 2 && (argument.charAt(0) == u'"' || argument.charAt(0) == u'\'') &&
        argument.charAt(argument.length() - 1) == argument.charAt(0))
        argument = UnicodeString(argument, 1, argument.length() - 2);
    return std::make_pair(function.trim().toLower(), argument);
}

// The source as a URI: resolved against the declaration's base (none given: no base), then through the catalog.
ZuUri resolveSource(const FObject& declaration, const UnicodeString& source, bool withBase)
{
    const QmSettings* settings = declaration.getSettings();
    const ZuUriCatalog* catalog = settings ? settings->getXmlCatalog() : nullptr;
    if (!withBase)
        return ZuUri(source, ZuUriKind::Reference, catalog);
    return ZuUri(ZuUri(declaration.getBaseUri(), ZuUriKind::Reference), source, catalog);
}

class FontFaceDeclaration
{
public:
    FontFaceDeclaration(FObject& declaration, Formatter& formatter, GyrFont::QmFontManager* fonts)
        : m_declaration(declaration), m_formatter(formatter), m_fonts(fonts)
    {
    }

    void run();

private:
    // Each of these answers true when the font registered and the declaration is done.
    bool tryItem(const UnicodeString& item);
    bool tryLocal(const UnicodeString& name);
    bool tryFile(const UnicodeString& source, FS_FontFileType type, bool withBase);
    void reportRefused(const UnicodeString& source) const
    {
        m_declaration.issueError(QmEngineErrorCode::CannotAccessFile, source);
    }

    FObject& m_declaration;
    Formatter& m_formatter;
    GyrFont::QmFontManager* m_fonts;
    UnicodeString m_family;
    int m_style = 0;
    int m_weight = s_normalWeight;
    // The first installed name that did not register, tried as a file at the end.
    UnicodeString m_fallback;
};

void FontFaceDeclaration::run()
{
    if (m_declaration.hasExplicitProperty(fp::font_family))
        m_family = m_declaration.getComputedProperty(fp::font_family).toString();
    if (m_family.isEmpty()) {
        m_declaration.issueError(QmEngineErrorCode::MissingRequiredProperty, u"font-family",
                                 m_declaration.getNodeName());
        return;
    }
    if (m_declaration.hasExplicitProperty(fp::font_style))
        m_style = GyrFont::QmFontManager::name2style(m_declaration.getComputedProperty(fp::font_style).getNameValue());
    if (m_declaration.hasExplicitProperty(fp::font_weight)) {
        // An @font-face rule's holder is never refined, so its weight may still be the keyword that the evaluator
        // would have made 700 of (normal is the 400 it starts with).
        const ZuValue weight = m_declaration.getComputedProperty(fp::font_weight);
        if (weight.isNumber())
            m_weight = weight.getIntegerValue();
        else if (weight.getNameValue() == name::bold)
            m_weight = s_boldWeight;
    }
    const ZuValue source = m_declaration.getRequiredProperty(fp::src);
    if (source.isEmpty())
        return;
    const UnicodeString text = source.isString() ? source.getStringValue() : source.toString();
    // A source list stays the text it was written as: the property check gives it the unit of a URI, but its
    // commas and its local() and format() calls tell it from the address a single url() evaluates to.
    const bool list =
        source.getUnit() == ZuUnitType::none || source.isList() || text.indexOf(u',') >= 0 || text.indexOf(u'(') >= 0;
    if (!list) {
        // A single url(): a CSS sheet that checked it has resolved it already, to an absolute address; one it
        // passed on as written is still relative to the sheet.
        const bool resolved = m_declaration.isCSS() && source.getUnit() == ZuUnitType::uri &&
                              ZuUri(text, ZuUriKind::Reference).isAbsolute();
        tryFile(text, ZuFontService_NS::FS_FontFileUnknown, !resolved);
        return;
    }
    ZuTokenizer items(text);
    while (items.hasMoreTokens()) {
        const UnicodeString item = items.nextSeparatedValue(u',', true);
        if (!item.isEmpty() && tryItem(item))
            return;
    }
    // The installed name that did not register is tried as a file, which passes the file-access check like any
    // other.
    if (!m_fallback.isEmpty())
        tryFile(m_fallback, ZuFontService_NS::FS_FontFileUnknown, true);
}

bool FontFaceDeclaration::tryItem(const UnicodeString& item)
{
    ZuTokenizer tokens(item);
    const ZuValue source = tokens.nextTokenValueFunc(true);
    FS_FontFileType type = ZuFontService_NS::FS_FontFileUnknown;
    if (tokens.hasMoreTokens()) {
        const ZuValue hint = tokens.nextTokenValueFunc(false);
        if (auto call = functionCall(hint)) {
            UnicodeString format = call->second;
            format.toLower();
            const ZuName formatName = ZuName::find(format);
            auto known = std::find_if(s_formats.begin(), s_formats.end(),
                                      [&](const FontFormat& f) { return !format.isEmpty() && f.name == formatName; });
            if (known == s_formats.end()) {
                m_declaration.issueError(QmEngineErrorCode::UnsupportedFunctionArgument, u"format", call->second);
                return false;
            }
            type = known->type;
        }
    }
    if (auto call = functionCall(source); call && call->first == u"local")
        return tryLocal(call->second);
    const UnicodeString reference = source.isString() ? source.getStringValue() : source.toString();
    return !reference.isEmpty() && tryFile(reference, type, true);
}

bool FontFaceDeclaration::tryLocal(const UnicodeString& name)
{
    UnicodeString reported;
    if (m_fonts && m_fonts->checkFontExists(name, &reported)) {
        GyrFont::QmFont* font = m_fonts->createFont(name, m_weight, m_style, 0, ZuValue(ZuName(name::normal)), true);
        if (!font && !reported.isEmpty())
            font = m_fonts->createFont(reported, m_weight, m_style, 0, ZuValue(ZuName(name::normal)), true);
        if (font && m_fonts->appendLocalFont(font, m_family, m_weight, m_style) >= 0)
            return true;
    }
    if (m_fallback.isEmpty())
        m_fallback = name;
    return false;
}

bool FontFaceDeclaration::tryFile(const UnicodeString& source, FS_FontFileType type, bool withBase)
{
    const ZuUri uri = resolveSource(m_declaration, source, withBase);
    if (!m_formatter.checkDescendantOrSelf(uri, false, uri)) {
        reportRefused(source);
        return false;
    }
    return m_formatter.appendFont(m_family, uri.toString(), m_weight, m_style, type, false) >= 0;
}

} // namespace

void FontFaceImpl::startFormatting(FObject* declaration)
{
    Formatter* formatter = declaration ? declaration->getFormatter() : nullptr;
    if (!formatter)
        return;
    const QmSettings* settings = formatter->getEffectiveSettings();
    FontFaceDeclaration(*declaration, *formatter, settings ? settings->getFontManager() : nullptr).run();
}

void ScriptFontImpl::startFormatting(FObject* declaration)
{
    Formatter* formatter = declaration ? declaration->getFormatter() : nullptr;
    if (!formatter)
        return;
    const UnicodeString scriptText = declaration->getComputedProperty(fp::script).toString();
    const ZuScript script(scriptText);
    if (!script.isValid()) {
        declaration->issueError(QmEngineErrorCode::InvalidPropertyValue, u"script", scriptText);
        return;
    }
    if (script.getCode() == USCRIPT_KATAKANA_OR_HIRAGANA)
        if (AreaTree* tree = declaration->getAreaTree())
            if (auto* root = zu_cast<AreaRoot>(tree->getAreaRoot()))
                root->setHasKanaScriptFonts(true);
    const QmSettings* settings = formatter->getEffectiveSettings();
    GyrFont::QmFontManager* fonts = settings ? settings->getFontManager() : nullptr;
    if (!fonts)
        return;
    static constexpr std::array<std::pair<FPName, ZuNameEnum>, 6> s_generics{{
        {fp::serif, name::serif},
        {fp::sans_serif, name::sans_serif},
        {fp::monospace, name::monospace},
        {fp::cursive, name::cursive},
        {fp::fantasy, name::fantasy},
        {fp::fallback, name::fallback},
    }};
    for (const auto& [property, generic] : s_generics) {
        UnicodeString family = declaration->getComputedProperty(property).toString();
        family.trim();
        if (!family.isEmpty())
            fonts->setGenericFontFamilyEx(ZuName(generic), family, script, icu::Locale::getRoot(), true);
    }
}

} // namespace GyrEngine
