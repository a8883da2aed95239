#include "Barcode.h"

#include "SvgSource.h"
#include "common/ZuDataUri.h"
#include "common/ZuStringUtil.h"
#include "graphic/GyrGraphicBarcode.h"
#include "graphic/QmGraphicImage.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <zint.h>

namespace GyrGraphic {

using namespace ZuCommonNS;
using ZuUtil::toUtf8;

namespace {

struct SymbolFree
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

[[noreturn]] void refuse(const std::string& detail)
{
    QmGraphicImage::throwError(QmGraphicError::InvalidBarcode,
                               icu::UnicodeString(u"Invalid barcode: ") + icu::UnicodeString::fromUTF8(detail));
}

// Our names for the common symbologies; any other is the encoder's own name in lower case.
int findSymbology(const std::string& name)
{
    static const std::pair<const char*, int> s_names[] = {
        {"code128", BARCODE_CODE128},
        {"gs1-128", BARCODE_GS1_128},
        {"ean128", BARCODE_GS1_128},
        {"code39", BARCODE_CODE39},
        {"ean13", BARCODE_EANX},
        {"ean8", BARCODE_EANX},
        {"ean", BARCODE_EANX},
        {"upca", BARCODE_UPCA},
        {"upce", BARCODE_UPCE},
        {"itf14", BARCODE_ITF14},
        {"qrcode", BARCODE_QRCODE},
        {"qr", BARCODE_QRCODE},
        {"datamatrix", BARCODE_DATAMATRIX},
        {"pdf417", BARCODE_PDF417},
        {"aztec", BARCODE_AZTEC},
    };
    for (const auto& [ours, id] : s_names)
        if (name == ours)
            return id;
    for (int id = 1; id < 512; ++id) {
        char encoderName[32] = {};
        if (!ZBarcode_ValidID(id) || ZBarcode_BarcodeName(id, encoderName) != 0)
            continue;
        std::string lower(encoderName);
        if (lower.rfind("BARCODE_", 0) == 0)
            lower.erase(0, 8);
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name)
            return id;
    }
    return 0;
}

// The largest module, in points (some 18mm): the drawing asks the text library for the human-readable text at a size
// that grows with the square of the module, which from a module of about 90pt the text library can no longer hold.
constexpr float s_maxModulePoints = 50.0f;
// The largest side of a barcode picture, in points: some 35 metres, larger than any page.
constexpr float s_maxSidePoints = 1.0e5f;

// A length parameter in points; `fallback` when absent, refused when unreadable, not positive or beyond `largest`.
float lengthParameter(const ZuDataUri& uri, const char16_t* name, float fallback, float largest)
{
    const std::string text = toUtf8(uri.getParameter(name));
    if (text.empty())
        return fallback;
    QmGraphicSVG::Dimension dimension;
    if (!parseSvgLength(text, dimension) || dimension.unit == ZuUnitType::percent || dimension.unit == ZuUnitType::em ||
        dimension.unit == ZuUnitType::ex || !(dimension.value > 0) || !std::isfinite(dimension.value))
        refuse("the parameter " + toUtf8(name) + " is no length: " + text);
    // A px is taken at 96 to the inch.
    const float points = dimension.unit == ZuUnitType::px ? dimension.value * 0.75f
                                                          : dimension.value * float(pointsPerUnit(dimension.unit));
    if (!(points > 0) || !(points <= largest))
        refuse("the parameter " + toUtf8(name) + " is out of range: " + text);
    return points;
}

std::string colourParameter(const ZuDataUri& uri, const char16_t* name, const char* fallback)
{
    std::string text = toUtf8(uri.getParameter(name));
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    if (text.empty())
        return fallback;
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        refuse("the parameter " + toUtf8(name) + " is no colour: " + text);
    return text;
}

// A coordinate or size as the float it is: the fewest digits that read back to it, never an exponent, which would
// round the coordinates of a picture over a thousand modules wide or high.
std::string number(float value)
{
    char buffer[64]; // the longest, the least denormal, takes 47
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr);
}

std::string escapeXml(const unsigned char* text)
{
    std::string out;
    for (; *text; ++text) {
        switch (*text) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += char(*text);
        }
    }
    return out;
}

} // namespace

