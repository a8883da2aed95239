/*
 * Turns files, data URIs, document nodes and streams into image objects. Most requests end in
 * `fromBytes`, which picks the kind by media type or signature, and `makeRaster`, `makeSvg` or
 * PdfDocumentData then checks the data before an image exists. loadFromFile and makeBarcode ask
 * `cached` first and call `remember` last, so an image whose making threw is never kept. `m_lock`
 * guards the cache, the PDF bytes and the placeholders; it is taken for short lookups and updates,
 * not while a file is read or decoded.
 */
#include "graphic/QmGraphicLoader.h"

#include "Barcode.h"
#include "PdfDocumentData.h"
#include "RasterHeader.h"
#include "SvgSource.h"
#include "common/ZuDataUri.h"
#include "common/ZuDocument.h"
#include "common/ZuFileGate.h"
#include "common/ZuNode.h"
#include "common/ZuParser.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "graphic/GyrGraphicBarcode.h"
#include "graphic/QmGraphicPDF.h"
#include "graphic/QmGraphicRaster.h"
#include "graphic/QmGraphicSVG.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <iterator>
#include <sstream>
#include <unicode/uchar.h>

namespace GyrGraphic {

using namespace ZuCommonNS;

namespace {

using Bytes = QmGraphicImage::Bytes;

// The size is compared first, so data shorter than the prefix, empty data included, is simply no
// match.
bool startsWith(const std::string& bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size() && std::string_view(bytes).substr(0, prefix.size()) == prefix;
}

// The start of a text document, past a byte-order mark and blanks.
std::string_view textStart(const std::string& bytes)
{
    std::string_view text(bytes);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    // Only 4096 bytes are handed on, which bounds the search in `sniffKind`: a root element behind
    // a longer prolog is not seen there, and the media type has to decide. Text that is all blanks
    // gives an empty view.
    return start == std::string_view::npos ? std::string_view() : text.substr(start, 4096);
}

// The names are those gdk-pixbuf gives its loaders. BMP is the default branch, so a raster kind
// added to the header reader needs a case here and in `rasterMediaType`, or it would be decoded
// and labelled as BMP.
const char* rasterTypeName(QmGraphicKind kind)
{
    switch (kind) {
    case QmGraphicKind::PNG:
        return "png";
    case QmGraphicKind::JPEG:
        return "jpeg";
    case QmGraphicKind::GIF:
        return "gif";
    case QmGraphicKind::TIFF:
        return "tiff";
    default:
        return "bmp";
    }
}

const char16_t* rasterMediaType(QmGraphicKind kind)
{
    switch (kind) {
    case QmGraphicKind::PNG:
        return u"image/png";
    case QmGraphicKind::JPEG:
        return u"image/jpeg";
    case QmGraphicKind::GIF:
        return u"image/gif";
    case QmGraphicKind::TIFF:
        return u"image/tiff";
    default:
        return u"image/bmp";
    }
}

// Messages only: the name itself must stay empty for embedded data, because `fromBytes` also
// passes it on as the base of an SVG's references.
icu::UnicodeString describe(const icu::UnicodeString& name)
{
    return name.isEmpty() ? icu::UnicodeString(u"(embedded data)") : name;
}

// Decodes the whole image once, so that a truncated or damaged file is refused now rather than drawn half.
void checkDecodes(const std::string& bytes, QmGraphicKind kind, const icu::UnicodeString& name)
{
    // A JPEG decoder fills a missing end with grey and calls it a success: the end marker must be there.
    if (kind == QmGraphicKind::JPEG && bytes.rfind("\xFF\xD9") == std::string::npos)
        QmGraphicImage::throwError(QmGraphicError::Corrupt, u"Damaged image (truncated): " + describe(name));
    // A null loader means that gdk-pixbuf has no decoder for the type; `whole` then stays false
    // and the error text becomes the detail of the message.
    GError* error = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(rasterTypeName(kind), &error);
    bool whole = false;
    if (loader) {
        // A failed write has already filled `error`, and a GError must not be set twice, so the
        // close that follows gets a null pointer in that case and the first reason survives.
        whole = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
        // Closing reports what the data lacked; it must be closed in any case.
        whole = gdk_pixbuf_loader_close(loader, whole ? &error : nullptr) && whole;
        // Both calls can succeed without a picture having come out, so the pixbuf itself is asked
        // for as well.
        whole = whole && gdk_pixbuf_loader_get_pixbuf(loader);
        g_object_unref(loader);
    }
    icu::UnicodeString detail;
    if (error) {
        detail = icu::UnicodeString::fromUTF8(error->message);
        g_error_free(error);
    }
    // Thrown only now, after the loader and the error are released, since neither is held by an
    // object that an exception would clean up.
    if (!whole) {
        icu::UnicodeString message = u"Damaged image: " + describe(name);
        if (!detail.isEmpty())
            message += u": " + detail;
        QmGraphicImage::throwError(QmGraphicError::Corrupt, message);
    }
}

// The checks go from cheap to costly: size present, size allowed, header not cut short, and only
// then the full decoding. Moving `checkDecodes` up would let a small file that claims a huge size
// allocate its pixels before the limit is applied.
ZuPtr<QmGraphicImage> makeRaster(Bytes bytes, const icu::UnicodeString& name)
{
    const RasterHeader header = readRasterHeader(*bytes);
    if (!header.complete || header.width <= 0 || header.height <= 0)
        QmGraphicImage::throwError(QmGraphicError::Corrupt,
                                   u"Damaged image (no size in its header): " + describe(name));
    // Both factors are widened before they are multiplied: 65536 by 65536 would overflow an int.
    // The limit is 67,108,864 pixels, so 8000 by 8000 (64,000,000) passes and 10000 by 10000
    // (100,000,000) is refused.
    const std::uint64_t pixels = std::uint64_t(header.width) * std::uint64_t(header.height);
    if (pixels > QmGraphicRaster::s_maxPixels) {
        const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height);
        QmGraphicImage::throwError(QmGraphicError::TooLarge, u"Image too large (" + icu::UnicodeString::fromUTF8(size) +
                                                                 u" pixels): " + describe(name));
    }
    if (header.truncated)
        QmGraphicImage::throwError(QmGraphicError::Corrupt, u"Damaged image (truncated): " + describe(name));
    checkDecodes(*bytes, header.kind, name);
    // The kind and the media type come from the header that was read, not from what the caller
    // declared, so a PNG served as image/jpeg is labelled image/png.
    return ZuPtr<QmGraphicImage>(new QmGraphicRaster(header.kind, std::move(bytes), rasterMediaType(header.kind),
                                                     header.width, header.height, header.resolutionX,
                                                     header.resolutionY));
}

ZuPtr<QmGraphicImage> makeSvg(QmGraphicKind kind, const std::string& bytes, const icu::UnicodeString& base,
                              const icu::UnicodeString& name, const GYRParameters* parameters)
{
    // Without parameters external entities stay out. The image gets the bytes that prepareSvg
    // returns, not the ones passed in.
    SvgSource source = prepareSvg(bytes, base, describe(name), parameters && parameters->externalEntities);
    if (source.isMathML)
        QmGraphicImage::throwError(QmGraphicError::Unsupported, u"MathML is not drawn here: " + describe(name));
    ZuPtr<QmGraphicImage> image(new QmGraphicSVG(kind, std::make_shared<const std::string>(std::move(source.bytes)),
                                                 source.width, source.height, source.hasViewBox, source.viewBox));
    // A refused reference does not fail the load: the picture is made without it, and each one is
    // put on the image's error list for the caller to report.
    for (const icu::UnicodeString& refused : source.refused)
        image->addError(QmGraphicError::ReferenceRefused,
                        u"The SVG image " + describe(name) + u" refers to a file that cannot be read: " + refused);
    return image;
}

// The kind of a multimedia object by its media type, None for other types.
QmGraphicKind multimediaKind(const icu::UnicodeString& mediaType, const GYRMultimediaMime& types)
{
    // The whole string is compared, without regard to case: "Audio/MPEG" matches audio/mpeg, but a
    // type followed by parameters, such as "audio/mpeg; x=1", does not.
    auto listed = [&](const std::vector<icu::UnicodeString>& list) {
        for (const icu::UnicodeString& type : list)
            if (type.caseCompare(mediaType, U_FOLD_CASE_DEFAULT) == 0)
                return true;
        return false;
    };
    if (mediaType.isEmpty())
        return QmGraphicKind::None;
    // The lists are tried in the order audio, video, flash, so a type that a caller puts in two of
    // them takes the first.
    if (listed(types.audio))
        return QmGraphicKind::Audio;
    if (listed(types.video))
        return QmGraphicKind::Video;
    if (listed(types.flash))
        return QmGraphicKind::Flash;
    return QmGraphicKind::None;
}

// The media type of a file by its extension, for the kinds that have no signature the loader reads.
icu::UnicodeString mediaTypeOfExtension(const icu::UnicodeString& extension)
{
    // The result still has to be recognised further on: the audio, video and Flash types here are
    // also in `GYRMultimediaMime::defaults`, and the last four are in the table of `sniffKind`. A
    // type added here alone would end as an unknown format.
    static const std::pair<const char16_t*, const char16_t*> s_types[] = {
        {u"mp3", u"audio/mpeg"},
        {u"wav", u"audio/wav"},
        {u"aac", u"audio/aac"},
        {u"m4a", u"audio/mp4"},
        {u"oga", u"audio/ogg"},
        {u"mp4", u"video/mp4"},
        {u"m4v", u"video/mp4"},
        {u"mov", u"video/quicktime"},
        {u"webm", u"video/webm"},
        {u"ogv", u"video/ogg"},
        {u"avi", u"video/x-msvideo"},
        {u"swf", u"application/x-shockwave-flash"},
        {u"svg", u"image/svg+xml"},
        {u"cgm", u"image/cgm"},
        {u"eps", u"application/postscript"},
        {u"mml", u"application/mathml+xml"},
    };
    for (const auto& [ext, type] : s_types)
        if (extension == ext)
            return type;
    // An unlisted extension gives an empty type, which leaves the decision to the bytes alone.
    return {};
}

icu::UnicodeString pageFragment(int page, int last)
{
    icu::UnicodeString fragment(u"page=");
    fragment += icu::UnicodeString::fromUTF8(std::to_string(page));
    // A range is written only when it goes beyond the page: page 2 with last 5 gives "page=2-5",
    // while page 5 with last 5, or with last 0, gives "page=5".
    if (last > page)
        fragment += u'-' + icu::UnicodeString::fromUTF8(std::to_string(last));
    return fragment;
}

// The placeholder pictures go through prepareSvg like any other SVG, so an edit must leave them
// well formed. The root's size in points is the size an unscaled placeholder takes on the page.
const char16_t* s_brokenSvg = u"<svg xmlns='http://www.w3.org/2000/svg' width='16pt' height='16pt' viewBox='0 0 16 16'>"
                              u"<rect x='0.5' y='0.5' width='15' height='15' fill='#eeeeee' stroke='#999999'/>"
                              u"<path d='M4 4L12 12M12 4L4 12' stroke='#cc0000' stroke-width='1.5'/></svg>\n";
const char16_t* s_audioSvg =
    u"<svg xmlns='http://www.w3.org/2000/svg' width='48pt' height='48pt' viewBox='0 0 48 48'>"
    u"<rect width='48' height='48' fill='#dddddd'/>"
    u"<path d='M12 19h7l9-8v26l-9-8h-7z' fill='#555555'/>"
    u"<path d='M32 17q5 7 0 14M36 13q9 11 0 22' fill='none' stroke='#555555' stroke-width='2'/></svg>\n";
const char16_t* s_videoSvg =
    u"<svg xmlns='http://www.w3.org/2000/svg' width='64pt' height='48pt' viewBox='0 0 64 48'>"
    u"<rect width='64' height='48' fill='#333333'/><path d='M26 14v20l16-10z' fill='#eeeeee'/></svg>\n";

} // namespace

