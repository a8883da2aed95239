// The declarations of the extension vocabulary that change document-wide state instead of making areas: document
// information, custom properties, output-volume settings, an embedded formatter configuration, hyphenation
// information, and the font declarations. Each acts once, when the main loop enters it.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

// The base of the extension classes (its namespace and prefix come from the table entry).
class KZNObject : public FOElement
{
    ZU_DECLARE_TYPE(KZNObject, FOElement, 0x3FEE9D84)
protected:
    KZNObject(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}
};

// A name and a value of the document's information, on the area root or for the page sequence it leads.
class KZNODocumentInfo : public KZNObject
{
    ZU_DECLARE_TYPE(KZNODocumentInfo, KZNObject, 0x628E2213)
public:
    explicit KZNODocumentInfo(ZuDocument* document);
    void startFormatting() override;
};

// A custom property of the output document.
class KZNOCustomProperty : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOCustomProperty, KZNObject, 0x4CC61A2A)
public:
    explicit KZNOCustomProperty(ZuDocument* document);
    void startFormatting() override;
};

// How the output splits into volumes: the first volume's number, its format, and how bookmarks and document
// information are shared out.
class KZNOOutputVolumeInfo : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOOutputVolumeInfo, KZNObject, 0x5A8DADB9)
public:
    explicit KZNOOutputVolumeInfo(ZuDocument* document);
    void startFormatting() override;
};

// The embedded formatter configuration: elements of the option-setting vocabulary only, read into the document's
// own settings (after the file that `src` names).
class KZNOFormatterConfig : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOFormatterConfig, KZNObject, 0x09C5FCCB)
public:
    explicit KZNOFormatterConfig(ZuDocument* document);
    bool canAppendChild(ZuNode* child) const override;
    void startFormatting() override;
};

// A document's hyphenation information: elements of the hyphenation-dictionary vocabulary only, added to the
// dictionary of the language (after the exception file that `src` names).
class KZNOHyphenationInfo : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOHyphenationInfo, KZNObject, 0xB12BD8F3)
public:
    explicit KZNOHyphenationInfo(ZuDocument* document);
    bool canAppendChild(ZuNode* child) const override;
    void startFormatting() override;
};

class KZNOFontFace : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOFontFace, KZNObject, 0x10D62A94)
public:
    explicit KZNOFontFace(ZuDocument* document);
    void startFormatting() override;
};

class KZNOScriptFont : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOScriptFont, KZNObject, 0xBF7062F8)
public:
    explicit KZNOScriptFont(ZuDocument* document);
    void startFormatting() override;
};

} // namespace GyrEngine