std::string makeBarcodeSvg(const ZuDataUri& uri, const icu::UnicodeString& fontFamily)
{
    std::string type = toUtf8(uri.getParameter(u"type"));
    if (type.empty())
        type = "code128";
    const int symbology = findSymbology(type);
    if (!symbology)
        refuse("unknown barcode type " + type);
    std::string data;
    if (!uri.decode(data) || data.empty())
        refuse("no data to encode");

    const float module = lengthParameter(uri, u"module", 0.33f * 72.0f / 25.4f, s_maxModulePoints);
    const float barHeight = lengthParameter(uri, u"height", 15.0f * module, s_maxSidePoints);
    const std::string text = toUtf8(uri.getParameter(u"text"));
    const std::string quiet = toUtf8(uri.getParameter(u"quiet"));

    std::unique_ptr<zint_symbol, SymbolFree> symbol(ZBarcode_Create());
    if (!symbol)
        refuse("the encoder is not available");
    symbol->symbology = symbology;
    symbol->scale = 0.5f; // vector units of one module
    symbol->height = barHeight / module;
    symbol->show_hrt = text == "no" || text == "false" ? 0 : 1;
    if (!quiet.empty()) {
        // Read as its leading whole number, none counting as zero, as before; one beyond an int is refused.
        int modules = 0;
        if (std::from_chars(quiet.data(), quiet.data() + quiet.size(), modules).ec == std::errc::result_out_of_range)
            refuse("the parameter quiet is out of range: " + quiet);
        symbol->whitespace_width = std::max(0, modules);
    }
    if (symbology == BARCODE_GS1_128)
        symbol->input_mode = GS1_MODE;
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()), 0);
    if (status >= ZINT_ERROR || !symbol->vector)
        refuse(symbol->errtxt);

    const zint_vector& vector = *symbol->vector;
    if (!(vector.width * module <= s_maxSidePoints) || !(vector.height * module <= s_maxSidePoints))
        refuse("the symbol is larger than " + number(s_maxSidePoints) + "pt");
    const std::string bars = colourParameter(uri, u"color", "000000");
    const std::string spaces = colourParameter(uri, u"background", "ffffff");
    std::string family = toUtf8(fontFamily);
    if (family.empty())
        family = "sans-serif";
    // The family stands in an attribute between apostrophes.
    for (char& c : family)
        if (c == '\'' || c == '<' || c == '&')
            c = ' ';
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + number(vector.width * module) +
                      "pt' height='" + number(vector.height * module) + "pt' viewBox='0 0 " + number(vector.width) +
                      " " + number(vector.height) + "'>\n";
    svg += "<rect width='100%' height='100%' fill='#" + spaces + "'/>\n<g fill='#" + bars + "'>\n";
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        svg += "<rect x='" + number(r->x) + "' y='" + number(r->y) + "' width='" + number(r->width) + "' height='" +
               number(r->height) + "'/>\n";
    for (const zint_vector_hexagon* h = vector.hexagons; h; h = h->next) {
        svg += "<polygon points='";
        for (int corner = 0; corner < 6; ++corner) {
            const double angle = (h->rotation + 30 + corner * 60) * M_PI / 180.0;
            svg += number(h->x + float(h->diameter / 2 * std::sin(angle))) + "," +
                   number(h->y - float(h->diameter / 2 * std::cos(angle))) + " ";
        }
        svg += "'/>\n";
    }
    for (const zint_vector_circle* c = vector.circles; c; c = c->next)
        svg += "<circle cx='" + number(c->x) + "' cy='" + number(c->y) + "' r='" + number(c->diameter / 2) +
               (c->colour ? "' fill='#" + spaces : std::string()) + "'/>\n";
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        const char* anchor = s->halign == 1 ? "start" : s->halign == 2 ? "end" : "middle";
        svg += "<text x='" + number(s->x) + "' y='" + number(s->y) + "' font-size='" + number(s->fsize) +
               "' font-family='" + family + "' text-anchor='" + anchor + "'>" + escapeXml(s->text) + "</text>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

} // namespace GyrGraphic

namespace GyrGraphicBarcode {

bool isBarcodeMediaType(const icu::UnicodeString& mediaType)
{
    return mediaType == u"application/barcode" || mediaType == u"application/x-barcode";
}

} // namespace GyrGraphicBarcode
