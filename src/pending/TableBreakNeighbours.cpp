// Provisional: what the table parts ask of table breaking until it is written: the header and the footer are left
// out at a break exactly when the table says so, whatever the break.
#include "engine/KeepBreak.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

namespace GyrEngine {

bool FObject::isTableOmitHeaderAtBreak(const Area*) const
{
    return isTrueKeyword(getComputedProperty(fp::table_omit_header_at_break).getNameValue());
}

bool FObject::isTableOmitFooterAtBreak(const Area*, const BreakCondition&) const
{
    return isTrueKeyword(getComputedProperty(fp::table_omit_footer_at_break).getNameValue());
}

} // namespace GyrEngine
