// Provisional: the display models come with CSS documents. Until then the factory makes a model that answers only
// the three names of its display value (no layout of its own).
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "properties/FPName.h"

namespace GyrEngine {

namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;

// Carries the three names that DisplayModel::create has already settled. They are fixed at
// construction, with no empty entry left to resolve in the getters.
class NamedModel : public DisplayModel
{
public:
    NamedModel(XcssElement* element, ZuName display, ZuName model, ZuName role)
        : DisplayModel(element), m_name(display), m_model(model), m_role(role)
    {
    }
    ZuName getName() const override { return m_name; }
    ZuName getModelName() const override { return m_model; }
    ZuName getRoleName() const override { return m_role; }
    // Follows from the model name alone: a table cell, whose model is block_inside, answers true,
    // while a table, whose model is its own display name, answers false.
    bool isBlockInsideModel() const override { return m_model == name::block_inside; }

private:
    ZuName m_name;
    ZuName m_model;
    ZuName m_role;
};

struct ModelNames
{
    ZuName display;
    ZuName model; // empty: the display itself
    ZuName role;  // empty: the display itself
};

// Searched from the top by display name, and the first match is taken. A display without a row
// gets no model at all, so a new display value needs its row here. The keys must be spelled as
// FPName::makeCssBaseName returns them, because the search runs on its result.
const ModelNames s_models[] = {
    {name::block, name::block_inside, name::block},
    {name::inline_, name::inline_inside, name::inline_},
    {name::inline_block, name::block_inside, name::inline_},
    {name::inline_table, name::block_inside, name::inline_},
    {name::list_item, name::block_inside, name::list_item},
    {name::run_in, name::inline_inside, name::run_in},
    {name::table, {}, name::block},
    {name::table_caption, name::block_inside, {}},
    {name::table_cell, name::block_inside, {}},
    {name::table_column, {}, {}},
    {name::table_column_group, {}, {}},
    {name::table_row, {}, {}},
    {name::table_row_group, {}, {}},
    {name::table_header_group, {}, {}},
    {name::table_footer_group, {}, {}},
    {name::ruby, {}, name::inline_},
    {name::ruby_base, {}, name::block},
    {name::ruby_text, {}, name::block},
    {name::ruby_container, {}, name::inline_},
    {name::bidi_override, {}, name::inline_},
    {name::none, {}, {}},
    {name::root, name::block_inside, {}},
    {name::form, {}, name::block},
    {name::form_field, {}, name::inline_},
    {name::form_field_option, {}, name::inline_},
    {name::form_field_optgroup, {}, name::inline_},
    {name::form_field_event, {}, {}},
    {name::meta, {}, {}},
};

bool isInheritLike(ZuName display)
{
    return display == name::inherit || display == name::initial || display == name::unset || display == name::default_;
}

} // namespace

// `display` is read and written: the caller gets back the inherited and normalised name, even when
// no row matches and null is returned. A null `element` is accepted; it skips the parent steps and
// goes straight to the search.
ZuPtr<DisplayModel> DisplayModel::create(XcssElement* element, ZuName& display, bool checkParent)
{
    auto* parent = element ? zu_cast<XcssElement>(element->getParentNode()) : nullptr;
    // With `checkParent`, an element below a parent that has no model gets none either, and
    // `display` stays untouched. The root, and an element without a parent element, pass this
    // test.
    if (element && checkParent && !element->isRoot() && parent && !parent->getDisplayModel())
        return {};
    // The parent's name is taken before normalising and searching, so both work on the inherited
    // display. Without a parent model, the keyword itself goes on.
    if (isInheritLike(display) && parent && parent->getDisplayModel())
        display = parent->getDisplayModel()->getName();
    display = FPName::makeCssBaseName(display);
    // Empty entries are filled with the display here: table gives the names table, table and
    // block, and table_row gives table_row three times. For inline_block the row is complete:
    // block_inside as the model and inline_ as the role.
    for (const ModelNames& entry : s_models)
        if (entry.display == display)
            return ZuCommonNS::makeZu<NamedModel>(element, display, entry.model.isEmpty() ? display : entry.model,
                                                  entry.role.isEmpty() ? display : entry.role);
    return {};
}

} // namespace GyrEngine
