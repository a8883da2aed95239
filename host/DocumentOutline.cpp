#include "DocumentOutline.h"

#include "PdfDocument.h"
#include "areas/Area.h"
#include "areas/QmOutlineItem.h"
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

#include <cairo-pdf.h>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GyrHost {

using GyrEngine::Area;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
using ZuCommonNS::ZuUtil::toUtf8;
namespace name = ZuCommonNS::name;

namespace {

std::string itemText(const ZuValue& entry, ZuName item)
{
    return toUtf8(Area::getBookmarkNamedItem(entry, item).toString());
}

// Whether the PDF options ask for bookmark titles without ideographic variation selectors.
bool removesVariationSelectors(const Area& root)
{
    const GyrEngine::QmSettings* settings = root.getSettings();
    const GyrEngine::PDFSettings* pdf = settings ? settings->getGroup<GyrEngine::PDFSettings>() : nullptr;
    return pdf && pdf->members().removeIVSFromBookmark;
}

// Outline levels the PDF nests at most; deeper entries follow their ancestor at the last level. No document's
// elements nest deeper, and cairo takes time in proportion to the depth for each item: a saved tree nesting its
// outline a hundred thousand levels deep would take hours.
constexpr int s_maxOutlineDepth = 256;

void writeOutline(PdfDocument& pdf, const ZuValue& first, bool withoutSelectors)
{
    // Depth first without recursion: an entry, then its children under it, then its next sibling.
    struct Pending
    {
        ZuValue entry;
        int parent; // the outline item it goes under
        int depth;  // its level, from 1
    };
    std::vector<Pending> pending{{first, CAIRO_PDF_OUTLINE_ROOT, 1}};
    while (!pending.empty()) {
        auto [entry, parent, depth] = std::move(pending.back());
        pending.pop_back();
        if (!entry.isCompound())
            continue;
        std::string link;
        if (std::string internal = itemText(entry, name::internal_destination); !internal.empty())
            link = PdfDocument::internalLink(internal);
        else if (std::string external = itemText(entry, name::external_destination); !external.empty())
            link = PdfDocument::externalLink(external);
        PdfDocument::OutlineStyle style;
        style.open = Area::getBookmarkNamedItem(entry, name::starting_state).getNameValue() != name::hide;
        style.bold = Area::getBookmarkNamedItem(entry, name::font_weight).getNameValue() == name::bold;
        style.italic = Area::getBookmarkNamedItem(entry, name::font_style).getNameValue() == name::italic;
        icu::UnicodeString title = Area::getBookmarkNamedItem(entry, name::title).toString();
        if (withoutSelectors)
            title = GyrEngine::QmOutlineItem::removeIdeographicVariationSelectors(title);
        const int id = pdf.addOutline(parent, toUtf8(title), link, style);
        pending.push_back({entry.getNamedItem(name::next), parent, depth});
        if (depth < s_maxOutlineDepth)
            pending.push_back({entry.getNamedItem(name::child), id, depth + 1});
        else
            pending.push_back({entry.getNamedItem(name::child), parent, depth});
    }
}

// Reads the digits of a field of `width` digits at `at` into `value` when they lie within [low, high].
bool readField(const std::string& text, std::size_t& at, std::size_t width, int low, int high, int& value)
{
    if (at + width > text.size())
        return false;
    int number = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        number = number * 10 + (text[i] - '0');
    }
    if (number < low || number > high)
        return false;
    value = number;
    at += width;
    return true;
}

