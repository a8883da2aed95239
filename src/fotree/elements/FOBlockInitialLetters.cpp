// fo:block and initial letters: whether a block stops the letter of a preceding block from sinking into its lines.
#include "areas/Area.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/TextFO.h"
#include "fotree/elements/AllFOs.h"
#include "fotree/elements/FOBlock.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Whether the flow that the context is filling starts with a float on its end side.
bool flowStartsWithEndFloat(const FContext& context)
{
    Area* flow = FContext::getCurrentFlowReferenceArea(context.m_currentArea.get());
    const Area* first = flow ? flow->getFirstChildArea() : nullptr;
    return zu_cast<FloatReferenceArea>(first) && Floater(first).getFloatX() == name::end;
}

// What the search for the letters found below one object.
struct LettersSearch
{
    FObject* found = nullptr;
    bool stopped = false; // a barrier came first
    UnicodeString text;
    std::int32_t length = 0;

    void searchChildrenOf(const FObject& parent)
    {
        for (FObject* child = parent.getFirstChildFO(); child && !found && !stopped; child = child->getNextSiblingFO())
            visit(*child);
    }

    void visit(FObject& fo)
    {
        if (zu_cast<TextFO>(&fo)) {
            const FObject* owner = fo.getParentFO();
            const ZuCommonNS::QmLang lang((owner ? owner : &fo)->getSpecifiedLanguage(nullptr));
            auto [part, partLength] = fo.getFirstLetter(fo.getText(), lang);
            if (!part.isEmpty()) {
                found = &fo;
                text = part;
                length = partLength;
            }
            return;
        }
        if (zu_cast<KZNORuby>(&fo)) {
            found = &fo;
            return;
        }
        switch (fo.getFOName()) {
        case name::external_graphic:
        case name::instream_foreign_object:
            found = &fo; // the letter is a graphic
            return;
        case name::marker:
        case name::float_:
        case name::footnote_body:
            return;
        default:
            break;
        }
        if (fo.isInitialLettersBarrier())
            stopped = true;
        else
            searchChildrenOf(fo);
    }
};

} // namespace

FObject* FOBlock::getInitialLettersFO(UnicodeString& text, std::int32_t& length) const
{
    LettersSearch search;
    search.searchChildrenOf(*this);
    if (!search.found)
        return nullptr;
    text = search.text;
    length = search.length;
    return search.found;
}

void FOBlock::prerefineForInitialLetters(FObject* fo)
{
    if (!fo || fo == this)
        return;
    if (FObject* parent = fo->getParentFO())
        prerefineForInitialLetters(parent);
    fo->refine();
}

bool FOBlock::isInitialLettersBarrier() const
{
    return isInitialLettersBarrier(InitialLetterSinking());
}

bool FOBlock::isInitialLettersBarrier(const InitialLetterSinking& sinking) const
{
    // A form is built on the block class, but holds no paragraph beside a letter.
    if (getFOName() != name::block)
        return true;

    const ZuName clear = getComputedProperty(fp::clear).getNameValue();
    if (clear == name::both || clear == name::start)
        return true;
    if (clear != name::none && !clear.isEmpty()) {
        const FContext* context = getFContext();
        const Area* current = context ? context->m_currentArea.get() : nullptr;
        const ZuName side = current ? current->getResolvedFloatPosition(clear) : clear;
        if (side == name::start)
            return true;
        // Clearing the end side stops the letter only while it still sinks beside a float on that side.
        if (side == name::end && sinking.linesLeft > 0 && context && flowStartsWithEndFloat(*context))
            return true;
    }

    // Letters of its own end those of the blocks before.
    if (hasExplicitProperty(fp::initial_letters))
        return true;

    // A block inside an inline is a barrier unless the inline already is one.
    const FObject* parent = getParentFO();
    if (parent && parent->isInline())
        return !parent->isInitialLettersBarrier();
    return false;
}

} // namespace GyrEngine