const GYRMultimediaMime& GYRMultimediaMime::defaults()
{
    // Used where the request brings no lists of its own. The three lists are set by position, so
    // their order must follow that of the members.
    static const GYRMultimediaMime s_defaults{
        {u"audio/mpeg", u"audio/mp3", u"audio/wav", u"audio/x-wav", u"audio/aac", u"audio/mp4", u"audio/ogg"},
        {u"video/mp4", u"video/quicktime", u"video/webm", u"video/ogg", u"video/x-msvideo", u"video/mpeg"},
        {u"application/x-shockwave-flash", u"video/x-flv"},
    };
    return s_defaults;
}

QmGraphicLoader::QmGraphicLoader() = default;
QmGraphicLoader::~QmGraphicLoader() = default;

QmGraphicKind QmGraphicLoader::sniffKind(const std::string& bytes, const icu::UnicodeString& mediaType)
{
    // Signatures go before the declared type, so a PNG sent as image/svg+xml is still read as a
    // PNG. The media type decides only when nothing in the bytes was recognised.
    const RasterHeader header = readRasterHeader(bytes);
    if (header.kind != QmGraphicKind::None)
        return header.kind;
    if (startsWith(bytes, "%PDF-"))
        return QmGraphicKind::PDF;
    if (startsWith(bytes, "%!PS") || startsWith(bytes, "\xC5\xD0\xD3\xC6"))
        return QmGraphicKind::EPS;
    if (startsWith(bytes, "BEGMF"))
        return QmGraphicKind::CGM;
    const std::string_view text = textStart(bytes);
    if (!text.empty() && text[0] == '<') {
        // The second pattern finds a prefixed root such as `<s:svg`. SVG is tried before MathML,
        // so text that shows both within the searched part counts as SVG.
        if (text.find("<svg") != std::string_view::npos || text.find(":svg") != std::string_view::npos)
            return QmGraphicKind::SVG;
        if (text.find("<math") != std::string_view::npos || text.find(":math") != std::string_view::npos)
            return QmGraphicKind::MathML;
    }
    static const std::pair<const char16_t*, QmGraphicKind> s_types[] = {
        {u"image/svg+xml", QmGraphicKind::SVG}, {u"application/mathml+xml", QmGraphicKind::MathML},
        {u"image/cgm", QmGraphicKind::CGM},     {u"application/postscript", QmGraphicKind::EPS},
        {u"image/x-eps", QmGraphicKind::EPS},   {u"application/pdf", QmGraphicKind::PDF},
    };
    // Here the type is taken at its word: bytes without a known signature but declared
    // application/pdf go to the PDF reader, which then refuses them if they are none.
    for (const auto& [type, kind] : s_types)
        if (mediaType.caseCompare(type, U_FOLD_CASE_DEFAULT) == 0)
            return kind;
    return QmGraphicKind::None;
}

