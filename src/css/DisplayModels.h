// The display models of boxes that are not table, ruby or form parts: none and meta (no areas), the block
// containers (block, list-item, inline-block, root), the inline boxes (inline, run-in).
//
// BlockInsideModel and InlineInsideModel are the two bases: every block container starts and ends through
// BlockInsideModel (a viewport when the box needs one, else a block area), every box whose content flows in the
// surrounding line through InlineInsideModel. Neither is made for a display value of its own.
#pragma once

#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "fotree/OverflowCondense.h"

namespace GyrText {
class QmBidiManager;
}

namespace GyrEngine {

// The three names of a model class and its formatting-object name, and the accessors of the layout part it carries.
#define GYR_MODEL_NAMES(display, model, role, foName)                                                                  \
    ZuCommonNS::ZuName getName() const override                                                                        \
    {                                                                                                                  \
        return ZuCommonNS::name::display;                                                                              \
    }                                                                                                                  \
    ZuCommonNS::ZuName getModelName() const override                                                                   \
    {                                                                                                                  \
        return ZuCommonNS::name::model;                                                                                \
    }                                                                                                                  \
    ZuCommonNS::ZuName getRoleName() const override                                                                    \
    {                                                                                                                  \
        return ZuCommonNS::name::role;                                                                                 \
    }                                                                                                                  \
    ZuCommonNS::ZuName getFOName() const override                                                                      \
    {                                                                                                                  \
        return ZuCommonNS::name::foName;                                                                               \
    }

#define GYR_MODEL_PART(Part, member)                                                                                   \
    Part* get##Part() override                                                                                         \
    {                                                                                                                  \
        return &(member);                                                                                              \
    }                                                                                                                  \
    const Part* get##Part() const override                                                                             \
    {                                                                                                                  \
        return &(member);                                                                                              \
    }

class FlowReferenceArea;
class FObject;

// display: none. The element and its subtree make nothing.
class NoneModel : public DisplayModel
{
    ZU_DECLARE_TYPE(NoneModel, DisplayModel, 0x4E176EBD)
public:
    using DisplayModel::DisplayModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::none; }
    ZuCommonNS::ZuName getModelName() const override { return ZuCommonNS::name::none; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::none; }
};

// display: meta. No areas: the element's `content` becomes a document-information item, a custom document
// property or a colour profile of the area root.
class MetaModel : public NoneModel
{
    ZU_DECLARE_TYPE(MetaModel, NoneModel, 0x0A802FAA)
public:
    using NoneModel::NoneModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::meta; }
    ZuCommonNS::ZuName getModelName() const override { return ZuCommonNS::name::meta; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::meta; }
    void startFormatting() override;

private:
    // Registers the colour profile that `content` gives as key=value items; false (reported) when it is malformed.
    void registerColorProfile(const ZuCommonNS::UnicodeString& content);
};

// The start and end of every block container: a viewport with a flow (or a multi-column set) when the box needs
// one, else a block area; at the end the columns are balanced and placed, an auto viewport takes its content's
// size, and content beyond a fixed size is reported, repeated, replaced or condensed.
class BlockInsideModel : public DisplayModel
{
    ZU_DECLARE_TYPE(BlockInsideModel, DisplayModel, 0x3DF2D47E)
public:
    using DisplayModel::DisplayModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::block_inside; }
    ZuCommonNS::ZuName getModelName() const override { return ZuCommonNS::name::block_inside; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::none; }
    void startFormatting() override;
    void endFormatting() override;
    bool isBlockInsideModel() const override { return true; }
    ZuCommonNS::ZuValue getContent() const override { return getElementContent(); }

protected:
    // The state of the overflow condensing of an inline block (its last line width).
    FObject::OverflowCondenseContentDim m_condense;

private:
    class Ending;
    // Whether the box needs a viewport for its overflow, and whether the page took the overflow over.
    bool needsViewport(bool graphic, bool floated, bool& propagated) const;
};

class BlockModel : public BlockInsideModel
{
    ZU_DECLARE_TYPE(BlockModel, BlockInsideModel, 0xC62E6BB7)
public:
    using BlockInsideModel::BlockInsideModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::block; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::block; }
    void startFormatting() override;
    void endFormatting() override;
};

