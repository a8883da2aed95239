// QmBackground: the background layers of an area (Area::getBackground).
//
// Each layer has its own image and its own repeat, attachment, position, size, clip and origin boxes, content
// type and size, scaling and resolution, read from comma-separated trait lists, one item per layer; a list shorter
// than the layer count repeats from its first item. The lists are allocated only when initGraphicImage first builds
// them; until then every getter answers its default. The geometry of a layer (origin and clip rectangles, drawn size,
// position) and the slicing of a background over the pieces of a split area are computed from the area's rectangles on
// each call.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuRCObject.h"
#include "common/ZuRectT.h"
#include "common/ZuValue.h"
#include "traits/QmBorder.h"

#include <memory>
#include <vector>

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuRectT;

class Area;

class QmBackground
{
public:
    // One item of a background position list: an edge or centre keyword (left, right, top, bottom, center; 0 when
    // none) and the offset that goes with it (a length, a percentage, a plain number, a term list, or null).
    struct Position
    {
        ZuCommonNS::ZuName m_keyword;
        ZuCommonNS::ZuValue m_offset;

        bool isEmpty() const noexcept { return m_keyword.isEmpty() && m_offset.isNull(); }
        bool hasKeyword() const noexcept { return !m_keyword.isEmpty(); }
        bool hasOffset() const noexcept { return !m_offset.isNull(); }

        // A keyword sets the keyword, any other value the offset; the other member stays.
        Position& operator=(const ZuCommonNS::ZuValue& value)
        {
            if (value.isName())
                m_keyword = value.getNameValue();
            else
                m_offset = value;
            return *this;
        }

        // The keyword's text, then a blank and the offset's text when there is an offset: "right 10pt", "25%".
        UnicodeString toString() const
        {
            UnicodeString text = m_keyword.isEmpty() ? UnicodeString() : m_keyword.toString();
            if (!m_offset.isNull()) {
                if (!text.isEmpty())
                    text += u' ';
                text += m_offset.toString();
            }
            return text;
        }
    };

    // A layer's image as the image library loads it: a counted object, null when there is none.
    using Image = ZuCommonNS::ZuRCObject;

    explicit QmBackground(Area* area) noexcept;
    ~QmBackground();
    QmBackground(const QmBackground&) = delete;
    QmBackground& operator=(const QmBackground&) = delete;
    // Copies the lists of another area's background (a clone's); the gradient flag stays as constructed.
    void copyLayersFrom(const QmBackground& other);

    // (Re)builds every list from the area's current traits and loads the layer images.
    void initGraphicImage();

    int getLayersCount() const;
    // The image of layer `layer`; null past the last layer (no wrap-around).
    Image* getGraphicImage(int layer) const;
    bool hasBackgroundImage() const;
    // The image value of a layer as written (a gradient call, a URI, a string), the null value when none.
    ZuValue getImageValue(int layer) const;
    // The URI of a layer's image, the null value when none.
    ZuValue getImageUri(int layer) const;
    UnicodeString getContentType(int layer) const;
    // Sets entry `layer` itself; throws std::out_of_range past the end of the list.
    void setContentType(int layer, const UnicodeString& type);
    ZuValue getContentWidth(int layer) const;
    ZuValue getContentHeight(int layer) const;
    // Set entry `layer` to a length and write the whole list back as its trait; std::out_of_range past the end.
    void setContentWidth(int layer, ZuLength width);
    void setContentHeight(int layer, ZuLength height);
    ZuName getScaling(int layer) const;
    ZuName getRepeatX(int layer) const;
    ZuName getRepeatY(int layer) const;
    ZuName getAttachment(int layer) const;
    ZuName getClip(int layer) const;
    ZuName getOrigin(int layer) const;
    ZuValue getResolution(int layer) const;
    // The `background-color` trait; transparent (no colour) when it is no colour.
    ZuColor getColor() const;

    // The rectangle against which a layer's image is sized and placed, in the frame of the area's rectangles.
    ZuRectT<ZuLength> getOriginRect(int layer) const;
    // The rectangle to which a layer is painted; all edges 0 when nothing is visible.
    ZuRectT<ZuLength> getClipRect(int layer) const;
    // The drawn size of a layer's image; a caller that fixed one dimension passes it, NaN otherwise.
    ZuSizeT<ZuLength> getBackgroundSize(int layer, ZuLength givenWidth, ZuLength givenHeight) const;
    ZuLength getImageWidth(int layer, ZuLength givenHeight) const;
    ZuLength getImageHeight(int layer, ZuLength givenWidth) const;
    // The offset of a layer's image from the origin rectangle's left (top when `vertical`) edge.
    ZuLength getPosition(bool vertical, int layer) const;

    // Continues the background of the previous piece of a split area in this piece (box-decoration-break slice).
    void sliceGraphicImage();
    // Makes a gradient layer's image again at the size of its origin rectangle; a negative layer means all.
    void remakeGradientImage(int layer, bool force);

private:
    struct Layers;

    Layers& layers();

    Area* m_area;
    std::unique_ptr<Layers> m_layers;
    bool m_forceGradientRemake = true;
};

// A list of per-layer values: the comma-separated items of a string (an item of several words stays one string),
// or the value alone, repeated from its first item up to `count` items.
std::vector<ZuValue> parseMultipleValues(const ZuValue& value, int count);
std::vector<QmBackground::Position> parseMultiplePosition(const ZuValue& value, int count);
// The texts of the values joined by commas without blanks, as a plain string.
ZuValue makeMultipleValues(const std::vector<ZuValue>& values);

} // namespace GyrEngine