QmGraphicLoader::ImagePtr QmGraphicLoader::fromBytes(Bytes bytes, const icu::UnicodeString& mediaType,
                                                     const icu::UnicodeString& name, const GYRParameters* parameters,
                                                     std::pair<int, int> pages)
{
    const GYRMultimediaMime& types =
        parameters && parameters->multimedia ? *parameters->multimedia : GYRMultimediaMime::defaults();
    ImagePtr image;
    // A multimedia type is settled before the bytes are looked at, and they are kept unexamined:
    // an object declared video/mp4 becomes a video image whatever it holds.
    if (const QmGraphicKind media = multimediaKind(mediaType, types); media != QmGraphicKind::None) {
        image = new QmGraphicImage(media, std::move(bytes), mediaType);
    } else {
        switch (const QmGraphicKind kind = sniffKind(*bytes, mediaType)) {
        case QmGraphicKind::PNG:
        case QmGraphicKind::JPEG:
        case QmGraphicKind::GIF:
        case QmGraphicKind::TIFF:
        case QmGraphicKind::BMP:
            image = makeRaster(std::move(bytes), name);
            break;
        case QmGraphicKind::SVG:
            // `name` serves twice, as the base that the SVG's references are resolved against and
            // as the name in messages. It is empty for embedded data, which has no base.
            image = makeSvg(QmGraphicKind::SVG, *bytes, name, name, parameters);
            break;
        case QmGraphicKind::PDF: {
            auto document = std::make_shared<const PdfDocumentData>(std::move(bytes), describe(name));
            // Pages count from 1, and 0 or less means that none was asked for, so the first is
            // shown. The end of a range is not looked at here. A document without pages fails the
            // next test even for page 1.
            const int page = pages.first > 0 ? pages.first : 1;
            if (page > document->getPageCount())
                QmGraphicImage::throwError(QmGraphicError::NoSuchPage,
                                           u"The PDF image " + describe(name) + u" has no page " +
                                               icu::UnicodeString::fromUTF8(std::to_string(page)));
            image = new QmGraphicPDF(std::move(document), page);
            break;
        }
        case QmGraphicKind::MathML:
        case QmGraphicKind::CGM:
        case QmGraphicKind::EPS: {
            // The index is the distance of the kind from EPS in QmGraphicKind: CGM must lie one
            // past it and MathML five. Reordering that enum means reordering this table.
            static const char16_t* s_names[] = {u"EPS", u"CGM", u"", u"", u"", u"MathML"};
            const icu::UnicodeString format(s_names[int(kind) - int(QmGraphicKind::EPS)]);
            QmGraphicImage::throwError(QmGraphicError::Unsupported,
                                       format + u" images are not drawn here: " + describe(name));
        }
        default:
            QmGraphicImage::throwError(QmGraphicError::UnknownFormat,
                                       u"Not an image of a known format: " + describe(name));
        }
    }
    // Set once for whichever kind was made; it is what pixel sizes are measured by when a size is
    // asked for without a resolution.
    if (parameters)
        image->setPixelSize(parameters->pixelWidth);
    return image;
}

