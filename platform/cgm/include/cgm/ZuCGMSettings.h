// The options with which CGM graphics are read: the values an option file gives, the line styles it defines and
// the application-configurable items (ACI) of a WebCGM profile. The library keeps these values and hands them to
// whoever reads a CGM file; it judges none of them itself.
//
// An ACI file is an XML document whose root element `aci` holds `item` elements, each with a `name` and a `value`
// attribute; a value is kept as the common value parser reads it. Files are opened through the file gate, so a
// document's own configuration reads only what its file-access limit allows.
#pragma once

#include "common/ZuUri.h"
#include "common/ZuValue.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ZuCGMNS {

using icu::UnicodeString;
using ZuCommonNS::ZuUri;
using ZuCommonNS::ZuValue;

// What the library throws when it cannot do what it was asked: an ACI file that cannot be read or is malformed.
class ZuCGMError : public std::runtime_error
{
public:
    explicit ZuCGMError(const std::string& message) : std::runtime_error(message) {}
};

class ZuCGMApplicationConfigurableItems
{
public:
    // Reads the items of an ACI file. Without `merge` the file's items replace all held before; with it they are
    // added, a name given again taking the file's value. Throws ZuCGMError when the file cannot be opened, is not
    // well formed or has another root; the items are then as they were.
    void setApplicationConfigurableItems(const ZuUri& file, bool merge);

    // The value of an item; the null value when none has that name.
    const ZuValue& getItem(const UnicodeString& name) const;
    void setItem(const UnicodeString& name, const ZuValue& value) { m_items[name] = value; }
    const std::map<UnicodeString, ZuValue>& getItems() const { return m_items; }
    void clear() { m_items.clear(); }

private:
    std::map<UnicodeString, ZuValue> m_items;
};

class ZuCGMSettings
{
public:
    // One line style that the option file defines for CGM line types.
    struct LineStyle
    {
        ZuValue index;
        ZuValue pattern;
        ZuValue cycleLength;
        ZuValue dashCap;
        ZuValue lineCap;
        ZuValue lineJoin;
    };

    // The options, each as the value parser gave it; the null value while not set.
    ZuValue outputText;
    ZuValue outputTextExt;
    ZuValue issueUnknownElement;
    ZuValue issueUnsupportedElement;
    ZuValue defaultAbsoluteLineWidthRatio;
    ZuValue defaultAbsoluteBundledLineWidthRatio;
    ZuValue defaultAbsoluteHatchLineWidthRatio;
    ZuValue defaultAbsoluteMarkerSizeRatio;
    ZuValue defaultAbsoluteBundledMarkerSizeRatio;
    ZuValue defaultLineCap;
    ZuValue defaultEdgeCap;
    ZuValue defaultLineJoin;
    ZuValue defaultEdgeJoin;
    ZuValue defaultMitreLimit;
    ZuValue defaultRestrictedTextType;
    ZuValue lineTerminatorArrowhead;
    ZuValue lineTerminatorDot;
    ZuValue highlightColor;
    ZuValue highlightOperation;
    ZuValue fallbackFont;
    std::vector<LineStyle> lineStyles;

    // In the initial state: every option unset, no line style, no items.
    ZuCGMSettings() = default;
    // A deep copy: no value, line style or item is shared with the original.
    ZuCGMSettings(const ZuCGMSettings& other);
    ZuCGMSettings& operator=(const ZuCGMSettings& other);
    ~ZuCGMSettings();

    // The defaults of CGM reading: plain graphics without text output, unknown and unsupported elements passed
    // over quietly, butt caps and mitred joins with the CGM mitre limit, basic restricted text.
    void init();
    // Back to the initial state: every option unset, the line styles and the items gone.
    void clearcgmsettings();
    // The application-configurable items, made on first use.
    ZuCGMApplicationConfigurableItems& createaci();
    // Null until createaci.
    const ZuCGMApplicationConfigurableItems* getApplicationConfigurableItems() const { return m_aci.get(); }

private:
    std::unique_ptr<ZuCGMApplicationConfigurableItems> m_aci;
};

} // namespace ZuCGMNS
