// Which numbers show, and the settings of a numbering read from an object's line-number properties.
#include "lines/QmLineNumber.h"

#include "common/ZuTokenizer.h"
#include "fotree/FObject.h"
#include "lines/QmLineNumberColumn.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// A whole number above 0, else 0 (auto, text, 0 and negative numbers leave a setting as it was).
int positiveInteger(const ZuValue& value)
{
    if (!value.isPlainNumber())
        return 0;
    const int n = value.getIntegerValue();
    return n > 0 ? n : 0;
}

void setIfPositive(int& field, const ZuValue& value)
{
    if (const int n = positiveInteger(value))
        field = n;
}

} // namespace

int QmLineNumber::getLineNumber(int n) const
{
    const int step = interval < 1 ? 1 : interval;
    const bool shown = (n >= start && (n - start) % step == 0) || forcedLines.count(n) != 0;
    return shown ? n : -n;
}

bool QmLineNumber::resetsAtBreaks() const
{
    return reset == name::column || reset == name::page || reset == name::even_page || reset == name::odd_page;
}

ZuName QmLineNumber::initLineNumber(const FObject* fo)
{
    ZuName continued;
    const bool isColumn = fo->getFOName() == name::table_column;

    const ZuValue initialValue = fo->getComputedProperty(fp::line_number_initial);
    bool copied = false;
    if (const int n = positiveInteger(initialValue)) {
        initial = n;
    } else if (isColumn) {
        const UnicodeString text = initialValue.toString();
        if (text.startsWith(u"#")) {
            continued = ZuName(text.tempSubString(1));
            QmLineNumberColumn* from = QmLineNumberColumn::lookupLineNumberColumnMap(fo, continued);
            if (!from)
                continued = ZuName();
            else if (static_cast<QmLineNumber*>(from) != this) {
                *this = *from;
                copied = true;
            }
        }
    }
    setIfPositive(start, fo->getComputedProperty(fp::line_number_start));
    setIfPositive(interval, fo->getComputedProperty(fp::line_number_interval));

    const ZuName resetKeyword = fo->getComputedProperty(fp::line_number_reset).getNameValue();
    if (resetKeyword == name::none || resetKeyword == name::column || resetKeyword == name::page ||
        resetKeyword == name::even_page || resetKeyword == name::odd_page)
        reset = resetKeyword;

    // A numbering that has numbered nothing yet begins at its initial number, and one that restarts begins there
    // again at each page sequence (a column, a CSS root).
    const bool restartsHere = isColumn || fo->getFOName() == name::page_sequence || (fo->isCSS() && fo->isRoot());
    if (!copied && (!m_counted || (restartsHere && reset != name::none)))
        counter = initial;

    format = fo->getComputedProperty(fp::line_number_format).toString();
    prefix = fo->getComputedProperty(fp::line_number_prefix).toString();
    const ZuValue turn = fo->getComputedProperty(fp::line_number_orientation);
    orientation = turn.isNumber() ? normalizeReferenceOrientation(turn.getIntegerValue()) : 0;

    forcedLines.clear();
    const ZuValue shown = fo->getComputedProperty(fp::line_number_show_list);
    const auto force = [this](const ZuValue& item) {
        if (item.isNumber() && item.getIntegerValue() >= 1)
            forcedLines.insert(item.getIntegerValue());
    };
    for (int i = 0; i < shown.getArrayCount(); ++i) {
        const ZuValue& item = shown.getNthItem(i);
        if (!item.isString()) {
            force(item);
            continue;
        }
        // A list as written, before refinement made it one.
        ZuTokenizer tokens(item.getStringValue());
        for (ZuValue token = tokens.nextTokenValue(); !token.isNull(); token = tokens.nextTokenValue())
            force(token);
    }
    return continued;
}

} // namespace GyrEngine
