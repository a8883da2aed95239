// Formatter options of resources, network and run: user style sheets, the XML catalog, the colour profile, HTML
// input, the document kind of the automatic type, file access, network, embedded configuration, multimedia types,
// barcode identifiers and the barcode folder.
#include "common/ZuCommonErrorCode.h"
#include "common/ZuNames.h"
#include "common/ZuXmlCatalogs.h"
#include "common/ZuXmlUtil.h"
#include "settings/FormatterOptionKeys.h"

#include <algorithm>
#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {
// The warning a catalog that cannot be read is queued as.
constexpr std::uint32_t s_catalogUnreadable = 0x205;
} // namespace

// Any other kind leaves the earlier value in place, so an unknown name in the options is ignored
// without an error. The option reader in `resources` lower-cases its text first, so `XHTML`
// arrives here as `xhtml`.
void FormatterSettings::setAutoFormatterType(ZuName kind)
{
    if (kind == name::html || kind == name::xhtml)
        m_members.autoFormatterType = kind;
}

void FormatterSettings::setsRGB(const UnicodeString& text, const UnicodeString& baseUri)
{
    // An empty text cannot clear an earlier value, which is why the key's reset in `resources`
    // empties both fields itself.
    if (text.isEmpty())
        return;
    m_members.sRGBText = text;
    // The text is kept as written for saving, while the resolved URI depends on where the option
    // file lies.
    m_members.sRGBUri = ZuUri(ZuUri(baseUri), text);
}

void FormatterSettings::addUserStylesheet(const UnicodeString& path)
{
    auto& sheets = m_members.userStylesheets;
    // Removing the earlier entry first keeps each path once and gives the last mention its place:
    // a, b and then a again leaves b, a.
    sheets.erase(std::remove(sheets.begin(), sheets.end(), path), sheets.end());
    sheets.push_back(path);
}

void FormatterSettings::loadUserCSS(OptionElement& element)
{
    // Sheets are added to those already in the list. Children with another name and `css` elements
    // without a path are skipped.
    element.forEachChild([&](OptionElement& child) {
        if (child.getLocalName() != name::css)
            return;
        UnicodeString path = child.attribute(u"path");
        if (!path.isEmpty())
            addUserStylesheet(path);
    });
}

void FormatterSettings::loadXmlCatalog(const UnicodeString& text, const UnicodeString& baseUri)
{
    // The text is stored before anything can fail, so a catalog that does not load is still
    // written back by the `xml-catalog` key.
    m_members.xmlCatalogText = text;
    if (text.isEmpty())
        return;
    // A new object is made rather than loading into the old one, because copies of the group share
    // the old one through the pointer.
    m_members.xmlCatalogs = ZuCommonNS::ZuXmlUtil::createXmlCatalogs();
    try {
        m_members.xmlCatalogs->load(ZuUri(ZuUri(baseUri), text).toString());
    } catch (const ZuError& error) {
        // The engine then works without a catalog; the host learns why from the queue.
        ZuError queued(error);
        // A catalog that cannot be opened is a warning here: the options load on.
        if (queued.getCode() == ZuCommonNS::ZU_ERROR_CANNOT_OPEN)
            queued.setCode(s_catalogUnreadable);
        // Only a `ZuError` is caught and queued; the caller goes on and can find it through
        // `hasError` and `popError`.
        pushError(queued);
        m_members.xmlCatalogs = nullptr;
    }
}

namespace {

// `from` raises the lower bound: with u'1' a leading 0 is refused. Only ASCII digits pass, which
// the subtraction of u'0' in the callers relies on.
bool isDigit(UChar c, UChar from = u'0')
{
    return c >= from && c <= u'9';
}

// Reads decimal digits from `at` into one byte (larger values wrap, as the record holds a byte).
std::uint8_t readLength(const UnicodeString& text, int32_t& at)
{
    // `at` is left on the first character that is no digit. Without a digit the result is 0, so
    // callers check for one before they call.
    std::uint8_t value = 0;
    while (at < text.length() && isDigit(text[at]))
        value = static_cast<std::uint8_t>(value * 10 + (text[at++] - u'0'));
    return value;
}

} // namespace