QmGraphicLoader::ImagePtr QmGraphicLoader::cached(const icu::UnicodeString& key, const GYRParameters* parameters) const
{
    // A request without parameters counts as one that keeps external entities out and checks
    // certificates, which is the stricter reading of both.
    const bool externalEntities = parameters && parameters->externalEntities;
    const bool checkingCertificates = !(parameters && parameters->ignoreCertificateErrors);
    ZuScopedLock lock(&m_lock);
    const auto found = m_cache.find(key);
    if (found == m_cache.end())
        return {};
    for (const Kept& kept : found->second) {
        // Only an SVG reads external entities, and one made with them differs from one made without.
        if (kept.image->getKind() == QmGraphicKind::SVG && kept.externalEntities != externalEntities)
            continue;
        // The trace is asked anew at each request, because the access limits may have changed
        // since the image was made. An entry that does not hold is passed over but stays, for a
        // later request it may suit.
        if (kept.trace.holdsNow(checkingCertificates))
            return kept.image;
    }
    return {};
}

void QmGraphicLoader::remember(const icu::UnicodeString& key, Kept kept)
{
    ZuScopedLock lock(&m_lock);
    std::vector<Kept>& images = m_cache[key];
    // New entries go to the back, so the front one is the oldest: with four kept, a fifth pushes
    // out the first. An image pushed out lives on while someone else still holds it.
    if (images.size() >= s_keptPerUri)
        images.erase(images.begin());
    images.push_back(std::move(kept));
}

