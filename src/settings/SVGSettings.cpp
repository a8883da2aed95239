// SVGSettings: keys, defaults and the validating setters.
#include "settings/SVGSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "settings/OutputOptionForms.h"

#include <algorithm>

namespace GyrEngine {

// A friend of SVGSettings, so that the table's functions can reach the private fields. The group's
// own methods do their reading, writing, resetting and describing through this table.
struct SvgOptionAccess
{
    using G = SVGSettings;
    using M = G::Members;
    using Keys = OptionKeys<G>;
    using Output = OutputKeys<G>;

    // "1.1" exactly; the other two in any case.
    static Keys::Key version()
    {
        return Keys::custom(
            u"svg-version",
            [](G& g, const OptionValue& v) {
                // A word that passes neither test leaves the version as it was: "tiny" gives
                // SVG_TINY, and "2.0" read after it still leaves SVG_TINY.
                if (v.raw() == u"1.1")
                    g.m_members.svgVersion = G::SVG_1_1;
                else if (auto code = optionWords::find({{u"Basic", G::SVG_BASIC}, {u"Tiny", G::SVG_TINY}}, v.raw(),
                                                       WordMatch::FoldCase))
                    g.m_members.svgVersion = static_cast<G::SVGVERSION>(*code);
            },
            [](const G& g) { return optionWords::wordOf(s_versions, g.m_members.svgVersion); },
            [](G& g) { g.m_members.svgVersion = G::SVG_1_1; });
    }

    // An integer key whose value goes through the group's validating setter.
    static Keys::Key integerSetter(std::u16string_view name, std::int32_t M::*field, std::int32_t fallback,
                                   void (G::*setter)(int))
    {
        // Only the read function is replaced; the rest of the key stays as Keys::integer built it.
        // The fallback does not pass through the setter on its way in, so it must itself be a
        // value the setter would keep, as 80 and 1 are.
        Keys::Key key = Keys::integer(name, field, fallback);
        key.read = [setter](G& g, const OptionValue& v) { (g.*setter)(v.parsed().getIntegerValue()); };
        return key;
    }

    static const OptionTable<G>& table()
    {
        // Built on the first call and then shared by all groups. It holds pointers to members and
        // functions rather than a group's values, so the group to work on is passed with each
        // call.
        static const OptionTable<G> s_table(
            {
                version(),
                Keys::boolean(u"gzip-compression", &M::gzipCompression, false),
                Output::choice(u"image-processing", &M::imageProcessing,
                               {{u"embed-all", G::IMAGE_EMBED_ALL},
                                {u"copy-all", G::IMAGE_COPY_ALL},
                                {u"link", G::IMAGE_LINK},
                                {u"copy", G::IMAGE_COPY}},
                               WordMatch::Exact, WordMiss::store(G::IMAGE_EMBED_ALL), G::IMAGE_EMBED_ALL),
                Output::written(u"copy-image-path", &M::copyImagePath),
                Keys::boolean(u"embed-all-fonts", &M::embedAllFonts, false),
                Keys::boolean(u"error-on-embed-fault", &M::errorOnEmbedFault, true),
                Output::written(u"format", &M::format, u"1"),
                Output::choice(u"image-conversion", &M::imageConversion,
                               {{u"auto", G::CONVERSION_AUTO},
                                {u"jpeg", G::CONVERSION_JPEG},
                                {u"png", G::CONVERSION_PNG},
                                {u"jpeg-all", G::CONVERSION_JPEG_ALL}},
                               WordMatch::Exact, WordMiss::store(G::CONVERSION_AUTO), G::CONVERSION_AUTO),
                integerSetter(u"jpeg-quality", &M::jpegQuality, 80, &G::setJPEGQuality),
                Keys::boolean(u"singlefile", &M::singleFile, false),
                Keys::boolean(u"rename-copy-image", &M::renameCopyImage, false),
                Output::written(u"copy-image-prefix", &M::copyImagePrefix),
                Output::written(u"encoding", &M::encoding, {}, Save::WhenSet),
                // These five were once read and never written, so a saved file lost them.
                Keys::integer(u"image-downsampling-dpi", &M::imageDownsamplingDpi, 0, Save::Always,
                              [](std::int32_t n) { return std::max(n, 0); }),
                integerSetter(u"image-downsampling-method", &M::imageDownsamplingMethod, 1,
                              &G::setImageDownsamplingMethod),
                Keys::boolean(u"single-page-number", &M::singlePageNumber, false),
                Keys::value(u"single-file-max-height", &M::singleFileMaxHeight, nullptr, Save::WhenSet),
                Keys::integer(u"single-file-max-pages", &M::singleFileMaxPages, 0),
            },
            {Output::fontChildren(&M::embedFonts, &G::m_gatheredFonts)});
        return s_table;
    }