// The identifier is checked first, then the format: a type letter, an optional minimum and an
// optional maximum after a dash. For example, `310*` with `n6-8` gives four digits 3, 1, 0, 0xFF,
// type 'N', minimum 6 and maximum 8.
std::optional<FormatterSettings::GS1ApplicationIdentifier>
FormatterSettings::parseGS1Definition(const UnicodeString& ai, const UnicodeString& format)
{
    GS1ApplicationIdentifier id;
    int32_t n = ai.length();
    // Two digits; or three and four digits that do not start with 0, whose last one may be a wildcard.
    bool validAI =
        (n == 2 && isDigit(ai[0]) && isDigit(ai[1])) ||
        (n == 3 && isDigit(ai[0], u'1') && isDigit(ai[1]) && (isDigit(ai[2]) || ai[2] == u'*')) ||
        (n == 4 && isDigit(ai[0], u'1') && isDigit(ai[1]) && isDigit(ai[2]) && (isDigit(ai[3]) || ai[3] == u'*'));
    if (!validAI)
        return std::nullopt;
    // Unused places in `digits` stay 0, which is also a real digit, so this count alone tells how
    // many places matter.
    id.digitCount = static_cast<std::uint8_t>(n);
    // 0xFF cannot clash with a digit value, as those run from 0 to 9.
    for (int32_t i = 0; i < n; ++i)
        id.digits[i] = ai[i] == u'*' ? 0xFF : static_cast<std::uint8_t>(ai[i] - u'0');

    // This must come before `format[0]` is read as the type letter.
    if (format.isEmpty())
        return std::nullopt;
    UChar type = format[0];
    if (type != u'N' && type != u'X' && type != u'n' && type != u'x')
        return std::nullopt;
    // Lower-case letters are folded to upper case, so the record holds only 'N' or 'X'.
    id.dataType = static_cast<char>(type == u'n' || type == u'x' ? type - (u'a' - u'A') : type);

    int32_t at = 1;
    // Without digits after the type letter the minimum is 1: `X` gives minimum 1 and no maximum,
    // `X-20` gives 1 to 20.
    id.minimumLength = at < format.length() && isDigit(format[at]) ? readLength(format, at) : 1;
    // Whatever follows the minimum must begin with a dash and a digit, so `N6x` and `N6-` are
    // refused. With nothing left, the maximum stays 0, meaning none.
    if (at < format.length()) {
        if (format[at] != u'-' || at + 1 >= format.length() || !isDigit(format[at + 1]))
            return std::nullopt;
        ++at;
        id.maximumLength = readLength(format, at);
        // The comparison belongs inside this branch: outside it, `N6` would fail, since its absent
        // maximum is stored as 0.
        if (id.minimumLength > id.maximumLength)
            return std::nullopt;
    }
    return id;
}

void FormatterSettings::addGS1Definition(const UnicodeString& ai, const UnicodeString& format)
{
    // The two lists can differ in length, as only valid definitions reach the second, so an index
    // into one does not fit the other.
    m_members.gs1Definitions.push_back({ai, format});
    if (auto id = parseGS1Definition(ai, format))
        m_members.gs1Identifiers.push_back(*id);
}

