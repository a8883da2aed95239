// The background shorthand: a colour for the whole value and, for each comma-separated layer, an image, a
// position, a size, a repeat, an attachment, an origin and a clip. Layers after the first are appended to each
// longhand as comma-separated text, which the area's background splits again, one entry per layer.
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "properties/FPEvaluator.h"
#include "properties/FPRefiner.h"
#include "properties/FPRefinerShorthandRules.h"

#include <array>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;
using Position = QmBackground::Position;
using shorthand::isInheritKeywordOrPropFunc;
using shorthand::isOffset;

namespace {

// One layer as the components fill it; every member empty at first.
struct BackgroundShorthand
{
    ZuValue image;
    // An axis stays empty until a component places it. The completion step relies on this to tell
    // a position with one axis given from a layer with no position at all.
    Position horizontal;
    Position vertical;
    // The second slot stays null when only one value was written, and the longhand then carries
    // just the first.
    std::array<ZuValue, 2> size;
    std::array<ZuValue, 2> repeat;
    ZuValue attachment;
    ZuValue origin;
    ZuValue clip;
};

// The initial value of a longhand in the caller's namespace, or the keyword when it has none.
ZuValue initialOr(ZuName namespaceUri, ZuName longhand, const ZuValue& fallback)
{
    FPName property;
    property.construct(namespaceUri, longhand, false);
    const ZuValue initial = property.getInitialValue();
    return initial.isNull() ? fallback : initial;
}

ZuValue plainText(const UnicodeString& text)
{
    return ZuValue(text, ZuUnitType::rawString);
}

UnicodeString pairText(const std::array<ZuValue, 2>& slots)
{
    UnicodeString text = slots[0].toString();
    if (!slots[1].isNull()) {
        text += u' ';
        text += slots[1].toString();
    }
    return text;
}

// A lone value keeps its own kind, so a single keyword stays a keyword. Two values can only be
// stored as text, such as `auto auto`.
ZuValue pairValue(const std::array<ZuValue, 2>& slots)
{
    return slots[1].isNull() ? slots[0] : plainText(pairText(slots));
}

// A keyword such as `none` must stay a bare word in the list; every other image is written in its
// URL form.
UnicodeString imageText(const ZuValue& image)
{
    return image.isName() ? image.toString() : image.toUrlString(1);
}

// The reading of one value into layers and a colour.
class BackgroundReader
{
public:
    // Feeds the components through take() in order and answers false if one of them did not fit.
    // Nothing is reset at the start, so a reader serves for one value.
    bool read(const std::vector<ZuValue>& components);
    std::vector<BackgroundShorthand>& layers() { return m_layers; }
    const ZuValue& colour() const { return m_colour; }

private:
    void take(const ZuValue& c);
    shorthand::PositionPlacement placement()
    {
        // Built anew for each position component, because the last layer changes at every comma
        // and m_previous after every component.
        return {m_layers.back().horizontal, m_layers.back().vertical, m_previous, m_error};
    }
    // Fills a slot once. A second value for the same slot keeps the first and marks the whole
    // shorthand as invalid.
    void fill(ZuValue& slot, const ZuValue& c)
    {
        if (slot.isNull())
            slot = c;
        else
            m_error = true;
    }

