// QmSettings: the container through which every part of the engine reads options.
//
// A root container (no parent) comes fully initialised: a font manager, an image loader and every option group at
// its defaults. A child container (made by the formatter for a document's own configuration) starts empty and
// answers every question from its parent chain; loading an element of the option-setting file into it first copies
// the group from the chain (copy on write), so a child never changes its parent. A document's configuration may
// tighten the host's limits but never loosen them, and never names a program to run or a folder to write to: a
// child loses whatever such values it loaded.
//
// The parent must outlive its children: a child keeps a plain pointer. The container takes no lock; loading and
// formatting with the same container must not overlap.
#pragma once

#include "common/ZuError.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuUri.h"
#include "settings/FormatterSettings.h"
#include "settings/OptionGroups.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <unicode/uversion.h>
#include <utility>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace GyrFont {
class QmFontManager;
}
namespace GyrGraphic {
class QmGraphicLoader;
}
namespace ZuCommonNS {
class QmLang;
class ZuScript;
} // namespace ZuCommonNS

namespace GyrEngine {

using ZuCommonNS::ZuXmlParser;
using ZuCommonNS::ZuXmlSerializer;

class QmSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(QmSettings, ZuRCObject, 0x75DEDE50)
public:
    // With no parent the container initialises itself at once; with one it stays empty.
    explicit QmSettings(QmSettings* parent = nullptr);
    QmSettings(const QmSettings&) = delete;
    QmSettings& operator=(const QmSettings&) = delete;
    ~QmSettings() override;

    QmSettings* getParent() const { return m_parent; }
    // The last container of the parent chain.
    const QmSettings* getRoot() const;
    QmSettings* getRoot();

    // Creates whatever is missing (font manager, formatter group, image loader, the other groups) and puts the
    // formatter group back to its defaults, the default style sheet included.
    void init();

    // --- Option groups. A group is this container's own or, when it holds none, its nearest ancestor's.
    ZuRCObject* findGroup(OptionGroup group) const;
    ZuRCObject* ownGroup(OptionGroup group) const { return m_groups[index(group)].get(); }
    void setGroup(OptionGroup group, ZuRCObject* object) { m_groups[index(group)] = object; }
    // The group of class G (which names its OptionGroup as `s_optionGroup`).
    template <class G> G* getGroup() const { return static_cast<G*>(findGroup(G::s_optionGroup)); }
    FormatterSettings* getFormatterSettings() const
    {
        return static_cast<FormatterSettings*>(findGroup(OptionGroup::Formatter));
    }

    // --- Font manager and image loader.
    // This container's own font manager or the nearest ancestor's.
    GyrFont::QmFontManager* getFontManager() const;
    GyrFont::QmFontManager* getOwnFontManager() const { return m_fontManager.get(); }
    void setOwnFontManager(GyrFont::QmFontManager* manager);
    // Replaces this container's own font manager by a new one built on it.
    void initFontManager();
    // Installs a font manager in the root (null: a new one built on the root's) and hands it to the image loader.
    void setFontManager(GyrFont::QmFontManager* manager);
    // The root's image loader.
    GyrGraphic::QmGraphicLoader* getGraphicLoader() const;
    // Installs an image loader in the root (null: a fresh one) and gives it the root's font manager.
    void setGraphicLoader(GyrGraphic::QmGraphicLoader* loader);

    // --- Hyphenation engines, loaded by the host once the options are in; none until then.
    struct Hyphenation;
    void loadHyphenation(void* errorContext = nullptr);
    void clearHyphenation();

    // --- The option-setting file. Failures are thrown as ZuError: a wrong root element (14337), malformed XML, a
    // file that cannot be read. With `init` the container is reset first; without, only the options in the file
    // change.
    void loadSettings(const UnicodeString& uri, bool init);
    void loadSettings(std::istream& in, bool init, const UnicodeString& baseUri);
    void saveSettings(const UnicodeString& path) const;
    void saveSettings(std::ostream& out) const;

    // --- Errors queued while loading, this container's first, then its ancestors'.
    bool hasError() const;
    ZuError getError() const;
    ZuError popError();
    void clearError();

    // --- Installation: the default style sheet, break iterators and the report of the files in use.
    // One line per file: the option file (when given), the font configuration, the hyphenation dictionaries and
    // the default HTML style sheet; a file that does not exist is shown between angle brackets.
    UnicodeString getSystemFiles(const ZuUri& optionFile) const;
    // The hyphenation dictionary folder the host set, or the environment's; empty when neither says.
    UnicodeString getHyphenDicPath() const;