bool skip(const std::string& text, std::size_t& at, char c)
{
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

// A date of the document information in the form cairo takes (YYYY[-MM[-DD[Thh:mm:ss[zone]]]], the zone `Z` or
// ±hh:mm, which it reads only after the seconds), from ISO 8601 (`2024-01-15`, `2024-01-15T10:30`,
// `2024-01-15T10:30:00.5+09:00`) or the PDF form (`D:20240115103000+09'00'`). Nothing for any other text: cairo
// would copy it into the file as it came.
std::optional<std::string> pdfMetadataDate(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string::npos)
        return std::nullopt;
    const bool pdfForm = text.compare(at, 2, "D:") == 0;
    if (pdfForm)
        at += 2;
    // Each field after the year is optional, but only together with the ones before it. The PDF form has no
    // separators: a field is there when its digits are.
    auto digitAt = [&] { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    auto follows = [&](char separator) { return pdfForm ? digitAt() : skip(text, at, separator); };
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    if (!readField(text, at, 4, 0, 9999, year))
        return std::nullopt;
    int fields = 1;
    if (follows('-')) {
        if (!readField(text, at, 2, 1, 12, month))
            return std::nullopt;
        ++fields;
        if (follows('-')) {
            if (!readField(text, at, 2, 1, 31, day))
                return std::nullopt;
            ++fields;
            if (pdfForm ? digitAt() : skip(text, at, 'T') || skip(text, at, ' ')) {
                // ISO 8601 gives the minutes with the hour; the PDF form may stop after either.
                if (!readField(text, at, 2, 0, 23, hour) || (!pdfForm && !skip(text, at, ':')))
                    return std::nullopt;
                ++fields;
                if ((!pdfForm || digitAt()) && !readField(text, at, 2, 0, 59, minute))
                    return std::nullopt;
                if (follows(':') && !readField(text, at, 2, 0, 59, second))
                    return std::nullopt;
                if (!pdfForm && skip(text, at, '.'))
                    while (digitAt())
                        ++at;
            }
        }
    }
    std::string zone;
    if (fields >= 4 && at < text.size()) {
        if (text[at] == 'Z') {
            ++at;
            zone = "Z";
            if (pdfForm) // "Z00'00'" says the same
                while (digitAt() || (at < text.size() && text[at] == '\''))
                    ++at;
        } else if (text[at] == '+' || text[at] == '-') {
            const char sign = text[at++];
            int zoneHours = 0, zoneMinutes = 0;
            if (!readField(text, at, 2, 0, 23, zoneHours))
                return std::nullopt;
            skip(text, at, pdfForm ? '\'' : ':');
            if (at < text.size() && !readField(text, at, 2, 0, 59, zoneMinutes))
                return std::nullopt;
            if (pdfForm)
                skip(text, at, '\'');
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", sign, zoneHours, zoneMinutes);
            zone = buffer;
        }
    }
    if (at != text.size())
        return std::nullopt;
    char buffer[40];
    if (fields >= 4)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    else if (fields == 3)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    else if (fields == 2)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d", year, month);
    else
        std::snprintf(buffer, sizeof buffer, "%04d", year);
    return std::string(buffer) + zone;
}

} // namespace

void writeDocumentOutline(PdfDocument& pdf, const Area& root, const std::string& pageTitle)
{
    writeOutline(pdf, root.getBookmarkTree(), removesVariationSelectors(root));
    std::string title = toUtf8(root.getDocumentInfo(name::title).toString());
    if (title.empty())
        title = pageTitle;
    pdf.setInfo(PdfDocument::Info::Title, title);
    pdf.setInfo(PdfDocument::Info::Author, toUtf8(root.getDocumentInfo(name::author).toString()));
    pdf.setInfo(PdfDocument::Info::Subject, toUtf8(root.getDocumentInfo(name::subject).toString()));
    pdf.setInfo(PdfDocument::Info::Keywords, toUtf8(root.getDocumentInfo(name::keywords).toString()));
    for (auto [item, kind] : {std::pair{name::creation_date, PdfDocument::Info::CreationDate},
                              std::pair{name::modification_date, PdfDocument::Info::ModificationDate}})
        if (std::optional<std::string> date = pdfMetadataDate(toUtf8(root.getDocumentInfo(item).toString())))
            pdf.setInfo(kind, *date);
}

} // namespace GyrHost
