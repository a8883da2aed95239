// Building the background layers of an area from its traits, and the per-layer values that depend on the area.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "common/ZuUri.h"
#include "fotree/FObject.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"
#include "properties/FPPrefix.h"
#include "traits/QmBackgroundLayers.h"

#include <stdexcept>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Only a string whose unit is rawString is split into layers. A string tagged with another unit,
// such as the uri values stored below, counts as one finished value.
bool isPlainString(const ZuValue& value)
{
    return value.isString() && value.getUnit() == ZuUnitType::rawString;
}

bool isNoneKeyword(const ZuValue& value)
{
    return value.isName() && value.getNameValue() == name::none;
}

} // namespace

// The image trait alone decides how many layers there are. Its list is built first, its length
// becomes the count, and the other lists are then filled to at least that length. Calling it again
// replaces every list, so values put in by the setters survive only if they also reached the
// trait. Without an area nothing is touched.
void QmBackground::initGraphicImage()
{
    Area* area = m_area;
    if (!area)
        return;
    Layers& lists = layers();
    lists.images.clear();
    lists.imageValues.clear();
    lists.imageUris.clear();

    const ZuValue images = area->getTrait(fp::background_image);
    const bool loaded = area->hasFlag(AreaFlag::Loaded);
    if (isNoneKeyword(images)) {
        // One layer without an image.
        lists.imageValues.emplace_back();
        lists.imageUris.emplace_back();
    } else if (isPlainString(images)) {
        // A comma-separated list: a url() reference or a gradient call is one token whatever commas it holds.
        const FObject* setup = !loaded && area->getFObject() ? area->getBackgroundSetupBy() : area->getSetupBy();
        ZuTokenizer tokens(images.toString());
        // Each pass starts on an image token and, if a comma follows, ends by reading the token
        // after that comma. A comma at the very end therefore adds no layer: the read after it
        // gives null and the loop stops.
        for (ZuValue token = tokens.nextTokenValueFunc(false); !token.isNull();) {
            if (isNoneKeyword(token)) {
                // A none inside a list still takes its place in both lists. In `url(a.png), none,
                // url(b.png)` the last image has to stay layer 2, or it would pick up the position
                // and size meant for layer 1.
                lists.imageValues.emplace_back();
                lists.imageUris.emplace_back();
            } else {
                const UnicodeString text = token.toString();
                lists.imageValues.emplace_back(text);
                // With a CSS setup object the text is resolved against that object's base URI. In
                // the other case, including no setup object at all, the text becomes a reference
                // as it stands.
                const ZuUri uri = setup && setup->isCSS()
                                      ? ZuUri(ZuUri(setup->getBaseUri(), ZuUriKind::Reference), text)
                                      : ZuUri(text, ZuUriKind::Reference);
                lists.imageUris.emplace_back(uri.toString(), ZuUnitType::uri);
            }
            token = tokens.nextTokenValueFunc(false);
            if (token.isNull())
                break;
            // An item must be followed by a comma or the end. For anything else the entries
            // gathered so far are dropped, and the unsplit value fills both lists as a single
            // layer.
            if (!token.isDelimiter(u',')) {
                // Not a list after all: one layer of the whole value.
                lists.imageValues.assign(1, images);
                lists.imageUris.assign(1, images);
                break;
            }
            token = tokens.nextTokenValueFunc(false);
        }
    } else {
        lists.imageValues.push_back(images);
        lists.imageUris.push_back(images);
    }

    // Each branch above adds to the value list and the URI list in step, so either length would
    // serve as the count.
    const int count = int(lists.imageUris.size());
    lists.positionX = parseMultiplePosition(area->getTrait(fp::background_position_horizontal), count);
    lists.positionY = parseMultiplePosition(area->getTrait(fp::background_position_vertical), count);
    // Every other per-layer value, from its trait.
    static const std::pair<std::vector<ZuValue> Layers::*, FPName> s_perLayer[] = {
        {&Layers::contentTypes, fp::background_content_type},
        {&Layers::contentWidths, fp::background_content_width},
        {&Layers::contentHeights, fp::background_content_height},
        {&Layers::scalings, fp::background_scaling},
        {&Layers::repeats, fp::background_repeat},
        {&Layers::attachments, fp::background_attachment},
        {&Layers::origins, fp::background_origin},
        {&Layers::clips, fp::background_clip},
        {&Layers::sizes, fp::background_size},
        {&Layers::resolutions, fp::background_image_resolution},
    };
    // A list with fewer items than layers is repeated, and one with more keeps its extra items.
    // The table holds member pointers, so a new per-layer list needs just one more row there.
    for (const auto& [list, trait] : s_perLayer)
        lists.*list = parseMultipleValues(area->getTrait(trait), count);

    for (int layer = 0; layer < count; ++layer) {
        GraphicImageLoader loader;
        ZuPtr<Image> image = loader.loadGraphicImage(area, name::background_image, layer);
        if (image && loaded)
            GraphicImageLoader::setContentSize(image.get(), Layers::entry(lists.contentWidths, layer).getLengthValue(),
                                               Layers::entry(lists.contentHeights, layer).getLengthValue());
        // A null image is stored too. The position in this list is the layer number, and
        // getLayersCount() is its length, so skipping failures would shift later layers.
        lists.images.push_back(std::move(image));
    }
}

ZuColor QmBackground::getColor() const
{
    const ZuValue color = m_area ? m_area->getTrait(fp::background_color) : ZuValue();
    return color.isColor() ? color.getColorValue() : ZuColor::noColor();
}

// Changes the list entry and then writes the whole list back to the trait, so that a later
// initGraphicImage() reads the new width. The entry must already exist: at() throws
// std::out_of_range for a layer past the list, for a negative layer, which turns into a huge
// index, and for storage that layers() has only just allocated.
void QmBackground::setContentWidth(int layer, ZuLength width)
{
    Layers& lists = layers();
    lists.contentWidths.at(std::size_t(layer)) = ZuValue(width);
    if (m_area)
        m_area->setTrait(fp::background_content_width, makeMultipleValues(lists.contentWidths));
}

void QmBackground::setContentHeight(int layer, ZuLength height)
{
    Layers& lists = layers();
    lists.contentHeights.at(std::size_t(layer)) = ZuValue(height);
    if (m_area)
        m_area->setTrait(fp::background_content_height, makeMultipleValues(lists.contentHeights));
}

ZuName QmBackground::getClip(int layer) const
{
    // An empty name here means that no clip was found, whether for lack of layers, of a list or of
    // a usable item. The default is then chosen by the kind of area.
    ZuName clip = m_layers ? Layers::boxOf(m_layers->clips, layer) : ZuName();
    const bool css = m_area && m_area->isCSS();
    if (clip.isEmpty())
        clip = css ? name::border_box : name::padding_box;
    // A background scrolled with the content is clipped to the padding box.
    if (clip == name::border_box && getAttachment(layer) == name::local)
        return name::padding_box;
    return clip;
}

ZuValue QmBackground::getResolution(int layer) const
{
    if (m_layers && !m_layers->resolutions.empty()) {
        const ZuValue& entry = Layers::entry(m_layers->resolutions, layer);
        // An empty entry counts as unset and falls through to the property's initial value, just
        // as a missing list does.
        if (!entry.isEmpty())
            return entry;
    }
    const bool css = m_area && m_area->isCSS();
    FPName property;
    // The same local name is looked up in the CSS or the extensions namespace, so the initial
    // value returned can depend on which kind of area asks.
    property.construct(css ? name::ns_css : name::ns_extensions, name::background_image_resolution, false);
    return property.getInitialValue();
}

} // namespace GyrEngine
