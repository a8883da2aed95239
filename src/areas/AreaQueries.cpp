// Small queries of an area that resolve one property with its document-wide default: sides by page parity, the
// resolved text alignment and float side, optional-content layers, form-field texts, multimedia treatment, the
// analyzer switch, the leader length, overflow errors and the border connection form.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/AnalyzerSettings.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

#include <cfloat>

namespace GyrEngine {

using namespace ZuCommonNS;

ZuName Area::whichSide(ZuName side) const
{
    // Odd pages are right-hand pages; CSS documents count pages from the first one.
    const int number = isCSS() ? getAbsPageNumber() : getPageNumber();
    const bool odd = (number & 1) != 0;
    switch (side) {
    case name::inside:
        return odd ? name::start : name::end;
    case name::outside:
        return odd ? name::end : name::start;
    case name::inside_column:
        return odd ? name::start_column : name::end_column;
    case name::outside_column:
        return odd ? name::end_column : name::start_column;
    default:
        return side;
    }
}

ZuName Area::getResolvedTextAlign() const
{
    const FObject* fo = getFObject();
    const ZuName align = fo ? fo->getComputedProperty(fp::text_align, nullptr).getNameValue() : ZuName();
    return whichSide(align);
}

ZuName Area::getResolvedFloatPosition(ZuName position) const
{
    switch (position) {
    case name::top:
    case name::bottom:
    case name::left:
    case name::right:
        return QmSide(position).toRelative(getWritingMode()).getName();
    case name::inside:
    case name::outside:
        return whichSide(position);
    default:
        return position;
    }
}

bool Area::getLayerSetting(int index, LayerSetting& setting) const
{
    const AreaRoot* root = getAreaRoot();
    if (!root || root == this)
        return false;
    return root->getLayerSetting(index, setting);
}

UnicodeString Area::getLayerName() const
{
    const ZuValue layer = getTrait(fp::layer);
    if (layer.isName() && layer.getNameValue() == name::none)
        return UnicodeString();
    return layer.toString();
}

void Area::escapeFormFieldText(UnicodeString& text)
{
    text.findAndReplace(u"\\", u"\\\\");
    text.findAndReplace(u"\t", u"\\t");
    text.findAndReplace(u"\r", u"\\r");
    text.findAndReplace(u"\n", u"\\n");
}

void Area::unescapeFormFieldText(UnicodeString& text)
{
    // One pass from the left, so that an escaped backslash before t, r or n stays a backslash and every text
    // comes back as it was escaped.
    UnicodeString plain;
    const int32_t length = text.length();
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text.charAt(i);
        if (c != u'\\' || i + 1 == length) {
            plain += c;
            continue;
        }
        switch (text.charAt(i + 1)) {
        case u'\\':
            plain += u'\\';
            ++i;
            break;
        case u't':
            plain += u'\t';
            ++i;
            break;
        case u'r':
            plain += u'\r';
            ++i;
            break;
        case u'n':
            plain += u'\n';
            ++i;
            break;
        default:
            plain += c;
            break; // an unknown escape stays as written
        }
    }
    text = plain;
}

ZuName Area::getMultimediaTreatment() const
{
    const ZuName treatment = getTrait(fp::multimedia_treatment).getNameValue();
    if (!treatment.isEmpty() && treatment != name::auto_)
        return treatment;
    const QmSettings* settings = getSettings();
    const PDFSettings* pdf = settings ? settings->getGroup<PDFSettings>() : nullptr;
    return pdf ? pdf->members().multimediaTreatment : ZuName();
}

bool Area::isRichMedia(ZuName treatment)
{
    return treatment == name::richmedia || treatment == name::richmedia_windowed;
}

bool Area::getAnalyze() const
{
    const ZuName analyze = getTrait(fp::analyze).getNameValue();
    if (analyze.isEmpty() || analyze == name::auto_) {
        const QmSettings* settings = getSettings();
        const AnalyzerSettings* analyzer = settings ? settings->getGroup<AnalyzerSettings>() : nullptr;
        return analyzer && analyzer->members().analyze;
    }
    return analyze != name::false_;
}

QmLengthRange Area::getLeaderLength() const
{
    QmLengthRange length(getTrait(fp::leader_length));
    // A CSS leader measured for a table cell takes its smallest length.
    if (isCSS() && mayBeDummyContent())
        length = QmLengthRange::fixed(length.minimum);
    return length;
}

bool Area::isErrorIfOverflow() const
{
    const ZuName overflow = getOverflow(true);
    if (overflow != name::condense)
        return overflow == name::error_if_overflow;
    FPName limit;
    switch (getTrait(fp::condense_method).getNameValue()) {
    case name::font_size:
        limit = fp::font_size_condense_limit;
        break;
    case name::font_stretch:
        limit = fp::font_stretch_condense_limit;
        break;
    default:
        return false;
    }
    ZuTokenizer tokens(getTrait(limit).toString());
    for (ZuValue token = tokens.nextTokenValue(false); !token.isNull(); token = tokens.nextTokenValue(false))
        if (token.isName() && token.getNameValue() == name::error_if_overflow)
            return true;
    return false;
}

ZuName Area::getBorderConnectionForm() const
{
    const Area* owner = this;
    if (!isBorderSeparate())
        if (const Area* table = getTableArea())
            owner = table;
    const ZuName form = owner->getTrait(fp::border_connection_form).getNameValue();
    return form.isEmpty() ? ZuName(name::mixed) : form;
}

} // namespace GyrEngine