QmGraphicLoader::ImagePtr QmGraphicLoader::loadFromFile(const icu::UnicodeString& text, const GYRParameters* parameters)
{
    const ZuUri uri(text);
    // Data URIs return before the cache is reached, so an image embedded this way is decoded at
    // each request; a barcode is the exception, since makeBarcode keeps its own entry.
    if (uri.isDataScheme()) {
        const ZuDataUri data(uri);
        const UnicodeString& media = data.getMediaType();
        if (GyrGraphicBarcode::isBarcodeMediaType(media))
            return makeBarcode(data, parameters);
        std::string bytes;
        if (!data.decode(bytes))
            QmGraphicImage::throwError(QmGraphicError::Corrupt, u"Damaged data URI image");
        return fromBytes(std::make_shared<const std::string>(std::move(bytes)), media, {}, parameters,
                         data.getPageNumber());
    }
    // The key is the URI as given, fragment included, so "a.pdf#page=2" and "a.pdf#page=3" are two
    // entries. What they have in common is shared through `m_pdfBytes` below.
    if (ImagePtr image = cached(text, parameters))
        return image;
    // The fragment picks a page and is no part of the file's name, so the gate and the PDF bytes
    // are asked without it.
    const ZuUri file = uri.withoutFragment();
    ZuUri::ContentInfo info;
    if (parameters) {
        info.timeout = parameters->connectTimeout;
        info.retries = parameters->connectRetries;
        info.backoff = parameters->connectBackoff;
        info.ignoreCertificateErrors = parameters->ignoreCertificateErrors;
    }
    // What the gate is asked for from here on is what the image is made of.
    Kept kept;
    kept.externalEntities = parameters && parameters->externalEntities;
    ZuFileGate::Tracing tracing(kept.trace);
    // The other pages of a PDF already read share its bytes, where the limits in force still let the file in and the
    // request would have read them the same way (bytes fetched with certificate errors ignored serve no request that
    // checks them).
    Bytes bytes;
    // False only for a fetch over http(s) with certificate errors ignored. A local file has no
    // certificate to check and counts as checked even when the request ignores such errors.
    bool certificateChecked = !(file.isHttpScheme() && info.ignoreCertificateErrors);
    // Asked before the shared bytes are touched, since taking them from memory would otherwise get
    // round the limits now in force. A refusal is not reported here: `bytes` stays null and the
    // read below fails with a message.
    if (ZuFileGate::check(file) == ZuAccessVerdict::Allowed) {
        ZuScopedLock lock(&m_lock);
        if (const auto found = m_pdfBytes.find(file.toString());
            found != m_pdfBytes.end() && (found->second.certificateChecked || info.ignoreCertificateErrors)) {
            bytes = found->second.bytes;
            // Taken over from the first fetch: a request that ignores errors may use bytes fetched
            // with checking, and they still count as checked when stored again.
            certificateChecked = found->second.certificateChecked;
            kept.trace.note(file, true, certificateChecked);
        }
    }
    icu::UnicodeString mediaType;
    if (!bytes) {
        std::string read;
        // Besides the bytes, the call fills `info`: the message used on failure and the content
        // type used below.
        if (!ZuFileGate::readAll(file, read, &info)) {
            icu::UnicodeString message = u"Cannot read image: " + text;
            if (!info.message.isEmpty())
                message += u" (" + info.message + u")";
            QmGraphicImage::throwError(QmGraphicError::CannotRead, message);
        }
        bytes = std::make_shared<const std::string>(std::move(read));
        mediaType = info.contentType;
    }
    // application/octet-stream says nothing about the content, so it is treated like no type at
    // all. Shared PDF bytes arrive here without a type as well.
    if (mediaType.isEmpty() || mediaType == u"application/octet-stream")
        mediaType = mediaTypeOfExtension(file.getExtension());
    const ZuValue open = ZuParser::parsePDFOpenParameters(text, true);
    const std::pair<int, int> pages{open.getNamedItem(ZuName(u"page")).getIntegerValue(),
                                    open.getNamedItem(ZuName(u"last-page")).getIntegerValue()};
    // Whatever is wrong with the data throws in here, before anything is stored, so a damaged file
    // is read again at the next request rather than remembered as bad.
    ImagePtr image = fromBytes(std::move(bytes), mediaType, text, parameters, pages);
    // Without its origin the image could not name its URI, and makePDFImage reads the page range
    // back from this fragment.
    image->setOrigin(file.toString(), uri.getFragment());
    kept.image = image;
    remember(text, std::move(kept));
    if (image->getKind() == QmGraphicKind::PDF) {
        // Only the bytes are shared between separate requests for pages; each of them parses the
        // document again. Going from page to page with makePDFImage shares the parsed form too.
        ZuScopedLock lock(&m_lock);
        m_pdfBytes[file.toString()] = {image->getBytes(), certificateChecked};
    }
    return image;
}

