// SVGSettings: the options of SVG output, which the host's SVG renderer reads: the SVG version, compression, file
// splitting and naming, font embedding, the handling, conversion and downsampling of images, and the encoding.
// Every option is written back when saved, so a saved file reads back to the same group. A document's own
// configuration cannot choose where copied images are written: the host's folder and prefix stay.
#pragma once

#include "common/ZuRCObject.h"
#include "common/ZuValue.h"
#include "settings/OptionGroups.h"

#include <unicode/unistr.h>

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuRCObject;
using ZuCommonNS::ZuValue;

class SVGSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(SVGSettings, ZuRCObject, 0x1B32CF1C)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::SVG;

    enum SVGVERSION : std::int32_t
    {
        SVG_1_1 = 0,
        SVG_BASIC = 1,
        SVG_TINY = 2,
    };
    enum IMAGEPROCESSING : std::int32_t
    {
        IMAGE_EMBED_ALL = 0,
        IMAGE_COPY_ALL = 1,
        IMAGE_LINK = 2,
        IMAGE_COPY = 3,
    };
    enum IMAGECONVERSION : std::int32_t
    {
        CONVERSION_AUTO = 0,
        CONVERSION_JPEG = 1,
        CONVERSION_PNG = 2,
        CONVERSION_JPEG_ALL = 3,
    };

    // The fields stand by topic, in the order the reader follows rather than the order that packs them tightest.
    struct Members // NOLINT(clang-analyzer-optin.performance.Padding)
    {
        SVGVERSION svgVersion = SVG_1_1;
        bool gzipCompression = false;
        IMAGEPROCESSING imageProcessing = IMAGE_EMBED_ALL;
        UnicodeString copyImagePath;
        bool singleFile = false;
        bool embedAllFonts = false;
        // Font names joined by commas.
        UnicodeString embedFonts;
        bool errorOnEmbedFault = true;
        IMAGECONVERSION imageConversion = CONVERSION_AUTO;
        std::int32_t jpegQuality = 80;
        UnicodeString format = u"1";
        bool renameCopyImage = false;
        UnicodeString copyImagePrefix;
        bool singlePageNumber = false;
        ZuValue singleFileMaxHeight; // a length as written; empty when not set
        std::int32_t singleFileMaxPages = 0;
        UnicodeString encoding;
        std::int32_t imageDownsamplingDpi = 0;
        std::int32_t imageDownsamplingMethod = 1;
    };

    SVGSettings() { init(); }
    SVGSettings(const SVGSettings& other)
        : ZuRCObject(other), m_members(other.m_members), m_gatheredFonts(other.m_gatheredFonts)
    {
    }
    SVGSettings& operator=(const SVGSettings&) = delete;
    ~SVGSettings() override = default;

    void init();
    // Reads the `svg-settings` element on which the parser stands, with its `embed-font` children.
    void load(ZuCommonNS::ZuXmlParser* parser);
    void save(ZuCommonNS::ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    // Ignores a mode outside the enumeration.
    void setImageConversion(IMAGECONVERSION mode);
    // Clamps to 1 to 100.
    void setJPEGQuality(int quality);
    // 2 and 3 are kept, anything else is 1.
    void setImageDownsamplingMethod(int method);

    Members& members() { return m_members; }
    const Members& members() const { return m_members; }

private:
    friend struct SvgOptionAccess;
    Members m_members;
    UnicodeString m_gatheredFonts; // while an element is read
};

const OptionGroupKind& svgGroupKind();

} // namespace GyrEngine
