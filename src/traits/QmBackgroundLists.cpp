// The layer lists of a background: storage, the per-layer getters that need nothing of the area, and the list
// functions that split trait values into layers.
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "traits/QmBackgroundLayers.h"

#include <stdexcept>

namespace GyrEngine {

using namespace ZuCommonNS;

QmBackground::QmBackground(Area* area) noexcept : m_area(area) {}
QmBackground::~QmBackground() = default;

// Takes over the layers but not the area, which stays the one given to the constructor. A source
// without layers clears those held here, so the result never mixes old and new lists. The new
// storage is complete before the old one is released, which also makes copying from itself
// harmless.
void QmBackground::copyLayersFrom(const QmBackground& other)
{
    if (!other.m_layers) {
        m_layers.reset();
        return;
    }
    m_layers = std::make_unique<Layers>(*other.m_layers);
}

// Allocates on first use, so any caller that may change the lists can rely on the reference. The
// const getters can't allocate and test m_layers themselves, answering with a default.
QmBackground::Layers& QmBackground::layers()
{
    if (!m_layers)
        m_layers = std::make_unique<Layers>();
    return *m_layers;
}

// Counts the images, which initGraphicImage() fills last. While it is still loading them, this
// count is lower than the length of the other lists.
int QmBackground::getLayersCount() const
{
    return m_layers ? int(m_layers->images.size()) : 0;
}

QmBackground::Image* QmBackground::getGraphicImage(int layer) const
{
    // Unlike the value getters, which wrap through entry(), an image index is checked strictly:
    // layer 2 of a two-layer background gives null, not the image of layer 0.
    if (!m_layers || layer < 0 || layer >= int(m_layers->images.size()))
        return nullptr;
    return m_layers->images[std::size_t(layer)].get();
}

// Layers may exist without any image. A background of none has one layer with a null image, so the
// layer count is 1 while the answer here is false.
bool QmBackground::hasBackgroundImage() const
{
    if (!m_layers)
        return false;
    for (const auto& image : m_layers->images)
        if (image)
            return true;
    return false;
}

ZuValue QmBackground::getImageValue(int layer) const
{
    return m_layers ? Layers::entry(m_layers->imageValues, layer) : ZuValue();
}

ZuValue QmBackground::getImageUri(int layer) const
{
    return m_layers ? Layers::entry(m_layers->imageUris, layer) : ZuValue();
}

UnicodeString QmBackground::getContentType(int layer) const
{
    if (!m_layers || m_layers->contentTypes.empty())
        return ZuName(name::auto_).toString();
    return Layers::entry(m_layers->contentTypes, layer).toString();
}

// Changes the list alone and leaves the trait as it was, so the type is lost when the layers are
// built again. The width and height setters do write their traits. A layer without an entry makes
// at() throw std::out_of_range.
void QmBackground::setContentType(int layer, const UnicodeString& type)
{
    layers().contentTypes.at(std::size_t(layer)) = ZuValue(type);
}

ZuValue QmBackground::getContentWidth(int layer) const
{
    if (!m_layers || m_layers->contentWidths.empty())
        return ZuValue(ZuName(name::auto_));
    return Layers::entry(m_layers->contentWidths, layer);
}

ZuValue QmBackground::getContentHeight(int layer) const
{
    if (!m_layers || m_layers->contentHeights.empty())
        return ZuValue(ZuName(name::auto_));
    return Layers::entry(m_layers->contentHeights, layer);
}

ZuName QmBackground::getScaling(int layer) const
{
    if (!m_layers || m_layers->scalings.empty())
        return name::uniform;
    return Layers::entry(m_layers->scalings, layer).getNameValue();
}

namespace {

// The first word of a text (up to the first blank), or the second (after the first blank, up to a comma), as a
// name; the empty name when there is no such word.
ZuName wordOf(const ZuValue& value, bool second)
{
    const UnicodeString text = value.toString();
    const int32_t blank = text.indexOf(u' ');
    // Without a blank the whole text is the first word. For `repeat no-repeat` the first word is
    // `repeat` and the second `no-repeat`.
    if (!second)
        return ZuName(blank < 0 ? text : UnicodeString(text, 0, blank));
    if (blank < 0)
        return ZuName();
    UnicodeString rest(text, blank + 1);
    const int32_t comma = rest.indexOf(u',');
    if (comma >= 0)
        rest.truncate(comma);
    rest.trim();
    return rest.isEmpty() ? ZuName() : ZuName(rest);
}

} // namespace

namespace {

// The repeat of one axis: the other axis's one-axis keyword (`repeat-y` for the horizontal axis) does not
// repeat along it, and anything unknown repeats.
ZuName repeatOnAxis(ZuName keyword, ZuName otherAxisOnly)
{
    switch (keyword) {
    case name::no_repeat:
    case name::repeat:
    case name::round:
    case name::space:
    case name::paginate:
        return keyword;
    default:
        // Seen from the horizontal axis, `repeat-y` becomes no-repeat, while `repeat-x` matches
        // nothing above and ends as repeat. An empty name also ends as repeat.
        return keyword == otherAxisOnly ? ZuName(name::no_repeat) : ZuName(name::repeat);
    }
}

} // namespace

ZuName QmBackground::getRepeatX(int layer) const
{
    const ZuValue entry = m_layers ? Layers::entry(m_layers->repeats, layer) : ZuValue();
    // An item of one word was stored by parseMultipleValues() as a single token value, and an item
    // of two words as text. A name therefore speaks for both axes, while in a text the first word
    // is for this axis and the second for the vertical one.
    return repeatOnAxis(entry.isName() ? entry.getNameValue() : wordOf(entry, false), name::repeat_y);
}

ZuName QmBackground::getRepeatY(int layer) const
{
    const ZuValue entry = m_layers ? Layers::entry(m_layers->repeats, layer) : ZuValue();
    return repeatOnAxis(entry.isName() ? entry.getNameValue() : wordOf(entry, true), name::repeat_x);
}

ZuName QmBackground::getAttachment(int layer) const
{
    if (!m_layers || m_layers->attachments.empty())
        return ZuName();
    const ZuValue& entry = Layers::entry(m_layers->attachments, layer);
    // For an entry kept as text the second word is the one that counts: `scroll local` gives
    // `local`. An empty name means that no attachment is known, and getClip() then leaves the clip
    // box alone.
    return entry.isName() ? entry.getNameValue() : wordOf(entry, true);
}

ZuName QmBackground::Layers::boxOf(const std::vector<ZuValue>& list, int layer)
{
    if (list.empty())
        return ZuName();
    const ZuValue& entry = Layers::entry(list, layer);
    if (entry.isName() && !entry.getNameValue().isEmpty())
        return entry.getNameValue();
    // A text of several boxes: the item of the layer, or the last one that names a box.
    ZuTokenizer items(entry.toString());
    ZuName answer;
    // Reads on until the item of this layer. With `border-box, padding-box`, layer 0 gives
    // `border-box`, and layer 5 runs out after two items and keeps `padding-box`. A negative layer
    // never enters the loop and gives the empty name.
    for (int item = 0; item <= layer; ++item) {
        const UnicodeString text = items.nextSeparatedValue(u',', true);
        if (text.isEmpty())
            break;
        answer = ZuName(text);
    }
    return answer;
}

ZuName QmBackground::getOrigin(int layer) const
{
    // Adds no default of its own, unlike getClip(), so callers must be ready for an empty name.
    return m_layers ? Layers::boxOf(m_layers->origins, layer) : ZuName();
}

namespace {

// Splits the text of a value at commas, trimming each item.
std::vector<UnicodeString> commaItems(const ZuValue& value)
{
    std::vector<UnicodeString> items;
    const UnicodeString text = value.toString();
    ZuTokenizer splitter(text);
    while (splitter.hasMoreTokens()) {
        // The position is remembered to prove progress. If a read consumes nothing, the loop ends
        // instead of adding items forever.
        const int32_t before = splitter.getPosition();
        items.push_back(splitter.nextSeparatedValue(u',', true));
        if (splitter.getPosition() == before)
            break;
    }
    return items;
}

template <class T> void repeatUpTo(std::vector<T>& list, int count)
{
    // The original length is fixed before the list grows, so only the given items are repeated:
    // `a, b` for 5 layers becomes a, b, a, b, a. An empty list stays empty, a negative count acts
    // as 0, and a list already longer than the count isn't cut. Pushing an element of the same
    // vector is allowed even when it reallocates.
    const std::size_t given = list.size();
    for (std::size_t i = 0; given > 0 && list.size() < std::size_t(std::max(count, 0)); ++i)
        list.push_back(list[i % given]);
}

bool isPlainString(const ZuValue& value)
{
    return value.isString() && value.getUnit() == ZuUnitType::rawString;
}

} // namespace

std::vector<ZuValue> parseMultipleValues(const ZuValue& value, int count)
{
    std::vector<ZuValue> list;
    if (isPlainString(value)) {
        for (const UnicodeString& item : commaItems(value)) {
            ZuTokenizer tokens(item);
            // Two tokens are read just to tell simple items from compound ones. A single token is
            // stored as its typed value; anything longer stays as text for the getter to take
            // apart. For `50%, 10pt 20pt` and 3 layers the list is the value 50%, the text `10pt
            // 20pt`, and 50% again.
            const ZuValue first = tokens.nextTokenValueSigned();
            const ZuValue second = tokens.nextTokenValueSigned();
            list.push_back(second.isNull() ? first : ZuValue(item));
        }
    } else {
        list.push_back(value);
    }
    repeatUpTo(list, count);
    return list;
}

std::vector<QmBackground::Position> parseMultiplePosition(const ZuValue& value, int count)
{
    std::vector<QmBackground::Position> list;
    // Unlike parseMultipleValues(), this works on the text of any kind of value, so a single
    // length or keyword takes the same path as a list.
    for (const UnicodeString& item : commaItems(value)) {
        ZuTokenizer tokens(item);
        const ZuValue first = tokens.nextTokenValueSigned();
        const ZuValue second = tokens.nextTokenValueSigned();
        QmBackground::Position position;
        // Keyword and offset may come in either order, and both end in the same two fields: `right
        // 10pt` and `10pt right` each give the keyword right and the offset 10pt. A keyword alone
        // leaves the offset null.
        if (first.isName()) {
            position.m_keyword = first.getNameValue();
            position.m_offset = second;
            if (!second.isNull()) {
                ZuValue next = tokens.nextTokenValueSigned();
                if (!next.isNull()) {
                    // More than one term after the keyword turns the offset into an array that
                    // starts with the first term, so `right 10pt 5%` keeps both. A single term
                    // stays a plain value.
                    ZuValue terms = second;
                    terms.makeArray();
                    for (; !next.isNull(); next = tokens.nextTokenValueSigned())
                        terms.addItem(next);
                    position.m_offset = terms;
                }
            }
        } else {
            position.m_offset = first;
            if (second.isName()) {
                position.m_keyword = second.getNameValue();
            } else if (!second.isNull()) {
                ZuValue terms = first;
                terms.makeArray();
                ZuValue next = second;
                // Collects terms up to the keyword. In `10pt 5% left` the array gets 10pt and 5%,
                // then the name stops the loop and becomes the keyword.
                for (; !next.isNull() && !next.isName(); next = tokens.nextTokenValueSigned())
                    terms.addItem(next);
                position.m_offset = terms;
                position.m_keyword = next.getNameValue();
            }
        }
        list.push_back(position);
    }
    repeatUpTo(list, count);
    return list;
}

// Does the reverse of parseMultipleValues() for the setters and the slicing code: one item per
// layer, in layer order, with commas between. An empty list gives an empty text.
ZuValue makeMultipleValues(const std::vector<ZuValue>& values)
{
    UnicodeString text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += u',';
        text += values[i].toString();
    }
    return ZuValue(text);
}

} // namespace GyrEngine
