// Bookmark entries: escapes, the text form and its two readers.
#include "areas/BookmarkEntries.h"

#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"

#include <unicode/uchar.h>
#include <utility>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isNested(ZuName name)
{
    return name == name::child || name == name::next;
}

UnicodeString trimmed(const UnicodeString& text, int32_t start, int32_t end)
{
    UnicodeString piece(text, start, end - start);
    return piece.trim();
}

// Where the value that starts at `from` ends: at ";" or "}" outside braces (0 as the terminator at the end of the
// text). A backslash hides the code point after it.
struct ValueEnd
{
    int32_t end;
    UChar terminator;
};

ValueEnd scanValue(const UnicodeString& text, int32_t from)
{
    int depth = 0;
    const int32_t length = text.length();
    for (int32_t i = from; i < length; i = text.moveIndex32(i, 1)) {
        const UChar c = text.charAt(i);
        if (c == u'\\') {
            i = text.moveIndex32(i, 1);
            if (i >= length)
                break;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (depth == 0)
                return {i, u'}'};
            --depth;
        } else if (c == u';' && depth == 0) {
            return {i, u';'};
        }
    }
    return {length, 0};
}

int32_t firstItemPosition(const UnicodeString& text)
{
    const int32_t brace = text.indexOf(u'{');
    return brace < 0 ? 0 : brace + 1;
}

// The text of a scalar item as it is written.
UnicodeString itemText(const ZuValue& value)
{
    if (value.isString())
        return value.getStringValue();
    if (value.isColor())
        return value.toValueText();
    return value.toString();
}

} // namespace

UnicodeString escapeBookmarkText(const UnicodeString& text)
{
    UnicodeString escaped(text);
    escaped.findAndReplace(u"\\", u"\\\\");
    escaped.findAndReplace(u";", u"\\;");
    escaped.findAndReplace(u"{", u"\\{");
    escaped.findAndReplace(u"}", u"\\}");
    return escaped;
}

UnicodeString unescapeBookmarkText(const UnicodeString& text)
{
    UnicodeString plain(text);
    plain.findAndReplace(u"\\;", u";");
    plain.findAndReplace(u"\\{", u"{");
    plain.findAndReplace(u"\\}", u"}");
    plain.findAndReplace(u"\\\\", u"\\");
    return plain;
}

void setBookmarkNamedItem(ZuValue& entry, ZuName name, const ZuValue& value)
{
    if (!isNested(name) && value.isString())
        entry.setNamedItem(name, ZuValue(escapeBookmarkText(value.getStringValue())));
    else
        entry.setNamedItem(name, value);
}

ZuValue parseBookmark(const UnicodeString& text)
{
    ZuValue entry;
    const int32_t length = text.length();
    for (int32_t position = firstItemPosition(text); position < length;) {
        const int32_t colon = text.indexOf(u':', position);
        if (colon < 0)
            break;
        const ZuName name(trimmed(text, position, colon));
        const ValueEnd value = scanValue(text, colon + 1);
        entry.setNamedItem(name, ZuValue(trimmed(text, colon + 1, value.end)));
        if (value.terminator == 0)
            break;
        position = value.end + 1;
    }
    return entry;
}

ZuValue parseBookmarkEntries(const UnicodeString& text)
{
    // The entries open at this point of the text, innermost last, each with the item of its parent it fills.
    struct Open
    {
        ZuValue entry;
        ZuName item;
    };
    std::vector<Open> open;
    open.push_back({ZuValue(), ZuName()});
    ZuValue result;
    const int32_t length = text.length();
    int32_t position = firstItemPosition(text);

    // Closes the innermost entry at a "}"; then, in its parent, passes what follows the nested entry up to the end
    // of that item. Answers false when the text is done.
    auto close = [&](int32_t after) {
        for (;;) {
            Open done = std::move(open.back());
            open.pop_back();
            if (open.empty()) {
                result = done.entry;
                return false;
            }
            if (!done.entry.isNull())
                open.back().entry.setNamedItem(done.item, done.entry);
            const ValueEnd rest = scanValue(text, after);
            if (rest.terminator == 0)
                return false;
            position = rest.end + 1;
            if (rest.terminator == u';')
                return true;
            after = position;
        }
    };

    while (position < length) {
        // An entry may end where an item would start: an empty one right after its "{", any other after a ";"
        // that ends its last item.
        int32_t next = position;
        while (next < length && u_isUWhiteSpace(text.charAt(next)))
            ++next;
        if (next < length && text.charAt(next) == u'}') {
            if (!close(next + 1))
                break;
            continue;
        }
        int32_t colon = text.indexOf(u':', position);
        if (colon < 0)
            break;
        const ZuName name(trimmed(text, position, colon));
        int32_t start = colon + 1;
        while (start < length && u_isUWhiteSpace(text.charAt(start)))
            ++start;
        if (isNested(name) && start < length && text.charAt(start) == u'{') {
            open.push_back({ZuValue(), name});
            position = start + 1;
            continue;
        }
        const ValueEnd value = scanValue(text, colon + 1);
        open.back().entry.setNamedItem(name, ZuValue(trimmed(text, colon + 1, value.end)));
        if (value.terminator == 0)
            break;
        position = value.end + 1;
        if (value.terminator == u'}' && !close(position))
            break;
    }
    // Entries the text leaves open end with it.
    while (!open.empty()) {
        Open done = std::move(open.back());
        open.pop_back();
        if (open.empty())
            result = done.entry;
        else if (!done.entry.isNull())
            open.back().entry.setNamedItem(done.item, done.entry);
    }
    return result;
}

UnicodeString bookmarkEntryText(const ZuValue& entry)
{
    struct Frame
    {
        ZuValue entry;
        int nestedWritten; // 0: none yet, 1: the child, 2: both
        bool anyItem;
    };
    UnicodeString out;
    if (!entry.isCompound())
        return entry.isString() ? entry.getStringValue() : UnicodeString();
    std::vector<Frame> frames;
    auto enter = [&](const ZuValue& value) {
        out.append(u'{');
        Frame frame{value, 0, false};
        for (const auto& [name, item] : *value.getNamedValueMap()) {
            if (isNested(name))
                continue;
            if (frame.anyItem)
                out.append(u"; ");
            out.append(name.toString()).append(u": ").append(itemText(item));
            frame.anyItem = true;
        }
        frames.push_back(frame);
    };
    enter(entry);
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.nestedWritten == 2) {
            out.append(u'}');
            frames.pop_back();
            continue;
        }
        const ZuName name = frame.nestedWritten == 0 ? ZuName(name::child) : ZuName(name::next);
        ++frame.nestedWritten;
        const ZuValue nested = frame.entry.getNamedItem(name);
        if (nested.isNull())
            continue;
        if (frame.anyItem)
            out.append(u"; ");
        frame.anyItem = true;
        out.append(name.toString()).append(u": ");
        if (nested.isCompound())
            enter(nested); // invalidates `frame`
        else
            out.append(itemText(nested));
    }
    return out;
}

} // namespace GyrEngine