// display: list-item. A block container that first makes or reuses its marker pseudo-element with the marker
// text of its list-style-type.
class ListItemModel : public BlockInsideModel
{
    ZU_DECLARE_TYPE(ListItemModel, BlockInsideModel, 0x9BAD7B2E)
public:
    using BlockInsideModel::BlockInsideModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::list_item; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::list_item; }
    void startFormatting() override;
    void endFormatting() override;

    // The marker text of the item's list-style-type (empty for none and for values that are no keyword).
    ZuCommonNS::UnicodeString makeMarkerText() const;

private:
    void makeMarker();
};

// display: inline-block. A viewport with a flow inside the line; the bidi state after it continues from the
// state before it.
class InlineBlockModel : public BlockInsideModel
{
    ZU_DECLARE_TYPE(InlineBlockModel, BlockInsideModel, 0xA8C667C5)
public:
    explicit InlineBlockModel(XcssElement* element);
    ~InlineBlockModel() override;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::inline_block; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::inline_; }
    void startFormatting() override;
    void endFormatting() override;

private:
    // A marker box hangs before its line: its viewport moves back by its own width, borders, padding and end
    // space.
    static void hangMarker(Area* viewport, ZuCommonNS::ZuLength width);
    // Absolutely positioned boxes whose width is a percentage of the inline block are laid out again against its
    // final width.
    void reformatPercentBoxes(FlowReferenceArea* flow);
    void handleOverflow(FlowReferenceArea* flow);

    ZuCommonNS::ZuPtr<GyrText::QmBidiManager> m_bidiManager;
};

// The root element's block container; the page model of CSS documents gives it its pages.
class RootModel : public BlockInsideModel
{
    ZU_DECLARE_TYPE(RootModel, BlockInsideModel, 0x8196C165)
public:
    using BlockInsideModel::BlockInsideModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::root; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::root; }
    void startFormatting() override;
    void endFormatting() override;
    // The absolute numbers of the document's first and last pages.
    std::int32_t getFirstPageNumber() const { return m_firstPageNumber; }
    std::int32_t getLastPageNumber() const { return m_lastPageNumber; }

private:
    std::int32_t m_firstPageNumber = 0;
    std::int32_t m_lastPageNumber = 0;
};

// The base of the boxes whose content flows in the surrounding line; its hooks do nothing.
class InlineInsideModel : public DisplayModel
{
    ZU_DECLARE_TYPE(InlineInsideModel, DisplayModel, 0x7E5B1992)
public:
    using DisplayModel::DisplayModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::inline_inside; }
    ZuCommonNS::ZuName getModelName() const override { return ZuCommonNS::name::inline_inside; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::none; }
};

// display: inline. One inline area in the current line (or the element's image); an empty inline ends flat. A
// page-number citation that repeats or continues the one before it on the line shows the merged text instead.
class InlineModel : public InlineInsideModel
{
    ZU_DECLARE_TYPE(InlineModel, InlineInsideModel, 0x27CF1CF1)
public:
    using InlineInsideModel::InlineInsideModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::inline_; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::inline_; }
    void startFormatting() override;
    void endFormatting() override;
    ZuCommonNS::ZuValue getContent() const override { return getElementContent(); }

private:
    // The merge answer of a page-number citation (0 when the element is none or nothing merges).
    int mergePageNumber(int* shownIndex) const;
};

// display: run-in. Before it is formatted it decides to run into the following block (which then opens first,
// the run-in beginning its first line) or to become a block of its own.
class RunInModel : public InlineModel
{
    ZU_DECLARE_TYPE(RunInModel, InlineModel, 0x76ABDC27)
public:
    using InlineModel::InlineModel;
    ZuCommonNS::ZuName getName() const override { return ZuCommonNS::name::run_in; }
    ZuCommonNS::ZuName getRoleName() const override { return ZuCommonNS::name::run_in; }
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;

    // The block the run-in runs into; null while it has not decided, or when it became a block.
    FObject* getMergedBlock() const { return m_mergedBlock; }

private:
    class Trial;
    void becomeBlock();
    void mergeInto(FObject* block);

    FObject* m_mergedBlock = nullptr;
};

} // namespace GyrEngine
