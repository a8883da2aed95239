// AreaRoot: the document element of the area tree, holding what is document-wide.
//
// The registries of colour profiles, punctuation spacing by language, line-numbering settings and columns, loaded
// hyphenation dictionaries, optional-content layers and form fields, and, for CSS documents, the page maker. Its
// pages are its children.
#pragma once

#include "areas/Area.h"
#include "common/QmLang.h"
#include "settings/FormatterSettings.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace GyrHyphen {
class QmHyphenationDic;
}

namespace GyrEngine {

class QmFieldManager;
class QmLineNumber;
class QmLineNumberColumn;
class RootManager;

class AreaRoot : public Area
{
    ZU_DECLARE_TYPE(AreaRoot, Area, 0x1D6342B8)
public:
    AreaRoot(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~AreaRoot() override;

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    void setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value) override;
    void parseLayerSetting(const FObject* fo) override;
    bool getLayerSetting(int index, LayerSetting& setting) const override;
    // A problem of one layer definition: its kind and the token it concerns.
    struct LayerError
    {
        enum Code : std::int32_t
        {
            NoLayerName = 0,
            DuplicateLayerName = 1,
            UnexpectedToken = 2,
            InsufficientToken = 3,
            NeedsString = 4,
            NeedsNumber = 5,
        };
        std::int32_t code;
        UnicodeString text;
    };
    // One definition read into a record; its problems are appended to `errors`, and the fields read before the
    // first problem stay.
    LayerSetting getLayerSetting(const UnicodeString& definition, std::vector<LayerError>& errors) const;

    // --- Colour profiles.
    bool addColorProfile(ZuName name, const ZuValue& value);
    // The registered value; the null value when the name is not registered.
    ZuValue getColorProfileRoot(ZuName name) const;
    int getColorProfileNamesRoot(ZuName* names) const;

    // --- Hyphenation dictionaries of the document.
    GyrHyphen::QmHyphenationDic* insertHyphenationDic(const ZuCommonNS::QmLang& lang);
    GyrHyphen::QmHyphenationDic* getHyphenationDic(const ZuCommonNS::QmLang& lang) const;

    // --- Punctuation spacing.
    void setSpaceStartPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value);
    void setSpaceEndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value);
    void setSpaceBetweenPunctuationAndDigit(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value);
    void setSpaceBetweenDigitAndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value);
    float getSpaceStartPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const;
    float getSpaceEndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const;
    float getSpaceBetweenPunctuationAndDigit(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const;
    float getSpaceBetweenDigitAndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const;
    bool hasEUSpaceInfo(const ZuCommonNS::QmLang& lang) const;

    // --- Line numbering: the document's numbering, and the line-number columns by column id.
    QmLineNumber& lineNumbering();
    void addLineNumberColumn(ZuName id, QmLineNumberColumn* column);
    // Null when no line-number column has that id.
    QmLineNumberColumn* getLineNumberColumn(ZuName id) const;

    // --- Other registries.
    QmFieldManager* getFieldManager();
    // The CSS page maker; null for XSL-FO documents.
    RootManager* getRootManager() const;
    // Of a CSS document: the direction its wrapper element gave (ltr, rtl or none), which page masters are
    // chosen by, and whether its base URI was supplied by the engine rather than written in the document.
    ZuName documentDirection;
    bool suppliedBaseUri = false;
    // Whether script fonts apply to kana (from the font configuration, or from a script-font declaration).
    bool hasKanaScriptFonts() const { return m_hasKanaScriptFonts; }
    void setHasKanaScriptFonts(bool on) { m_hasKanaScriptFonts = on; }

    // --- Bookmarks.
    // The first bookmark entry; a tree the trait holds in its text form (saved or loaded) is rebuilt first.
    ZuValue getBookmarkEntries();
    // Before the root's attributes are written: the bookmark tree in its text form, which loads whatever its size.
    void finishAttributes() override;
    // The last entry of each level along the last entries of the bookmark tree (top level first), so that an
    // entry is appended at the cost of its level. Found again from the trait when the tree was set from elsewhere.
    std::vector<ZuValue>& getBookmarkTails();
    // Records that `first` is the tree's first entry, whose tails the caller keeps.
    void setBookmarkTailsOf(const ZuValue& first);

protected:
    using SpaceTable = std::map<char16_t, ZuValue> Qm_EUPunctuationSpaces::*;
    // The space of one of the four kinds for a character of a language, measured for a text area.
    float punctuationSpace(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text, SpaceTable table) const;

    std::map<ZuName, ZuValue> m_colorProfiles;
    std::map<ZuCommonNS::QmLang, Qm_EUPunctuationSpaces> m_punctuationSpaces;
    std::map<ZuCommonNS::QmLang, std::unique_ptr<GyrHyphen::QmHyphenationDic>> m_hyphenationDics;
    ZuPtr<RootManager> m_rootManager;
    std::unique_ptr<QmFieldManager> m_fieldManager; // made on first use
    std::unique_ptr<QmLineNumber> m_lineNumbering;  // made on first use
    std::map<ZuName, ZuPtr<QmLineNumberColumn>> m_lineNumberColumns;
    bool m_hasKanaScriptFonts = false;
    std::vector<LayerSetting> m_layerSettings;
    std::set<UnicodeString> m_layerNames;
    std::vector<ZuValue> m_bookmarkTails;
    // The item storage of the first entry the tails belong to; compared, never read.
    const void* m_bookmarkTailsOf = nullptr;
};

} // namespace GyrEngine
