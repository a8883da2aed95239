// FOExternalGraphic: fo:external-graphic, an inline image. It makes a graphic viewport holding a graphic area, which
// loads and sizes the image. Its one allowed child, a document of the CGM vocabulary, is written into a memory
// stream that image loading hands to the image library. When the alternative-text extension asks for it, the
// graphic gives way to its alternative text, laid out as ordinary text.
#pragma once

#include "fotree/elements/FOElement.h"

#include <memory>

namespace ZuCommonNS {
class ZuMemStream;
}

namespace GyrEngine {

class FOExternalGraphic : public FOElement
{
    ZU_DECLARE_TYPE(FOExternalGraphic, FOElement, 0xBD5C0E66)
public:
    explicit FOExternalGraphic(ZuDocument* document);
    ~FOExternalGraphic() override;
    bool canAppendChild(ZuNode* child) const override;
    void startFormatting() override;
    void endFormatting() override;

    // The serialised child, null when the element has none.
    ZuCommonNS::ZuMemStream* getEmbeddedStream() const { return m_embeddedStream.get(); }

private:
    std::unique_ptr<ZuCommonNS::ZuMemStream> m_embeddedStream;
};

// fo:instream-foreign-object: one element of another vocabulary (SVG), with white space around it; the element
// itself is the image of its graphic area.
class FOInstreamForeignObject : public FOElement
{
    ZU_DECLARE_TYPE(FOInstreamForeignObject, FOElement, 0x2444889C)
public:
    explicit FOInstreamForeignObject(ZuDocument* document);
    bool canAppendChild(ZuNode* child) const override;
    bool canAppendChildText() const override;
    void startFormatting() override;
    void endFormatting() override;
};

} // namespace GyrEngine
