// The layout parts of ruby that the extension ruby elements and the CSS ruby models share: a ruby, its container,
// its bases and its texts. Each hook takes the element that carries the part.
#pragma once

namespace GyrEngine {

class FObject;

// A ruby: marks the area root as holding ruby and checks the children before, and makes the ruby area.
class RubyImpl
{
public:
    void beforeFormatting(FObject* ruby);
    void startFormatting(FObject* ruby);
    void endFormatting(FObject* ruby);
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

// A ruby text: its properties from the base, then its area and line by the ruby position and alignment.
class RubyTextImpl
{
public:
    void beforeFormatting(FObject* text);
    void startFormatting(FObject* text);
    void endFormatting(FObject* text);
};

} // namespace GyrEngine
