// The bookmark, change-bar and multi-case elements: they make no areas of their own but feed state that outlives
// them.
//
// - fo:bookmark counts the nesting of bookmarks in the context; each fo:bookmark-title adds one entry to the
//   bookmark tree of the area root, at that depth.
// - fo:change-bar-begin opens a change bar (a record at the head of the context's chain, which the areas begun
//   meanwhile carry); fo:change-bar-end closes the most recent one of its class.
// - fo:multi-case lays out only the first case of its switch whose starting state is show.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOBookmark : public FOElement
{
    ZU_DECLARE_TYPE(FOBookmark, FOElement, 0x6476A528)
public:
    explicit FOBookmark(ZuDocument* document);
    void startFormatting() override;
    void endFormatting() override;
};

class FOBookmarkTitle : public FOElement
{
    ZU_DECLARE_TYPE(FOBookmarkTitle, FOElement, 0xCD8D6E73)
public:
    explicit FOBookmarkTitle(ZuDocument* document);
    void startFormatting() override;
};

class FOChangeBarBegin : public FOElement
{
    ZU_DECLARE_TYPE(FOChangeBarBegin, FOElement, 0xC600C694)
public:
    explicit FOChangeBarBegin(ZuDocument* document);
    void startFormatting() override;
};

class FOChangeBarEnd : public FOElement
{
    ZU_DECLARE_TYPE(FOChangeBarEnd, FOElement, 0xD70F4023)
public:
    explicit FOChangeBarEnd(ZuDocument* document);
    void startFormatting() override;
};

class FOMultiCase : public FOElement
{
    ZU_DECLARE_TYPE(FOMultiCase, FOElement, 0xF3B6F432)
public:
    explicit FOMultiCase(ZuDocument* document);
    void startFormatting() override;
    void endFormatting() override;
};

} // namespace GyrEngine