    // Starts with one layer, so back() and front() are valid even when there are no components.
    std::vector<BackgroundShorthand> m_layers = std::vector<BackgroundShorthand>(1);
    // Held outside the layers, since the whole value has a single colour.
    ZuValue m_colour;
    int m_sizeSlot = 0; // 1 or 2 after "/"
    ZuName m_previous;  // the position keyword just read
    // Once set it stays set; reading goes on to the end and read() reports it there.
    bool m_error = false;
};

bool BackgroundReader::read(const std::vector<ZuValue>& components)
{
    for (const ZuValue& c : components) {
        take(c);
        const ZuName keyword = c.getNameValue();
        const bool position = keyword == name::left || keyword == name::right || keyword == name::top ||
                              keyword == name::bottom || keyword == name::center;
        // Updated only after take(), so that placement sees the keyword of the component before
        // the current one. Any component that is no position keyword clears it, so only directly
        // adjacent keywords count as a pair.
        m_previous = position ? keyword : ZuName();
    }
    return !m_error;
}

// Sorts one component into the last layer or the colour. The order of the tests matters: a pending
// size comes first, then colours and offsets, then keywords, and whatever nothing else claims
// becomes the image.
void BackgroundReader::take(const ZuValue& c)
{
    BackgroundShorthand& layer = m_layers.back();
    const ZuName keyword = c.getNameValue();

    // Must precede the offset test, or a number after the slash could be taken for a position. For
    // `/ auto auto` the slash sets the slot to 1, the first `auto` fills size[0] and moves it to
    // 2, and the second fills size[1] and sets it back to 0.
    if (m_sizeSlot != 0) {
        const bool number = (c.getKind() == ZuValue::Kind::integer || c.isReal()) && !c.isDelimiter();
        if (number || keyword == name::auto_) {
            ZuValue& slot = layer.size[m_sizeSlot - 1];
            if (slot.isNull())
                slot = c; // a filled slot keeps its value
            m_sizeSlot = m_sizeSlot == 1 ? 2 : 0;
            return;
        }
        // Any other component ends the size. The slot is cleared first, so that in `/ auto
        // no-repeat` the last word falls through and is read as a repeat.
        const int sizeSlot = m_sizeSlot;
        m_sizeSlot = 0;
        if (keyword == name::contain || keyword == name::cover) {
            // background-size takes these keywords, so the size does too; nothing follows them in a size.
            ZuValue& slot = layer.size[sizeSlot - 1];
            if (slot.isNull())
                slot = c;
            return;
        }
    }

    if (c.isColor()) {
        fill(m_colour, c);
        return;
    }
    if (isOffset(c)) {
        placement().offset(c);
        return;
    }
    switch (keyword) {
    case name::left:
    case name::right:
        placement().horizontalKeyword(keyword);
        return;
    case name::top:
    case name::bottom:
        placement().verticalKeyword(keyword);
        return;
    case name::center:
        placement().center();
        return;
    case name::repeat:
    case name::no_repeat:
    case name::space:
    case name::round:
        // The first keyword goes to the first slot and the second to the other; a third is an
        // error through fill().
        if (layer.repeat[0].isNull())
            layer.repeat[0] = c;
        else
            fill(layer.repeat[1], c);
        return;
    case name::repeat_x:
    case name::repeat_y:
    case name::paginate:
        // These keywords cover both axes, so they take both slots. A further repeat keyword in the
        // layer then finds no free slot and is an error.
        if (!layer.repeat[0].isNull())
            m_error = true;
        else
            layer.repeat[0] = layer.repeat[1] = c;
        return;
    case name::scroll:
    case name::fixed:
    case name::local:
        fill(layer.attachment, c);
        return;
    case name::padding_box:
    case name::border_box:
    case name::content_box:
        // The first box is the origin and the second the clip; a third is an error. With only one,
        // the clip is copied from the origin later.
        if (layer.origin.isNull())
            layer.origin = c;
        else
            fill(layer.clip, c);
        return;
    case name::none:
        fill(layer.image, c);
        return;
    default:
        break;
    }
    if (c.isName()) {
        // A colour name is kept as the keyword itself; any other word is taken for an image.
        if (FPEvaluator::evalSystemColor(keyword).isColor())
            fill(m_colour, c);
        else
            fill(layer.image, c);
        return;
    }
    // Adding a layer may move the others in memory and leave `layer` dangling, so this branch
    // returns without touching it again.
    if (c.isDelimiter(u',')) {
        if (!m_colour.isNull())
            m_error = true; // a colour stands only in the last layer
        else
            m_layers.emplace_back();
        return;
    }
    if (c.isDelimiter(u'/')) {
        m_sizeSlot = 1;
        return;
    }
    // A layer has one image; a second one makes the value invalid.
    if (!layer.image.isNull()) {
        m_error = true;
        return;
    }
    if (c.isString() && c.getUnit() == ZuUnitType::quotedString)
        layer.image = plainText(ZuCommonNS::ZuUtil::quoteString(c.getStringValue(), 7));
    else
        layer.image = c;
}

} // namespace

