// StyleSheetPI: one association of a document with a style sheet, from an xml-stylesheet processing instruction,
// a `link` element or a `style` element, and the choice among a document's associations: persistent, preferred
// and alternate sheets by title, a sheet the user selected, and sheets marked by class for view modes (horizontal
// or vertical writing, day or night colours).
//
// Every sheet a document names this way is checked against the file-access limit before it is attached or
// opened to find its type.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuUri.h"

#include <istream>
#include <vector>

namespace ZuCommonNS {
class ZuXmlParser;
}

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuPtr;

class Formatter;

class StyleSheetPI : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(StyleSheetPI, ZuCommonNS::ZuRCObject, 0xB8BE5067)
public:
    using List = std::vector<ZuPtr<StyleSheetPI>>;

    // What `less` weighs records by; it belongs to whoever made it.
    struct SortParam
    {
        enum ValidStyleSheetType : std::int32_t
        {
            ANY = 0,
            CSS_ONLY = 1,
            NOT_CSS = 2
        };
        ValidStyleSheetType validType = ANY;
        UnicodeString title;
    };

    StyleSheetPI() { init(); }
    explicit StyleSheetPI(SortParam* param) : StyleSheetPI() { sortParam = param; }

    void init();
    void setOrder(int value) { order = value; }
    void setHref(const UnicodeString& value) { href = value; }
    void setType(ZuCommonNS::ZuName value) { type = value; }
    void setType(const UnicodeString& value);
    void setTitle(const UnicodeString& value) { title = value; }
    void setMedia(const UnicodeString& value);
    void setCharset(const UnicodeString& value);
    void setAlternate(bool value) { alternate = value; }
    // "yes", in any case, is alternate.
    void setAlternate(const UnicodeString& value);
    void setBase(const ZuCommonNS::ZuUri& value) { base = ZuCommonNS::ZuUri(value.toString()); }
    void setStyleSheetLink(bool value) { isStyleSheetLink = value; }
    void setStyleSheetStyle(bool value) { isStyleSheetStyle = value; }
    void setStyleSheet(ZuPtr<ZuCommonNS::ZuRCObject> value) { styleSheet = std::move(value); }
    void setLineNumberOffset(int value) { lineNumberOffset = value; }
    void setSortParam(SortParam* value) { sortParam = value; }
    static void setSortParamAll(SortParam* param, List* list);

    // From a link or style element, or of type text/css.
    bool isCSS() const;
    // Whether this record comes before `other`, which then takes precedence; reads this record's sort parameters.
    bool less(const StyleSheetPI* other) const;

    // Whether the resource is CSS: by its extension, else by parsing its first rule.
    static bool checkCSS(const ZuCommonNS::ZuUri& uri);
    // Whether the resource's root is an XSL transformation; `rootFound` says whether a root was read at all.
    static bool checkXSL(const ZuCommonNS::ZuUri& uri, bool* rootFound);

    // A record from the data of one processing instruction; null without an href.
    static ZuPtr<StyleSheetPI> parseStyleSheetPI(const UnicodeString& data);
    // The next xml-stylesheet record before the root element, or null.
    static ZuPtr<StyleSheetPI> getNextStyleSheetPI(ZuCommonNS::ZuXmlParser* parser);
    // The next style-sheet `link` of an HTML head, or null.
    static ZuPtr<StyleSheetPI> getNextStyleSheetLink(ZuCommonNS::ZuXmlParser* parser);

    // Every record of a document; true when it found any. With a base, records without a type get one from
    // their target.
    static bool getAllStyleSheetPI(std::istream& in, const ZuCommonNS::ZuUri::ContentInfo* info,
                                   const UnicodeString& extension, List* out, SortParam::ValidStyleSheetType validType,
                                   const UnicodeString& base, Formatter* formatter);
    static bool getAllStyleSheetPI(const UnicodeString& uri, const UnicodeString& base, List* out,
                                   SortParam::ValidStyleSheetType validType);
    // The records that apply, in the order they are to be applied (document order in two groups: persistent
    // sheets, then the preferred or chosen set).
    static void sortStyleSheetPIs(List* all, List* out, SortParam::ValidStyleSheetType validType,
                                  const UnicodeString& title, const UnicodeString& selectedUri,
                                  const UnicodeString& viewModes);
    // The winning record (the last chosen), or null; `out` receives every chosen record.
    static ZuPtr<StyleSheetPI> getPriorStyleSheetPIs(std::istream& in, const ZuCommonNS::ZuUri::ContentInfo* info,
                                                     const UnicodeString& extension,
                                                     SortParam::ValidStyleSheetType validType,
                                                     const UnicodeString& title, List* out, const UnicodeString& base,
                                                     Formatter* formatter, const UnicodeString& selectedUri);
    static ZuPtr<StyleSheetPI> getPriorStyleSheetPIs(const UnicodeString& uri, const UnicodeString& base,
                                                     SortParam::ValidStyleSheetType validType,
                                                     const UnicodeString& title, List* out, Formatter* formatter,
                                                     const UnicodeString& selectedUri);
    // Whether the document's prologue holds an xml-stylesheet instruction that makes a record; the stream is
    // rewound.
    static bool holdsStyleSheetPI(std::istream& in, const ZuCommonNS::ZuUri::ContentInfo* info,
                                  const UnicodeString& extension, const UnicodeString& base);
    // Attaches the CSS sheets that a document's processing instructions name, as author sheets.
    static void applyCSSStyleSheetPI(Formatter* formatter, const UnicodeString& uri, const UnicodeString& base,
                                     const UnicodeString& title, const UnicodeString& modes);

    // The attributes that a processing instruction and a link both give: href, type, title, media, charset.
    static bool isSheetAttribute(ZuCommonNS::ZuName attribute);
    void setSheetAttribute(ZuCommonNS::ZuName attribute, const UnicodeString& value);

    SortParam* sortParam = nullptr;
    std::int32_t order = 0;
    UnicodeString href;
    ZuCommonNS::ZuName type;
    UnicodeString title;
    UnicodeString media;
    UnicodeString charset;
    bool alternate = false;
    ZuCommonNS::ZuUri base;
    bool isStyleSheetLink = false;
    bool isStyleSheetStyle = false;
    // The parsed sheet of a style element, the element of a link, or the formatter of a scanned document.
    ZuPtr<ZuCommonNS::ZuRCObject> styleSheet;
    std::int32_t lineNumberOffset = -1;
};

} // namespace GyrEngine