QmGraphicLoader::ImagePtr QmGraphicLoader::loadFromNode(ZuNode* node, const icu::UnicodeString& base,
                                                        GYRParameters* parameters)
{
    // A null node and a node without a document end in the same error, so the code below can count
    // on both.
    ZuDocument* document = node ? node->getOwnerDocument() : nullptr;
    if (!document)
        QmGraphicImage::throwError(QmGraphicError::UnknownFormat, u"No embedded image");
    std::ostringstream out;
    // The node and what it contains are written out as UTF-8 text, so from here on an embedded
    // element is handled like an SVG file.
    document->save(out, node, u"UTF-8");
    const std::string bytes = out.str();
    if (sniffKind(bytes, {}) == QmGraphicKind::MathML)
        QmGraphicImage::throwError(QmGraphicError::Unsupported, u"MathML images are not drawn here");
    // `base` resolves the references, while the empty name makes messages say "(embedded data)".
    // The result is not cached: an element has no URI to be a key.
    ImagePtr image = makeSvg(QmGraphicKind::SVG, bytes, base, {}, parameters);
    if (parameters)
        image->setPixelSize(parameters->pixelWidth);
    return image;
}

QmGraphicLoader::ImagePtr QmGraphicLoader::loadFromBase64(const char16_t* data, int length,
                                                          const icu::UnicodeString& base,
                                                          const GYRParameters* parameters,
                                                          const icu::UnicodeString& mediaType,
                                                          std::pair<int, int> pages)
{
    std::string text;
    // This constructor wraps the caller's buffer without copying it, and `false` says that it need
    // not end in a zero, so `length` alone marks the end. The wrapper is gone after this line.
    icu::UnicodeString(false, data, length).toUTF8String(text);
    std::string bytes;
    if (!ZuDataUri::decodeBase64(text, bytes))
        QmGraphicImage::throwError(QmGraphicError::Corrupt, u"Damaged base64 image data");
    (void)base;
    return fromBytes(std::make_shared<const std::string>(std::move(bytes)), mediaType, {}, parameters, pages);
}