bool FPRefiner::expandBackgroundShorthand(const std::vector<ZuValue>& components, ZuName namespaceUri, ZuValue& result)
{
    const bool cssForm = namespaceUri == name::ns_css;
    // Such a value stands for the whole shorthand, so it is handed unread to the longhands. It is
    // recognised only when it is the sole component.
    if (components.size() == 1 && isInheritKeywordOrPropFunc(components[0])) {
        const ZuValue& whole = components[0];
        for (ZuName longhand :
             {name::background_color, name::background_image, name::background_size, name::background_repeat,
              name::background_attachment, name::background_origin, name::background_clip})
            result.setNamedItem(longhand, whole);
        // The XSL-FO form has no background-position longhand: its two position properties take the value.
        if (cssForm) {
            result.setNamedItem(name::background_position, whole);
        } else {
            result.setNamedItem(name::background_position_horizontal, whole);
            result.setNamedItem(name::background_position_vertical, whole);
        }
        return false;
    }

    BackgroundReader reader;
    // The senses are opposite: read() answers true for success, this method for an invalid value.
    // So far only the reader has been filled, so `result` is still untouched.
    if (!reader.read(components))
        return true;

    // Missing members take the longhands' initial values.
    for (BackgroundShorthand& layer : reader.layers()) {
        if (layer.image.isNull())
            layer.image = initialOr(namespaceUri, name::background_image, ZuValue(name::none));
        // One given axis centres the other, so `left` alone is centred vertically. Only when both
        // are empty do the initial values apply, with 0% as the fallback.
        if (layer.horizontal.isEmpty() && !layer.vertical.isEmpty()) {
            layer.horizontal.m_keyword = name::center;
        } else if (!layer.horizontal.isEmpty() && layer.vertical.isEmpty()) {
            layer.vertical.m_keyword = name::center;
        } else if (layer.horizontal.isEmpty()) {
            const ZuValue zero(0.0, ZuUnitType::percent);
            layer.horizontal = initialOr(namespaceUri, name::background_position_horizontal, zero);
            layer.vertical = initialOr(namespaceUri, name::background_position_vertical, zero);
        }
        if (layer.size[0].isNull())
            layer.size[0] = initialOr(namespaceUri, name::background_size, ZuValue(name::auto_));
        if (layer.repeat[0].isNull())
            layer.repeat[0] = initialOr(namespaceUri, name::background_repeat, ZuValue(name::repeat));
        if (layer.attachment.isNull())
            layer.attachment = initialOr(namespaceUri, name::background_attachment, ZuValue(name::scroll));
        // A clip is filled only after an origin, so without an origin both are missing and each
        // takes its own default.
        if (!layer.origin.isNull()) {
            if (layer.clip.isNull())
                layer.clip = layer.origin;
        } else {
            layer.origin = initialOr(namespaceUri, name::background_origin, ZuValue(name::padding_box));
            layer.clip =
                initialOr(namespaceUri, name::background_clip, ZuValue(cssForm ? name::border_box : name::padding_box));
        }
    }

    const std::vector<BackgroundShorthand>& layers = reader.layers();
    const BackgroundShorthand& first = layers.front();
    ZuValue image = first.image;
    UnicodeString horizontalText = first.horizontal.toString();
    UnicodeString verticalText = first.vertical.toString();
    // The position is gathered in both shapes, since the caller's form is chosen only at the end.
    // Layers at `left top` and `right bottom` give `left,right` and `top,bottom` for the two axes,
    // and `left top,right bottom` for the pair.
    UnicodeString positionText = horizontalText + u' ' + verticalText;
    ZuValue size = pairValue(first.size);
    ZuValue repeat = pairValue(first.repeat);
    ZuValue attachment = first.attachment;
    ZuValue origin = first.origin;
    ZuValue clip = first.clip;

    // Turns the longhand into text at the first join: `auto` followed by a layer sized `auto auto`
    // becomes `auto,auto auto`. With a single layer this never runs and the values keep their
    // kinds.
    const auto append = [](const ZuValue& value, const UnicodeString& text) {
        return plainText(value.toString() + u',' + text);
    };
    for (std::size_t i = 1; i < layers.size(); ++i) {
        const BackgroundShorthand& layer = layers[i];
        // Only at the first join is `image` still the first layer's own value, which needs its URL
        // form. After that it is the joined list and must be taken as it stands.
        const UnicodeString before = i == 1 ? imageText(image) : image.toString();
        image = plainText(before + u',' + imageText(layer.image));
        horizontalText += u',' + layer.horizontal.toString();
        verticalText += u',' + layer.vertical.toString();
        positionText += u',' + layer.horizontal.toString() + u' ' + layer.vertical.toString();
        size = append(size, pairText(layer.size));
        repeat = append(repeat, pairText(layer.repeat));
        attachment = append(attachment, layer.attachment.toString());
        origin = append(origin, layer.origin.toString());
        clip = append(clip, layer.clip.toString());
    }

    FPName colourProperty;
    colourProperty.construct(namespaceUri, name::background_color, false);
    // The colour has no fallback keyword: the property's initial value is stored as it comes.
    const ZuValue colour = reader.colour().isNull() ? colourProperty.getInitialValue() : reader.colour();

    result.setNamedItem(name::background_color, colour);
    result.setNamedItem(name::background_image, image);
    result.setNamedItem(name::background_size, size);
    result.setNamedItem(name::background_repeat, repeat);
    result.setNamedItem(name::background_attachment, attachment);
    result.setNamedItem(name::background_origin, origin);
    result.setNamedItem(name::background_clip, clip);
    // The CSS form stores one position longhand, the XSL-FO form one for each axis, as in the
    // inherit case above.
    if (cssForm) {
        result.setNamedItem(name::background_position, plainText(positionText));
    } else {
        result.setNamedItem(name::background_position_horizontal, plainText(horizontalText));
        result.setNamedItem(name::background_position_vertical, plainText(verticalText));
    }
    return false;
}

} // namespace GyrEngine
