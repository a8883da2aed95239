// Reports from formatting objects: every one names the object's class and its place in the source.
#include "areas/Area.h"
#include "common/ZuError.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <string>

namespace GyrEngine {

// Builds reports about an object and hands them to its formatter. issueAreaOverflow gathers the
// texts and the severity of an overflow and ends in issueError, which words the message and adds
// the type name and source position; checkGraphicImageError passes on an error that its caller
// already holds. Both ways depend on getFormatter: without a formatter the report is dropped
// silently.
void FObject::issueError(QmEngineErrorCode code, const UnicodeString& arg0, const UnicodeString& arg1,
                         const UnicodeString& arg2, Area* area) const
{
    Formatter* formatter = getFormatter();
    if (!formatter)
        return;
    UnicodeString message = Formatter::generateErrorMessage(code, arg0, arg1, arg2);
    UnicodeString source = UnicodeString(u"GyrEngine::") + getTypeName();
    ZuError error(toCode(code), message, source, getSourceLineNumber(), getSourceColumnNumber(), {});
    formatter->issueError(error, area, false);
}

namespace {

constexpr std::int32_t s_overflowExcerptLength = 50;

// The tolerated overflow that the reference area's trait gives; 0 when none is set.
float overflowTolerance(const Area* reference, FPName trait)
{
    if (!reference)
        return 0;
    ZuValue value = reference->getTrait(trait);
    if (!value.isNumber())
        return 0;
    const float tolerance = value.normalizeUnit().getLengthValue();
    // NaN differs from itself, so this test turns a NaN length into 0, which withinTolerance takes
    // as no tolerance.
    return tolerance == tolerance ? tolerance : 0;
}

// An overflow equal to the limit still passes: with a limit of 3, an overflow of 3 is tolerated
// and one of 3.5 is not.
bool withinTolerance(float overflow, float tolerance)
{
    return tolerance != 0 && tolerance >= overflow;
}

} // namespace

void FObject::issueAreaOverflow(const FObject* overflowingObject, ZuLength inlineOverflow, ZuLength blockOverflow,
                                Area* area, const UnicodeString& text) const
{
    // The text names the overflowing object, but the type name and position in the report stay
    // those of this object, on which issueError is called.
    const FObject* subject = overflowingObject ? overflowingObject : this;
    UnicodeString objectText =
        subject->getNodeName() + u"@" + UnicodeString::fromUTF8(std::to_string(subject->getFoId()));
    if (!text.isEmpty()) {
        UnicodeString excerpt =
            text.length() > s_overflowExcerptLength ? UnicodeString(text, 0, s_overflowExcerptLength) + u"..." : text;
        objectText += UnicodeString(u", \"") + excerpt + u"\"";
    }

    const Area* reference = nullptr;
    // Without an area the reference stays null, both tolerances are 0 and no overflow can count as
    // minor.
    if (area)
        reference = area->isReferenceArea() ? area : area->getContainingReferenceArea();
    const float inlineAmount = inlineOverflow;
    const float blockAmount = blockOverflow;
    const bool inlineOverflows = inlineAmount != 0;
    const bool blockOverflows = blockAmount != 0;

    UnicodeString inlineText;
    UnicodeString blockText;
    if (inlineOverflows)
        inlineText = ZuValue(inlineOverflow).toString();
    if (blockOverflows)
        blockText = ZuValue(blockOverflow).toString();

    // Minor only when every way in which the content overflows stays within what the area tolerates: a small
    // inline overflow must not make a large block overflow look harmless.
    bool minor = inlineOverflows || blockOverflows;
    // An axis that does not overflow has no say. Inline 2 against a limit of 3 keeps minor true;
    // block 10 against a limit of 5 then makes it false.
    if (inlineOverflows)
        minor = minor && withinTolerance(inlineAmount, overflowTolerance(reference, fp::overflow_limit_inline));
    if (blockOverflows)
        minor = minor && withinTolerance(blockAmount, overflowTolerance(reference, fp::overflow_limit_block));

    issueError(minor ? QmEngineErrorCode::AreaOverflowMinor : QmEngineErrorCode::AreaOverflow, objectText, inlineText,
               blockText, area);
}

void FObject::checkGraphicImageError(ZuError& error, const UnicodeString&) const
{
    if (error.getCode() == 0)
        return;
    Formatter* formatter = getFormatter();
    if (!formatter)
        return;
    // This changes the caller's own error, whose source is the node name from here on.
    error.setSource(getNodeName());
    formatter->issueError(error, nullptr, false);
}

} // namespace GyrEngine