QmGraphicLoader::ImagePtr QmGraphicLoader::loadFromTempStream(std::istream& stream, const GYRParameters* parameters)
{
    // The type matters only if the root element is not recognised in the text, as behind a very
    // long prolog.
    return loadFromTempStream(stream, parameters, u"image/svg+xml");
}

QmGraphicLoader::ImagePtr QmGraphicLoader::loadFromTempStream(std::istream& stream, const GYRParameters* parameters,
                                                              const icu::UnicodeString& mediaType)
{
    // The extra parentheses keep the line from being parsed as a function declaration. These
    // iterators take each byte as it is, blanks included, up to the end of the stream.
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return fromBytes(std::make_shared<const std::string>(std::move(bytes)), mediaType, {}, parameters, {0, 0});
}

QmGraphicLoader::ImagePtr QmGraphicLoader::makeBarcode(const ZuDataUri& uri, const GYRParameters* parameters)
{
    // The picture is made of the data URI and the font family of its human-readable text, so a barcode asked for in
    // another font is another picture. No URI holds a U+0000, so the key cannot be mistaken for a file's.
    const icu::UnicodeString family = parameters ? parameters->fontFamily : icu::UnicodeString();
    icu::UnicodeString key = uri.getUri().toString();
    key.append(char16_t(0)).append(family);
    // External entities play no part in the match, as `cached` compares them for the kind SVG only
    // and this image is of the kind Barcode.
    if (ImagePtr image = cached(key, parameters))
        return image;
    const std::string svg = makeBarcodeSvg(uri, family);
    // Null parameters keep external entities out of the generated text, and the empty base fits a
    // document that refers to no file.
    ImagePtr image = makeSvg(QmGraphicKind::Barcode, svg, {}, u"barcode", nullptr);
    // No file goes into a barcode, so the trace stored with it is empty.
    remember(key, {image, {}, false});
    return image;
}

