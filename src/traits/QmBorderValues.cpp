// The value parsers of the border mix-in: thickness lists, wave forms and the rounding of corners by style.
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "traits/QmBorder.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isAutoKeyword(const ZuValue& value)
{
    return value.isName() && value.getNameValue() == name::auto_;
}

// A number or a length, the two kinds a thickness or a wave-form member may take.
bool isNumeric(const ZuValue& value)
{
    return value.isNumber() && !value.isPercent() && !value.isDelimiter();
}

} // namespace

// An empty value (the null value, a keyword without name, the empty string) means nothing was given and ends a list.
bool QmBorder::getBorderThicknesses(const ZuValue& value, ZuValue* out, int count) const
{
    if (value.isEmpty() || count < 1)
        return false;
    ZuTokenizer tokens(value.toString());
    int i = 0;
    for (ZuValue token = tokens.nextTokenValue(false); !token.isEmpty(); token = tokens.nextTokenValue(false)) {
        if (isNumeric(token)) {
            if (token.getRealValue() < 0)
                return false;
            out[i] = token;
        } else if (isAutoKeyword(token)) {
            out[i] = i == 0 ? ZuValue(double(1.0f / float(count))) : out[i - 1];
        } else {
            return false;
        }
        if (++i == count)
            return true;
    }
    if (i == 0)
        return false;
    for (int j = i; j < count; ++j)
        out[j] = out[j - 1];
    return true;
}

bool QmBorder::getBorderWaveForm(const ZuValue& value, BorderWaveForm* out) const
{
    if (value.isEmpty())
        return false;
    ZuValue* members[] = {&out->first, &out->second, &out->third};
    out->first = ZuValue(6.0);
    out->second = ZuValue(0.125);
    out->third = ZuValue(0.5);
    ZuTokenizer tokens(value.toString());
    int read = 0;
    for (ZuValue token = tokens.nextTokenValue(false); !token.isEmpty(); token = tokens.nextTokenValue(false)) {
        if (isNumeric(token) && token.getRealValue() >= 0)
            *members[read] = token;
        else if (!isAutoKeyword(token))
            return false;
        if (++read == 3)
            return true;
    }
    return read > 0;
}

int QmBorder::getRoundingBorderMode(ZuName style)
{
    switch (style) {
    case name::dotted:
    case name::dashed:
    case name::dot_dash:
    case name::dot_dot_dash:
        return 0;
    case name::wave:
    case name::double_wave:
    case name::wavy:
    case name::double_wavy:
        return -1;
    default:
        return 1;
    }
}

} // namespace GyrEngine
