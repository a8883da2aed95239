// Style-sheet associations of a document: reading them, finding their type, choosing among them and attaching
// the chosen CSS sheets; and the formatter's question which sheet a document prefers.
#include "css/StyleSheetPI.h"

#include "common/ZuElement.h"
#include "common/ZuFileGate.h"
#include "common/ZuMemStream.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlUtil.h"
#include "css/CSSStyleSheet.h"
#include "css/MediaList.h"
#include "css/XcssElement.h"
#include "engine/Formatter.h"

#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuUri;
using ZuCommonNS::ZuXmlParser;

namespace {

// The type id of XhtmlElement, the element class of XHTML and HTML documents, whose link records carry the
// element for the view-mode choice.
constexpr std::uint32_t s_xhtmlElementType = 0x5125B260;

// Lower-cases by the root locale, so that types, media and charsets compare alike whatever
// language the user runs.
UnicodeString lower(const UnicodeString& text)
{
    UnicodeString result(text);
    return result.toLower(icu::Locale::getRoot());
}

const ZuName& cssType()
{
    return name::text_css;
}

// The element a link record stands for, when it is an element of an HTML document.
const ZuCommonNS::ZuElement* xhtmlElementOf(const StyleSheetPI& record)
{
    // The field holds a formatter in records that getAllStyleSheetPI reads with one, and those
    // give null here. sortStyleSheetPIs therefore lets them through without the view-mode test.
    if (!record.styleSheet || !record.styleSheet->isA(s_xhtmlElementType))
        return nullptr;
    return ZuCommonNS::zu_cast<const ZuCommonNS::ZuElement>(record.styleSheet.get());
}

// A bogus string stands for an absent title: two absent titles are equal, but an absent and an
// empty one are not.
bool sameTitle(const UnicodeString& a, const UnicodeString& b)
{
    return a.isBogus() ? b.isBogus() : !b.isBogus() && a == b;
}

// Splits at spaces; runs of them yield no empty words, so `a  b ` gives a and b.
std::vector<UnicodeString> words(const UnicodeString& text)
{
    std::vector<UnicodeString> out;
    std::int32_t start = 0;
    while (start < text.length()) {
        std::int32_t end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.length();
        if (end > start)
            out.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return out;
}

void rewind(std::istream& in)
{
    // The state is cleared first because seekg() does nothing on a stream whose fail bit is set,
    // as it can be after reading past the end.
    in.clear();
    in.seekg(0);
}

// Sets the parser on the document as the scan for associations reads it, standing before the first event; false
// (the stream rewound) when the document cannot be parsed.
bool startScan(ZuXmlParser& parser, std::istream& in, const ZuUri::ContentInfo* info, const UnicodeString& extension,
               const UnicodeString& base)
{
    for (int feature :
         {ZuXmlParser::FEATURE_NAMESPACES, ZuXmlParser::FEATURE_ENTITIES, ZuXmlParser::FEATURE_IGNORE_WHITESPACE,
          ZuXmlParser::FEATURE_PROCESSING_INSTRUCTIONS, ZuXmlParser::FEATURE_SNIFF_KIND})
        parser.setFeature(feature);
    parser.setContentInfo(info, extension);
    try {
        parser.parse(in, base);
    } catch (const ZuCommonNS::ZuError&) {
        rewind(in);
        return false;
    }
    return true;
}

} // namespace

void StyleSheetPI::init()
{
    sortParam = nullptr;
    alternate = false;
    isStyleSheetLink = false;
    isStyleSheetStyle = false;
    lineNumberOffset = -1;
}

void StyleSheetPI::setType(const UnicodeString& value)
{
    type = ZuName(lower(value));
}

void StyleSheetPI::setMedia(const UnicodeString& value)
{
    media = lower(value);
}

void StyleSheetPI::setCharset(const UnicodeString& value)
{
    charset = lower(value);
}

void StyleSheetPI::setAlternate(const UnicodeString& value)
{
    alternate = lower(value) == u"yes";
}

// The records share a plain pointer to the parameter object, so it must outlive their use of it;
// sortStyleSheetPIs, which passes a local, resets the pointer before it returns.
void StyleSheetPI::setSortParamAll(SortParam* param, List* list)
{
    for (const ZuPtr<StyleSheetPI>& record : *list)
        record->setSortParam(param);
}

bool StyleSheetPI::isCSS() const
{
    return isStyleSheetLink || isStyleSheetStyle || type == cssType();
}

// True when this record ranks below the other. The tests run from the strongest to the weakest and
// the first that applies decides: kind of sheet, requested title, alternate flag, presence of a
// title, medium, and finally the order in the document.
bool StyleSheetPI::less(const StyleSheetPI* other) const
{
    const SortParam::ValidStyleSheetType valid = sortParam ? sortParam->validType : SortParam::ANY;
    if (isCSS() != other->isCSS()) {
        if (valid == SortParam::CSS_ONLY)
            return !isCSS();
        if (valid == SortParam::NOT_CSS)
            return isCSS();
    }
    if (sortParam && !sortParam->title.isEmpty() && title == sortParam->title && other->title != title)
        return false;
    if (alternate != other->alternate)
        return alternate;
    if (title.isEmpty() != other->title.isEmpty())
        return !title.isEmpty();
    if (isCSS()) {
        // The formatter decides which media are enabled. The record holds either the formatter
        // itself or an element that knows it; otherwise the pointer stays null.
        Formatter* formatter = nullptr;
        if (styleSheet && styleSheet->isA(Formatter::s_typeID))
            formatter = static_cast<Formatter*>(styleSheet.get());
        else if (auto* element = ZuCommonNS::zu_cast<XcssElement>(styleSheet.get()))
            formatter = element->getFormatter();
        const bool mine = MediaList::isMediumEnabled(formatter, ZuName(media));
        const bool theirs = MediaList::isMediumEnabled(formatter, ZuName(other->media));
        if (mine != theirs)
            return theirs;
    }
    // For CSS the later sheet ranks higher, otherwise the earlier one: of orders 0 and 3, the
    // record with 0 is the lesser under CSS_ONLY and the one with 3 under the other types.
    return valid == SortParam::CSS_ONLY ? order < other->order : order > other->order;
}

bool StyleSheetPI::checkCSS(const ZuUri& uri)
{
    if (lower(uri.getExtension()) == u"css")
        return true;
    return CSSStyleSheet::checkCSSStyleSheet(uri.toString());
}

// `rootFound` is set when the document has a root element of any name, which tells the caller that
// it is XML even if it is no XSLT. It stays false when access is refused or reading fails.
bool StyleSheetPI::checkXSL(const ZuUri& uri, bool* rootFound)
{
    if (rootFound)
        *rootFound = false;
    // Must precede getRootName(), which reads the document.
    if (ZuCommonNS::ZuFileGate::check(uri) != ZuCommonNS::ZuAccessVerdict::Allowed)
        return false;
    try {
        const auto root = ZuCommonNS::ZuXmlUtil::getRootName(uri.toString());
        if (rootFound)
            *rootFound = root.namespaceUri != ZuName() || root.localName != ZuName();
        return root.namespaceUri == name::ns_xslt;
    } catch (const ZuCommonNS::ZuError&) {
        return false;
    }
}

// These are the names setSheetAttribute handles, and the two lists must agree. The alternate flag
// is not among them because an instruction gives it as `alternate` and a link through rel.
bool StyleSheetPI::isSheetAttribute(ZuName attribute)
{
    return attribute == name::href || attribute == name::type || attribute == name::title || attribute == name::media ||
           attribute == name::charset;
}

void StyleSheetPI::setSheetAttribute(ZuName attribute, const UnicodeString& value)
{
    switch (attribute) {
    case name::href:
        setHref(value);
        break;
    case name::type:
        setType(value);
        break;
    case name::title:
        setTitle(value);
        break;
    case name::media:
        setMedia(value);
        break;
    case name::charset:
        setCharset(value);
        break;
    default:
        break;
    }
}

// Reads the pseudo-attributes of an instruction, as in `href="a.css" type="text/css"`. Names it
// does not know are passed over, and without an href the result is null.
ZuPtr<StyleSheetPI> StyleSheetPI::parseStyleSheetPI(const UnicodeString& data)
{
    if (data.isEmpty())
        return nullptr;
    auto record = makeZu<StyleSheetPI>();
    ZuCommonNS::ZuTokenizer tokenizer(data, ZuCommonNS::ZuTokenizer::css);
    for (int code = tokenizer.nextToken(); code != ZuCommonNS::ZuTokenizer::tokenEnd; code = tokenizer.nextToken()) {
        if (code != ZuCommonNS::ZuTokenizer::tokenName)
            continue;
        const ZuName pseudoAttribute(tokenizer.getLastTokenText());
        // Consumes the two tokens after a name and returns the second as text, empty when it has
        // no value. It may run once per name, as a second call would swallow the following
        // pseudo-attribute.
        auto value = [&tokenizer] {
            tokenizer.nextToken(); // the equals sign
            tokenizer.nextToken();
            const ZuCommonNS::ZuValue& read = tokenizer.getLastTokenValue();
            return read.isNull() ? UnicodeString() : read.toString();
        };
        if (pseudoAttribute == name::alternate)
            record->setAlternate(value());
        else if (isSheetAttribute(pseudoAttribute))
            record->setSheetAttribute(pseudoAttribute, value());
    }
    return record->href.isEmpty() ? nullptr : record;
}

// Returns the next association before the root element, skipping instructions without an href.
// Null means the root's start, the end of the document or a parse error alike. The root's start
// event is consumed by then, so a later scan for links goes on inside the root.
ZuPtr<StyleSheetPI> StyleSheetPI::getNextStyleSheetPI(ZuXmlParser* parser)
{
    try {
        for (;;) {
            const int event = parser->next();
            if (event == ZuXmlParser::EVENT_END_DOCUMENT || event == ZuXmlParser::EVENT_START_ELEMENT)
                return nullptr;
            if (event == ZuXmlParser::EVENT_PROCESSING_INSTRUCTION && parser->getTarget() == u"xml-stylesheet")
                if (ZuPtr<StyleSheetPI> record = parseStyleSheetPI(parser->getText()))
                    return record;
        }
    } catch (const ZuCommonNS::ZuError&) {
        return nullptr;
    }
}

// Goes on from wherever the parser stands to the end of the head. A link counts when it has an
// href and its rel is exactly `stylesheet` or `alternate stylesheet`.
ZuPtr<StyleSheetPI> StyleSheetPI::getNextStyleSheetLink(ZuXmlParser* parser)
{
    static const ZuName s_stylesheet(u"stylesheet");
    static const ZuName s_alternateStylesheet(u"alternate stylesheet");
    try {
        for (;;) {
            const int event = parser->next();
            if (event == ZuXmlParser::EVENT_END_DOCUMENT ||
                (event == ZuXmlParser::EVENT_END_ELEMENT && parser->getLocalName() == name::head))
                return nullptr;
            if (event != ZuXmlParser::EVENT_START_ELEMENT || parser->getLocalName() != name::link)
                continue;
            auto record = makeZu<StyleSheetPI>();
            record->setStyleSheetLink(true);
            bool isStyleSheet = false;
            for (int i = 0; i < parser->getAttributeCount(); ++i) {
                const UnicodeString value = parser->getAttributeValue(i);
                const ZuName attribute = parser->getAttributeLocalName(i);
                if (isSheetAttribute(attribute)) {
                    record->setSheetAttribute(attribute, value);
                } else if (attribute == name::rel) {
                    const ZuName rel(value);
                    if (rel == s_stylesheet || rel == s_alternateStylesheet) {
                        isStyleSheet = true;
                        record->setAlternate(rel == s_alternateStylesheet);
                    }
                }
            }
            if (isStyleSheet && !record->href.isEmpty())
                return record;
        }
    } catch (const ZuCommonNS::ZuError&) {
        return nullptr;
    }
}

// Collects the associations of a document in document order. The stream must be seekable, for it
// may be read twice, once to find the kind of document and once for the scan, and it is rewound at
// the end for the caller. False also means that there were no associations.
bool StyleSheetPI::getAllStyleSheetPI(std::istream& in, const ZuUri::ContentInfo* info, const UnicodeString& extension,
                                      List* out, SortParam::ValidStyleSheetType validType, const UnicodeString& base,
                                      Formatter* formatter)
{
    ZuPtr<ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
    if (!parser)
        return false;
    // A kind fixed in the formatter wins over a look at the document. If that look fails the kind
    // stays Auto, and links are not searched for.
    Formatter::FormatterType kind = Formatter::FormatterType::Auto;
    if (formatter && formatter->getFormatterType() != Formatter::FormatterType::Auto) {
        kind = formatter->getFormatterType();
    } else {
        try {
            kind = Formatter::readFormatterType(in, info, extension);
        } catch (const ZuCommonNS::ZuError&) {
            kind = Formatter::FormatterType::Auto;
        }
    }
    rewind(in);
    out->clear();
    if (!startScan(*parser, in, info, extension, base))
        return false;

    int counter = 0;
    auto take = [&](const ZuPtr<StyleSheetPI>& record) {
        record->setStyleSheet(ZuPtr<ZuCommonNS::ZuRCObject>(formatter));
        // The number is taken before a record can be dropped, so gaps are possible and only the
        // relative order counts.
        record->setOrder(counter++);
        if (record->href.isEmpty() || (record->alternate && record->title.isEmpty()))
            return;
        // A missing type is looked up only when there is a base to resolve the href against; a
        // declared type is left as it is.
        if (!base.isEmpty() && record->type == ZuName()) {
            const ZuUri target(ZuUri(base), record->href);
            if (!CSSStyleSheet::checkFileAccess(formatter, target)) {
                // Its type cannot be found without reading a sheet that may not be read.
            } else if (record->isCSS()) {
                record->setType(cssType());
            } else if (validType == SortParam::CSS_ONLY) {
                // When CSS is wanted, that test comes first. Otherwise XSLT is tried first, and a
                // file with a root element is not tested as CSS, being XML.
                if (checkCSS(target))
                    record->setType(cssType());
                else if (checkXSL(target, nullptr))
                    record->setType(name::text_xsl);
            } else {
                bool rootFound = false;
                if (checkXSL(target, &rootFound))
                    record->setType(name::text_xsl);
                else if (!rootFound && checkCSS(target))
                    record->setType(cssType());
            }
        }
        out->push_back(record);
    };
    while (ZuPtr<StyleSheetPI> record = getNextStyleSheetPI(parser.get()))
        take(record);
    // Leaves a gap between the two groups: two instructions get 0 and 1, and the first link gets
    // 3.
    ++counter;
    if (kind == Formatter::FormatterType::Html)
        while (ZuPtr<StyleSheetPI> record = getNextStyleSheetLink(parser.get()))
            take(record);
    rewind(in);
    return !out->empty();
}

bool StyleSheetPI::getAllStyleSheetPI(const UnicodeString& uri, const UnicodeString& base, List* out,
                                      SortParam::ValidStyleSheetType validType)
{
    const ZuUri document(ZuUri(base), uri);
    ZuUri::ContentInfo info;
    std::unique_ptr<std::istream> opened = document.getIStream(&info);
    if (!opened)
        return false;
    ZuCommonNS::ZuMemStream in(std::move(opened), 8192);
    // The empty base turns off the lookup of missing types, so a record without a declared type
    // keeps an empty one.
    return getAllStyleSheetPI(in, &info, document.getExtension(), out, validType, UnicodeString(), nullptr);
}

// Fills `out` with the chosen associations, the strongest last, which getPriorStyleSheetPIs
// depends on. It filters by view mode, settles a title and then divides the records by title,
// alternate flag and kind.
void StyleSheetPI::sortStyleSheetPIs(List* all, List* out, SortParam::ValidStyleSheetType validType,
                                     const UnicodeString& title, const UnicodeString& selectedUri,
                                     const UnicodeString& viewModes)
{
    if (!all || !out)
        return;

    // View modes: a record is dropped when an element of its title group is marked for the other mode.
    List candidates;
    const std::vector<UnicodeString> modes = words(viewModes);
    auto has = [&modes](const char16_t* mode) { return std::find(modes.begin(), modes.end(), mode) != modes.end(); };
    const bool horizontal = has(u"horizontal"), vertical = has(u"vertical"), day = has(u"day"), night = has(u"night");
    for (const ZuPtr<StyleSheetPI>& record : *all) {
        if (modes.empty() || !xhtmlElementOf(*record)) {
            candidates.push_back(record);
            continue;
        }
        bool matched = false;
        bool dropped = false;
        for (const ZuPtr<StyleSheetPI>& other : *all) {
            const ZuCommonNS::ZuElement* element = xhtmlElementOf(*other);
            if (!element || !sameTitle(other->title, record->title))
                continue;
            for (const UnicodeString& word : words(element->getAttributeNS(ZuName(), name::class_))) {
                // For one class word, `asked` says that its mode was requested and `other` that
                // the opposite was. With view mode `night`, the class word `day` drops the HTML
                // records of its title group and `night` marks them as matched. If both day and
                // night are requested, neither word drops anything.
                struct Mark
                {
                    const char16_t* word;
                    bool asked;
                    bool other;
                };
                for (const Mark& mark :
                     {Mark{u"horizontal", horizontal, vertical}, Mark{u"vertical", vertical, horizontal},
                      Mark{u"day", day, night}, Mark{u"night", night, day}}) {
                    if (word != mark.word)
                        continue;
                    if (mark.asked)
                        matched = true;
                    else if (mark.other)
                        dropped = true;
                }
                if (dropped)
                    break;
            }
            if (dropped)
                break;
        }
        if (dropped)
            continue;
        // A matching alternate group takes part like a normal one, since without a chosen title
        // alternates are skipped below. The flag changes in the shared record, so the caller's
        // `all` sees it too.
        if (matched && record->alternate)
            record->setAlternate(false);
        candidates.push_back(record);
    }

    UnicodeString chosen = title;
    // An explicit title wins. Without one, the title of the first alternate sheet found at
    // `selectedUri` is used, which brings in the whole group with that title.
    if (chosen.isEmpty() && !selectedUri.isEmpty()) {
        const ZuUri selected(selectedUri);
        for (const ZuPtr<StyleSheetPI>& record : candidates)
            if (record->alternate && !record->title.isEmpty() &&
                ZuUri(record->base, record->href).isSameFile(selected)) {
                chosen = record->title;
                break;
            }
    }

    SortParam param{validType, title};
    setSortParamAll(&param, &candidates);

    out->clear();
    List tail;
    UnicodeString preferred;
    bool preferredFixed = false;
    // Take the records A without title, B titled x, C titled y and D titled x, none alternate.
    // With no chosen title A goes to `out`, B fixes x as preferred, D joins it in `tail` and C is
    // left out: A, B, D. With y chosen the result is A, C.
    for (const ZuPtr<StyleSheetPI>& record : candidates) {
        List* destination = nullptr;
        if (chosen.isEmpty()) {
            if (record->alternate)
                continue;
            if (record->title.isEmpty()) {
                destination = out;
            } else if (!preferredFixed) {
                preferred = record->title;
                preferredFixed = true;
                destination = &tail;
            } else if (record->title == preferred) {
                destination = &tail;
            }
        } else if (!record->title.isEmpty()) {
            if (record->title == chosen)
                destination = &tail;
        } else if (!record->alternate) {
            destination = &tail;
        }
        if (!destination)
            continue;
        // The kind is tested after the title, so a titled sheet of the unwanted kind still fixes
        // the preferred title.
        if ((validType == SortParam::CSS_ONLY && !record->isCSS()) ||
            (validType == SortParam::NOT_CSS && record->isCSS()))
            continue;
        destination->push_back(record);
    }
    out->insert(out->end(), tail.begin(), tail.end());
    // The parameters lived for this call only.
    setSortParamAll(nullptr, &candidates);
}

// Gives the strongest association and, if asked, the full ranked list. When the document yields no
// associations at all, the result is null and `out` is not touched by the ranking.
ZuPtr<StyleSheetPI>
StyleSheetPI::getPriorStyleSheetPIs(std::istream& in, const ZuUri::ContentInfo* info, const UnicodeString& extension,
                                    SortParam::ValidStyleSheetType validType, const UnicodeString& title, List* out,
                                    const UnicodeString& base, Formatter* formatter, const UnicodeString& selectedUri)
{
    List all;
    if (!getAllStyleSheetPI(in, info, extension, &all, validType, base, formatter))
        return nullptr;
    List chosen;
    List* result = out ? out : &chosen;
    sortStyleSheetPIs(&all, result, validType, title, selectedUri, UnicodeString());
    return result->empty() ? nullptr : result->back();
}

ZuPtr<StyleSheetPI> StyleSheetPI::getPriorStyleSheetPIs(const UnicodeString& uri, const UnicodeString& base,
                                                        SortParam::ValidStyleSheetType validType,
                                                        const UnicodeString& title, List* out, Formatter* formatter,
                                                        const UnicodeString& selectedUri)
{
    const ZuUri document(ZuUri(base), uri);
    ZuUri::ContentInfo info;
    std::unique_ptr<std::istream> opened = document.getIStream(&info);
    if (!opened)
        return nullptr;
    ZuCommonNS::ZuMemStream in(std::move(opened), 8192);
    return getPriorStyleSheetPIs(in, &info, document.getExtension(), validType, title, out, base, formatter,
                                 selectedUri);
}

bool StyleSheetPI::holdsStyleSheetPI(std::istream& in, const ZuUri::ContentInfo* info, const UnicodeString& extension,
                                     const UnicodeString& base)
{
    ZuPtr<ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
    if (!parser || !startScan(*parser, in, info, extension, base))
        return false;
    // The HTML parser knows no processing instructions: a document it reads holds none, and need not be read.
    const bool holds = !parser->isHTMLSyntax() && getNextStyleSheetPI(parser.get());
    rewind(in);
    return holds;
}

void StyleSheetPI::applyCSSStyleSheetPI(Formatter* formatter, const UnicodeString& uri, const UnicodeString& base,
                                        const UnicodeString& title, const UnicodeString& modes)
{
    // Stored first, so the formatter has them even when the document cannot be opened or names no
    // sheet.
    formatter->m_preferredStyleSheetTitle = title;
    formatter->m_viewMode = modes;
    ZuUri baseUri(base);
    // Done before anything is resolved, because both the document and the hrefs of its sheets are
    // resolved against this base.
    baseUri.checkRedirection();
    const ZuUri document(ZuUri(baseUri.toString()), uri);
    ZuUri::ContentInfo info;
    std::unique_ptr<std::istream> opened = document.getIStream(&info);
    if (!opened)
        return;
    ZuCommonNS::ZuMemStream in(std::move(opened), 8192);
    // Only the sheets of processing instructions are attached; the links of an HTML head only rank them. Without
    // an instruction nothing is attached, and the rest of the document is not read (the DOM's own parse reads it).
    if (!holdsStyleSheetPI(in, &info, document.getExtension(), baseUri.toString()))
        return;
    List chosen;
    getPriorStyleSheetPIs(in, &info, document.getExtension(), SortParam::CSS_ONLY, title, &chosen, baseUri.toString(),
                          formatter, modes);
    // Attaches from the weakest to the strongest. A sheet that may not be read is skipped and the
    // rest are still attached.
    for (const ZuPtr<StyleSheetPI>& record : chosen) {
        if (!record->isCSS() || record->isStyleSheetLink)
            continue;
        const ZuUri sheet(baseUri, record->href);
        if (CSSStyleSheet::checkFileAccess(formatter, sheet))
            formatter->attachAuthorCSS(sheet, record->lineNumberOffset, record->charset);
    }
}

Formatter::PreferredStyleSheet Formatter::findPreferredStyleSheet(std::istream& doc, const ZuUri::ContentInfo* info,
                                                                  const UnicodeString& extension,
                                                                  const UnicodeString& baseUri)
{
    PreferredStyleSheet preferred;
    // No kind, title or formatter is given, so the document's own preference decides, be it CSS or
    // XSLT; the kind of document is found by reading it.
    ZuPtr<StyleSheetPI> record =
        StyleSheetPI::getPriorStyleSheetPIs(doc, info, extension, StyleSheetPI::SortParam::ANY, UnicodeString(),
                                            nullptr, baseUri, nullptr, UnicodeString());
    if (record) {
        preferred.found = true;
        preferred.isCss = record->isCSS();
        // The href as written in the document, not resolved against the base.
        preferred.href = record->href;
    }
    return preferred;
}

} // namespace GyrEngine