QmGraphicLoader::ImagePtr QmGraphicLoader::makePDFImage(const QmGraphicPDF* pdf, int page, const GYRParameters*)
{
    // The range is tested before the page is made, because the constructor of QmGraphicPDF accepts
    // any number and a page outside the document would measure 0 by 0.
    if (!pdf || page < 1 || page > pdf->getPageCount())
        return nullptr;
    // The parsed document is shared, not read again, so turning a page costs no file access. The
    // new image is not put in the cache.
    ImagePtr image(new QmGraphicPDF(pdf->getDocument(), page));
    // The new page keeps the end of the range the first one was asked with.
    const ZuValue open = ZuParser::parsePDFOpenParameters(pdf->getFragment(), false);
    const int last = open.getNamedItem(ZuName(u"last-page")).getIntegerValue();
    // The new page takes the place of the old one in the range: from "page=2-5", page 3 becomes
    // "page=3-5".
    image->setOrigin(pdf->getOrgFileName(), pageFragment(page, last));
    // Copied from the page it was made from, so both pages are measured alike; the parameters of
    // the request are not used.
    image->setPixelSize(pdf->getPixelSize());
    return image;
}

QmGraphicLoader::ImagePtr QmGraphicLoader::makePlaceholder(QmGraphicKind kind) const
{
    const char16_t* text = kind == QmGraphicKind::Broken  ? s_brokenSvg
                           : kind == QmGraphicKind::Audio ? s_audioSvg
                                                          : s_videoSvg;
    std::string bytes;
    icu::UnicodeString(text).toUTF8String(bytes);
    // Reads the root's size and viewBox out of the text, so the placeholder answers size questions
    // like any other SVG.
    const SvgSource source = prepareSvg(bytes, {}, u"placeholder", false);
    // The audio and video pictures are drawings; only the broken image keeps a kind of its own.
    return ImagePtr(new QmGraphicSVG(kind == QmGraphicKind::Broken ? kind : QmGraphicKind::SVG,
                                     std::make_shared<const std::string>(source.bytes), source.width, source.height,
                                     source.hasViewBox, source.viewBox));
}

QmGraphicImage* QmGraphicLoader::getBrokenImage(const GYRParameters*)
{
    // Made under the lock, so two threads asking at once get the same object. isPlaceholder
    // compares addresses and depends on there being one of each.
    ZuScopedLock lock(&m_lock);
    if (!m_broken)
        m_broken = makePlaceholder(QmGraphicKind::Broken);
    // The loader keeps ownership: the plain pointer is good while the loader lives, and a caller
    // that needs it longer must hold a reference.
    return m_broken.get();
}

QmGraphicImage* QmGraphicLoader::getAudioImage(const GYRParameters*)
{
    ZuScopedLock lock(&m_lock);
    if (!m_audio)
        m_audio = makePlaceholder(QmGraphicKind::Audio);
    return m_audio.get();
}

QmGraphicImage* QmGraphicLoader::getVideoImage(const GYRParameters*)
{
    ZuScopedLock lock(&m_lock);
    if (!m_video)
        m_video = makePlaceholder(QmGraphicKind::Video);
    return m_video.get();
}

bool QmGraphicLoader::isPlaceholder(const QmGraphicImage* image) const
{
    ZuScopedLock lock(&m_lock);
    // The test for null comes first because a placeholder not yet asked for is null as well, and a
    // null image would otherwise be taken for it.
    return image && (image == m_broken.get() || image == m_audio.get() || image == m_video.get());
}

void QmGraphicLoader::clear()
{
    // The placeholders are left alone, so pointers handed out earlier stay valid and isPlaceholder
    // still knows them.
    ZuScopedLock lock(&m_lock);
    m_cache.clear();
    m_pdfBytes.clear();
}

void QmGraphicLoader::abandonImage(const QmGraphicImage* image)
{
    ZuScopedLock lock(&m_lock);
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // Entries are found by object, not by URI, so every key that holds this image loses it
        // while other images under the same key stay.
        std::erase_if(it->second, [image](const Kept& kept) { return kept.image.get() == image; });
        // A key left without images is dropped too. Erasing invalidates the iterator, so the loop
        // goes on from the one that `erase` returns.
        it = it->second.empty() ? m_cache.erase(it) : std::next(it);
    }
}

} // namespace GyrGraphic
