// The layout parts of ruby that the extension ruby elements and the CSS ruby models share: a ruby, its container,
// its bases and its texts. Each hook takes the element that carries the part.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class FObject;

// A ruby: marks the area root as holding ruby and repairs its children before it formats (each base goes into a
// container with its text; anything else is reported and removed), and makes the ruby area.
class RubyImpl
{
public:
    void beforeFormatting(FObject* ruby);
    void startFormatting(FObject* ruby);
    void endFormatting(FObject* ruby);
    // Reports that `expected` should stand in the ruby (after the base `after`, or first when that is empty).
    static void beforeError(FObject* ruby, ZuCommonNS::ZuName after, ZuCommonNS::ZuName expected);
};

// The container of a ruby's bases and texts: its area with a flow, sized from the containing line.
class RubyContainerImpl
{
public:
    void beforeFormatting(FObject* container);
    void startFormatting(FObject* container);
    void endFormatting(FObject* container);
};

// A ruby base: its area with a line inside.
class RubyBaseImpl
{
public:
    void beforeFormatting(FObject* base);
    void startFormatting(FObject* base);
    void endFormatting(FObject* base);
};

// A ruby text: its fixed properties and its size from the ruby properties, then its area and line, placed by the
// ruby position; at its end one line of text areas of no size of its own.
class RubyTextImpl
{
public:
    void beforeFormatting(FObject* text);
    void startFormatting(FObject* text);
    void endFormatting(FObject* text);
};

} // namespace GyrEngine