namespace formatterOptions {

namespace {

UnicodeString lowerCase(UnicodeString text)
{
    return text.toLower(icu::Locale::getRoot());
}

// A network integer: -1 means not set, and only values of 0 or more are written.
OptionKey<FormatterSettings> networkInteger(std::u16string_view name, std::int32_t M::*field)
{
    // The writer outlives this call inside the returned key, so it captures the member pointer by
    // value and takes the settings object as its argument.
    return Keys::integer(name, field, -1, Save::Always)
        .withWriter([field](const FormatterSettings& s) -> std::optional<UnicodeString> {
            std::int32_t value = s.members().*field;
            // 0 is a value of its own and is written; any negative number counts as not set.
            if (value < 0)
                return std::nullopt;
            return optionText::integer(value);
        });
}

} // namespace

// Each custom entry gives a reader, a writer and a reset, in that order. The three must agree on
// the same fields: a field that the reader sets and the reset forgets would survive `init`.
Topic resources()
{
    using S = FormatterSettings;
    Topic topic;
    topic.keys = {
        Keys::boolean(u"two-pass-formatting", &M::twoPassFormatting, false),
        Keys::text(u"css-media-type", &M::cssMediaType, u"print"),
        Keys::text(u"default-html-charset", &M::defaultHtmlCharset, u"UTF-8"),
        Keys::custom(
            u"auto-formatter-type",
            [](S& s, const OptionValue& v) { s.setAutoFormatterType(ZuName(lowerCase(v.text()))); },
            [](const S& s) -> std::optional<UnicodeString> { return s.getAutoFormatterType().toString(); },
            [](S& s) { s.members().autoFormatterType = name::html; }),
        Keys::custom(
            u"sRGB", [](S& s, const OptionValue& v) { s.setsRGB(v.text(), v.baseUri()); },
            [](const S& s) -> std::optional<UnicodeString> {
                if (s.getsRGBText().isEmpty())
                    return std::nullopt;
                return s.getsRGBText();
            },
            [](S& s) {
                // The text and the URI go together; otherwise `getsRGBUri` would still name a
                // profile that is no longer written.
                s.members().sRGBText.remove();
                s.members().sRGBUri = ZuUri();
            }),
        networkInteger(u"internet-connect-timeout", &M::internetConnectTimeout),
        networkInteger(u"internet-connect-retries", &M::internetConnectRetries),
        networkInteger(u"internet-connect-backoff", &M::internetConnectBackoff),
        Keys::boolean(u"ignore-certificate-error", &M::ignoreCertificateError, false, Save::WhenTrue),
        Keys::boolean(u"kzn-formatter-config", &M::kznFormatterConfig, true),
        Keys::custom(
            u"descendant-or-self-files",
            [](S& s, const OptionValue& v) {
                static const UnicodeString disableNetwork(u"disable-network");
                // The keyword is tested before the value is taken as a boolean, and in any letter
                // case.
                if (lowerCase(v.raw()) == disableNetwork)
                    s.members().descendantOrSelfFiles = S::FILE_ACCESS_BELOW_DOCUMENT_NO_NETWORK;
                else
                    s.members().descendantOrSelfFiles = v.isTrue() ? S::FILE_ACCESS_BELOW_DOCUMENT : S::FILE_ACCESS_ANY;
            },
            [](const S& s) -> std::optional<UnicodeString> {
                // The field is a plain integer, so it can hold a number outside the enumeration;
                // such a number yields no value to write.
                switch (s.members().descendantOrSelfFiles) {
                case S::FILE_ACCESS_ANY:
                    return optionText::boolean(false);
                case S::FILE_ACCESS_BELOW_DOCUMENT:
                    return optionText::boolean(true);
                case S::FILE_ACCESS_BELOW_DOCUMENT_NO_NETWORK:
                    return UnicodeString(u"disable-network");
                default:
                    return std::nullopt;
                }
            },
            [](S& s) { s.members().descendantOrSelfFiles = S::FILE_ACCESS_ANY; }),
        Keys::boolean(u"external-entity", &M::externalEntity, false),
        Keys::rawText(u"barcode-output-dir", &M::barcodeOutputDir, {}, Save::WhenSet),
        Keys::custom(
            u"xml-catalog", [](S& s, const OptionValue& v) { s.loadXmlCatalog(v.trimmed(), v.baseUri()); },
            [](const S& s) -> std::optional<UnicodeString> {
                if (s.members().xmlCatalogText.isEmpty())
                    return std::nullopt;
                return s.members().xmlCatalogText;
            },
            [](S& s) {
                // Setting the pointer to null drops only this group's reference; copies that share
                // the catalogs keep them.
                s.members().xmlCatalogText.remove();
                s.members().xmlCatalogs = nullptr;
            }),
    };

    topic.children = {
        {u"usercss", [](S& s, OptionElement& e) { s.loadUserCSS(e); },
         [](const S& s, OptionWriter& out) {
             // Without sheets no empty `usercss` element is written.
             if (s.getUserStylesheetsCount() == 0)
                 return;
             out.startChild(u"usercss");
             // The list order is kept in the output, so reading it back gives the same order.
             for (const UnicodeString& path : s.members().userStylesheets) {
                 out.startElement(u"css");
                 out.attribute(u"path", path);
                 out.endElement(u"css");
             }
             out.endElement(u"usercss");
         },
         [](S& s) { s.clearUserStylesheets(); }},
        {u"multimedia",
         [](S& s, OptionElement& e) {
             auto& types = s.members().multimedia;
             // The pairs hold pointers to the lists, so the loop fills the record itself. One
             // element may carry several of the three attributes.
             for (auto [attribute, list] : {std::pair{u"audio", &types.audio}, std::pair{u"video", &types.video},
                                            std::pair{u"flash", &types.flash}}) {
                 UnicodeString type = e.attribute(attribute);
                 // A type given again keeps its first position, unlike a user style sheet, which
                 // moves to the end.
                 if (!type.isEmpty() && std::find(list->begin(), list->end(), type) == list->end())
                     list->push_back(type);
             }
         },
         [](const S& s, OptionWriter& out) {
             const auto& types = s.members().multimedia;
             // Each type gets an element of its own, so one that was read with both `audio` and
             // `video` comes back as two, with the same lists after reloading.
             for (auto [attribute, list] : {std::pair{u"audio", &types.audio}, std::pair{u"video", &types.video},
                                            std::pair{u"flash", &types.flash}})
                 for (const UnicodeString& type : *list)
                     out.child(u"multimedia", {{attribute, type}});
         },
         [](S& s) { s.members().multimedia.clear(); }},
        {u"GS1-128", [](S& s, OptionElement& e) { s.addGS1Definition(e.attribute(u"AI"), e.attribute(u"format")); },
         [](const S& s, OptionWriter& out) {
             // Writing from the definitions rather than the parsed identifiers keeps the invalid
             // ones and the original spelling.
             for (const auto& definition : s.members().gs1Definitions)
                 out.child(u"GS1-128", {{u"AI", definition.ai}, {u"format", definition.format}});
         },
         [](S& s) {
             // Both lists must be emptied together, or identifiers would stay registered without a
             // definition that is written back.
             s.members().gs1Definitions.clear();
             s.members().gs1Identifiers.clear();
         }},
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
