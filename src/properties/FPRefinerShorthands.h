// Shorthand expansion: the shorthand attributes of one object become explicit longhand properties.
//
// Every other part of the engine reads longhands only. The pass reads each shorthand attribute of the object,
// splits its value into components (expressions evaluated), hands them to the shorthand's rule, and finally sets
// the longhands it collected, with these precedences:
// - a longhand given explicitly on the object beats every shorthand;
// - components of an explicit compound longhand (keep-together.within-line) beat the same components of a
//   shorthand, which supplies the others;
// - between shorthands, the later attribute wins; some rules step back for a specified relative twin or a
//   specified side shorthand.
// An invalid shorthand value is reported once (10761, or 12813 on a CSS element) and the attribute then holds the
// null value; what its rule wrote before it found the fault is applied all the same.
//
// The pass asks its object through ShorthandHost, which the formatting object answers (FPRefiner) and a test
// answers with fixed values.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuValue.h"
#include "common/ZuWritingMode.h"
#include "engine/Errors.h"
#include "properties/FPName.h"

#include <optional>

namespace GyrEngine {

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuWritingMode;

class FPEvaluatorContext;

class ShorthandHost
{
public:
    struct Attribute
    {
        ZuName namespaceUri;
        ZuName localName;
        ZuValue value;
    };

    virtual ~ShorthandHost() = default;

    virtual bool isCSS() const = 0;
    // The element's attributes in the order of its attribute map.
    virtual int getAttributeCount() const = 0;
    virtual Attribute getAttribute(int index) const = 0;
    virtual void setAttributeValue(int index, const ZuValue& value) = 0;

    virtual bool hasExplicitProperty(FPName property) const = 0;
    virtual ZuValue getExplicitProperty(FPName property) const = 0;
    virtual void setExplicitProperty(FPName property, const ZuValue& value) = 0;
    // The writing-mode value the object inherits.
    virtual ZuValue getInheritedWritingMode() const = 0;
    // The writing mode of the parent when the parent is a formatting object.
    virtual std::optional<ZuWritingMode> getParentWritingMode() const = 0;
    // The writing mode of the page maker that places the object, when there is one (CSS documents).
    virtual std::optional<ZuWritingMode> getPageMakerWritingMode() const = 0;
    virtual ZuLength getDefaultPageWidth() const = 0;
    virtual ZuLength getDefaultPageHeight() const = 0;
    // The object as the evaluator sees it.
    virtual const FPEvaluatorContext* getEvaluationContext() const = 0;
    // Reports with the object's place in the source.
    virtual void issueError(QmEngineErrorCode code, const UnicodeString& arg0, const UnicodeString& arg1,
                            const UnicodeString& arg2) const = 0;
};

// Expands every shorthand attribute of the host and sets the longhands. The caller keeps the mark that the
// object's shorthands are expanded.
void expandShorthandAttributes(ShorthandHost& host);

// Whether the relative twin of the absolute `name` under `mode` is specified on the host: a compound counts when
// it has a length or an unnamed component, any other value when it is not empty.
bool hasCorresponding(const ShorthandHost& host, ZuWritingMode mode, FPName name);
// The two halves of that test, which the formatting object's form shares: the twin, and whether its specified
// value counts.
FPName correspondingProperty(FPName name, ZuWritingMode mode, bool css);
bool countsAsSpecified(const ZuValue& specified);

} // namespace GyrEngine
