// RubyTextArea: the annotation of a ruby container, a block of no size holding one line of ruby text.
//
// The annotation's object fills its fields when it formats: the side it stands on, how far its text is shifted
// from the line it sits in, the room annotations take before and after the base (added up through nested rubies,
// read by emphasis marks under ruby), its em, and the limits of condensing, edge space and overhang that the
// ruby's layout reads.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class RubyTextArea : public BlockArea
{
    ZU_DECLARE_TYPE(RubyTextArea, BlockArea, 0xF6F413D0)
public:
    RubyTextArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    int getBidiLevel() const override { return 0; }
    // The two stretch ratios stay behind: a copy measures its own font again.
    ZuPtr<Area> clone(bool deep) const override;

    // before or after.
    ZuName rubySide;
    // The ruby offset resolved.
    ZuLength offset = 0.0f;
    // The baseline offset of the annotation's text.
    ZuLength annotationShift = 0.0f;
    // The extent that annotations take before and after the base.
    ZuLength firstEdge = 0.0f;
    ZuLength secondEdge = 0.0f;
    // The annotation's font size times its stretch ratio: the unit of overhang and intrusion.
    ZuLength rubyEm = 0.0f;
    float stretchRatio = 1.0f;
    // The least ratio an annotation wider than its base may be condensed to; NaN for none.
    float minimumStretchRatio = ZuLength::autoLength();
    // The most room that distribution puts at either edge; NaN for none.
    ZuLength maximumEdgeSpace = ZuLength::autoLength();
    // The most that the annotation may overhang the text beside its ruby.
    ZuLength maximumOverhang = 0.0f;
};

} // namespace GyrEngine
