// TableAndCaptionImpl: the part of an fo:table-and-caption and of the CSS table model that holds a table and its
// caption in one table-and-caption area.
#pragma once

namespace GyrEngine {

class FObject;

class TableAndCaptionImpl
{
public:
    void startFormatting(FObject* tableAndCaption);
    void endFormatting(FObject* tableAndCaption);

    // The first child (markers skipped) when it is a caption; null otherwise.
    static FObject* getFOTableCaption(const FObject* tableAndCaption);
    // The first child when it is a table, or the one after a leading caption; null otherwise.
    static FObject* getFOTable(const FObject* tableAndCaption);
};

} // namespace GyrEngine