    // The line-break iterator of a language (English for one without a language), shared through the root, which
    // owns it; null when ICU has none.
    icu::BreakIterator* getBreakIterator(const ZuCommonNS::QmLang& language);
    icu::BreakIterator* getBreakIterator(const ZuCommonNS::ZuScript& script);
    // The character-break iterator of a language, shared the same way.
    icu::BreakIterator* getCharBreakIterator(const ZuCommonNS::QmLang& language);

    // --- Resources, network and run.
    std::int32_t getInternetConnectTimeout() const { return formatter().internetConnectTimeout; }
    std::int32_t getInternetConnectRetries() const { return formatter().internetConnectRetries; }
    std::int32_t getInternetConnectBackoff() const { return formatter().internetConnectBackoff; }
    void setupUriContentInfo(ZuUri::ContentInfo& info) const;
    bool isIgnoreCertificateError() const { return formatter().ignoreCertificateError; }
    bool isKznFormatterConfig() const { return formatter().kznFormatterConfig; }
    // Writes into the group the chain answers with: on a child without its own group, the parent's.
    void setKznFormatterConfig(bool on) { getFormatterSettings()->members().kznFormatterConfig = on; }
    // 0 any file, 1 only files below the document's folder, 2 the same and no network.
    std::int32_t getDescendantOrSelfFiles() const { return formatter().descendantOrSelfFiles; }
    bool isExternalEntity() const { return formatter().externalEntity; }
    ZuXmlCatalogs* getXmlCatalog() const { return formatter().xmlCatalogs.get(); }

    // --- Options that property values fall back on (initial values, keywords, reports).
    // The keyword table-layout takes initially (auto or fixed); the empty name when not set.
    ZuName getTableLayout() const;
    // The keyword that replaces text-orientation's auto.
    ZuName getTextOrientation(bool isCSS) const;
    // The default font family list: the initial value of the font-family properties.
    UnicodeString getDefaultFontFamily() const;
    // Whether font-family items go unchecked ("family-name-syntax"; by default loose for XSL-FO only).
    bool isLooseFamilyNameSyntax(bool isCSS) const;
    // "verbose-xml-output": computed values are written back onto the elements.
    bool isVerboseXmlOutput() const;
    // "normal-line-height": the factor that line-height normal stands for.
    float getNormalLineHeight() const;
    // "default-color": the initial colour.
    ZuValue getDefaultColor() const;
    // "warn-unspecified-property": report properties that had to take an engine default.
    bool isWarnUnspecifiedProperty() const;
    // "text-kashida-space".
    double getTextKashidaSpace() const;
    // "overflow-limit-block" and "overflow-limit-inline": the overflow tolerated before it is reported as such.
    ZuValue getOverflowLimitBlock() const;
    ZuValue getOverflowLimitInline() const;

private:
    static constexpr std::size_t index(OptionGroup group) { return static_cast<std::size_t>(group); }
    const FormatterSettings::Members& formatter() const { return getFormatterSettings()->members(); }

    void doLoad(ZuXmlParser& parser, bool init, const UnicodeString& fileText);
    void doSave(ZuXmlSerializer& serializer) const;
    // Reads one element beneath the root into its group, copying the group into this container first.
    void loadGroup(const OptionGroupKind& kind, ZuXmlParser& parser);
    void loadFontSettings(ZuXmlParser& parser);
    // Puts the parent's values back where this child's loaded ones would loosen a limit.
    void restrictToParent();
    static ZuPtr<ZuRCObject> makeGraphicLoader(GyrFont::QmFontManager* fontManager);
    void giveFontManagerToGraphicLoader();

    ZuPtr<GyrFont::QmFontManager> m_fontManager;
    ZuPtr<ZuRCObject> m_graphicLoader;
    Hyphenation* m_hyphenation = nullptr;
    ZuPtr<ZuRCObject> m_groups[s_optionGroupCount];
    // By language and region subtag; filled at the root only.
    using BreakIteratorCache = std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::BreakIterator>>;
    BreakIteratorCache m_lineBreakIterators;
    BreakIteratorCache m_charBreakIterators;
    QmSettings* m_parent = nullptr;
};

} // namespace GyrEngine