    // Read when a version is turned back into its word, not while the table is being built.
    static const std::vector<OptionWord> s_versions;
};

// These words must stay ones that the reader in version() accepts, or a saved version would not
// read back. A new version needs an entry both here and there.
const std::vector<OptionWord> SvgOptionAccess::s_versions = {
    {u"1.1", SVGSettings::SVG_1_1}, {u"Basic", SVGSettings::SVG_BASIC}, {u"Tiny", SVGSettings::SVG_TINY}};

// The constructor runs this too. The setters come after the table's reset, so their values win: a
// new default for image conversion, JPEG quality or the downsampling method has to be changed here
// as well as in the table.
void SVGSettings::init()
{
    SvgOptionAccess::table().reset(*this);
    setImageConversion(CONVERSION_AUTO);
    setJPEGQuality(80);
    setImageDownsamplingMethod(1);
}

void SVGSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    // The `embed-font` children are gathered apart from the current list, and the gathering starts
    // empty so that names from an earlier read cannot slip in.
    m_gatheredFonts.remove();
    SvgOptionAccess::table().load(*this, *parser, parser->getBaseUri());
    // An element with `embed-font` children replaces the whole list, while one without them keeps
    // the list already set. With "A,B" set, an element that names only C leaves "C".
    if (!m_gatheredFonts.isEmpty())
        m_members.embedFonts = m_gatheredFonts;
    // The copy constructor copies this field too, so it is emptied here to keep spent names out of
    // copies.
    m_gatheredFonts.remove();
}

void SVGSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    SvgOptionAccess::table().save(*this, *serializer, u"svg-settings");
}

std::vector<OptionDescription> SVGSettings::describeOptions() const
{
    return SvgOptionAccess::table().describe(*this);
}

void SVGSettings::setImageConversion(IMAGECONVERSION mode)
{
    // The range test relies on the modes being numbered without gaps from CONVERSION_AUTO to
    // CONVERSION_JPEG_ALL. A mode added after the last one needs a new upper bound here, or it
    // would be ignored.
    if (mode >= CONVERSION_AUTO && mode <= CONVERSION_JPEG_ALL)
        m_members.imageConversion = mode;
}

void SVGSettings::setJPEGQuality(int quality)
{
    // A quality out of range is moved to the nearest bound rather than ignored: 0 becomes 1 and
    // 250 becomes 100.
    m_members.jpegQuality = std::clamp(quality, 1, 100);
}

void SVGSettings::setImageDownsamplingMethod(int method)
{
    // Unlike a bad conversion mode, a bad method does not keep the earlier value: 4 given after 3
    // leaves 1.
    m_members.imageDownsamplingMethod = method == 2 || method == 3 ? method : 1;
}

const OptionGroupKind& svgGroupKind()
{
    // The casts in this function are unchecked, so both objects must be SVGSettings. It captures
    // nothing, which lets it be part of a constexpr kind.
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<SVGSettings>(
        ZuCommonNS::name::svg_settings, [](ZuRCObject& child, const ZuRCObject& parent) {
            // Where copied images are written is the host's choice: a document's own configuration could otherwise
            // send them into any folder (a prefix may hold "../" too).
            auto& own = static_cast<SVGSettings&>(child).members();
            const auto& host = static_cast<const SVGSettings&>(parent).members();
            // The host's values are copied even when they are empty, so a document's own path or
            // prefix never survives this step. The other options keep what the document chose.
            own.copyImagePath = host.copyImagePath;
            own.copyImagePrefix = host.copyImagePrefix;
        });
    return s_kind;
}

} // namespace GyrEngine
