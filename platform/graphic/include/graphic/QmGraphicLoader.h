// QmGraphicLoader: makes images. One loader serves a whole run (the settings root holds it), so its placeholders
// (the broken image, audio and video) are one object each, and the images it read stay in its cache by URI until
// `clear`: an image named on every page is read, checked and decoded once. A kept image serves a later request only
// where the file-access limits in force then let in its file and every file it was made of, and refuse what was
// refused to it (an SVG's references and external entities); elsewhere the image is made again, as if never read.
//
// A load that fails throws a ZuError whose code is a QmGraphicError (never fatal); what a load noticed without
// failing is on the image's error list. The loader opens files and URIs only through the file gate, so the file-
// access limits in force apply to the image and to every file an SVG refers to. It runs no program and writes no
// file.
#pragma once

#include "common/ZuFileGate.h"
#include "common/ZuMutex.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "graphic/GYRParameters.h"
#include "graphic/QmGraphicImage.h"

#include <istream>
#include <map>
#include <memory>
#include <vector>

namespace ZuCommonNS {
class ZuDataUri;
class ZuNode;
} // namespace ZuCommonNS

namespace GyrGraphic {

class QmGraphicPDF;

class QmGraphicLoader : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmGraphicLoader, ZuCommonNS::ZuRCObject, 0x51474C01)
public:
    using ImagePtr = ZuCommonNS::ZuPtr<QmGraphicImage>;

    QmGraphicLoader();
    ~QmGraphicLoader() override;

    void setFontManager(GyrFont::QmFontManager* manager) { m_fontManager = manager; }
    GyrFont::QmFontManager* getFontManager() const { return m_fontManager; }

    // A file, http(s) or data URI; "#page=N" picks a page of a PDF.
    ImagePtr loadFromFile(const icu::UnicodeString& uri, const GYRParameters* parameters);
    // An SVG (or MathML) element and its descendants; `base` resolves what it refers to.
    ImagePtr loadFromNode(ZuCommonNS::ZuNode* node, const icu::UnicodeString& base, GYRParameters* parameters);
    // Base64 data of an image (the media type may be empty: the bytes tell); `pages` selects a PDF page.
    ImagePtr loadFromBase64(const char16_t* data, int length, const icu::UnicodeString& base,
                            const GYRParameters* parameters, const icu::UnicodeString& mediaType,
                            std::pair<int, int> pages);
    // An SVG document in UTF-8 (a generated gradient), or data of the given media type.
    ImagePtr loadFromTempStream(std::istream& stream, const GYRParameters* parameters);
    ImagePtr loadFromTempStream(std::istream& stream, const GYRParameters* parameters,
                                const icu::UnicodeString& mediaType);
    // The barcode a data URI describes (see GyrGraphicBarcode.h).
    ImagePtr makeBarcode(const ZuCommonNS::ZuDataUri& uri, const GYRParameters* parameters);
    // Another page of the same PDF document; null when the document has no such page.
    ImagePtr makePDFImage(const QmGraphicPDF* pdf, int page, const GYRParameters* parameters);

    // The placeholders: one object each for the loader's life.
    QmGraphicImage* getBrokenImage(const GYRParameters* parameters = nullptr);
    QmGraphicImage* getAudioImage(const GYRParameters* parameters = nullptr);
    QmGraphicImage* getVideoImage(const GYRParameters* parameters = nullptr);
    bool isPlaceholder(const QmGraphicImage* image) const;

    // Forgets the cached images (those still shown stay alive with their holders).
    void clear();
    // Forgets one image, so that the next load of its URI reads it again.
    void abandonImage(const QmGraphicImage* image);

    // The bytes that a media type or the bytes themselves name as an image: its kind, None when unknown.
    static QmGraphicKind sniffKind(const std::string& bytes, const icu::UnicodeString& mediaType);

private:
    // An image kept for later requests of its URI, with what it was made of.
    struct Kept
    {
        ImagePtr image;
        ZuCommonNS::ZuAccessTrace trace; // its own file and every file it read, with the verdicts they had
        bool externalEntities = false;   // the request let an SVG's external entities in
    };
    // The kept images of one URI are those made under limits that gave their files different verdicts; beyond this
    // many, the oldest gives way.
    static constexpr std::size_t s_keptPerUri = 4;

    ImagePtr fromBytes(std::shared_ptr<const std::string> bytes, const icu::UnicodeString& mediaType,
                       const icu::UnicodeString& base, const GYRParameters* parameters, std::pair<int, int> pages);
    // The kept image of `key` that the request may be served, null when none.
    ImagePtr cached(const icu::UnicodeString& key, const GYRParameters* parameters) const;
    void remember(const icu::UnicodeString& key, Kept kept);
    ImagePtr makePlaceholder(QmGraphicKind kind) const;

    GyrFont::QmFontManager* m_fontManager = nullptr;
    mutable ZuCommonNS::ZuMutex m_lock;
    std::map<icu::UnicodeString, std::vector<Kept>> m_cache; // by URI as asked for
    // The bytes of a PDF read, shared by the images of its pages.
    struct KeptBytes
    {
        QmGraphicImage::Bytes bytes;
        bool certificateChecked = true; // false when fetched with certificate errors ignored
    };
    std::map<icu::UnicodeString, KeptBytes> m_pdfBytes; // by URI without the page
    ImagePtr m_broken;
    ImagePtr m_audio;
    ImagePtr m_video;
};

} // namespace GyrGraphic
