// The display-model factory: which model a display value selects, with which names; inherit-like keywords and the
// parent check; and the meta model's document information and colour profiles.
#include "CssCascadeFixture.h"
#include "CssDisplayFixture.h"
#include "areas/AreaRoot.h"
#include "css/DisplayModels.h"
#include "css/RubyFormDisplayModels.h"
#include "css/TableDisplayModels.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using testing_css::CssDocument;

// One row of the table below: the display value as a style sheet writes it, the type of model it
// must select, and the four names that model must report.
struct Selected
{
    const char16_t* display;
    ZuCommonNS::ZuTypeID model;
    const char* names; // name / model name / role name / FO name
};

// Joins the four names into one string, so that a single comparison covers them and a failure
// prints them side by side. The order must match the strings in the table.
std::string namesOf(const DisplayModel& model)
{
    auto text = [](ZuName n) { return utf8(n.toString()); };
    return text(model.getName()) + " / " + text(model.getModelName()) + " / " + text(model.getRoleName()) + " / " +
           text(model.getFOName());
}

// The names are checked along with the type because they often differ within one model:
// `inline-table`, for example, has the model name `block-inside`, the role `inline` and the FO
// name `table`.
TEST(CssDisplayModels, EachDisplayValueSelectsItsModel)
{
    // Values with the `-zu-` prefix expect the same names as the plain spelling, as in the two
    // `meta` rows. The row groups are where the FO name departs from the CSS one:
    // `table-row-group` answers to `table-body`, and the header and footer groups drop their
    // `-group`.
    const Selected table[] = {
        {u"none", NoneModel::s_typeID, "none / none / none / none"},
        {u"meta", MetaModel::s_typeID, "meta / meta / meta / meta"},
        {u"-zu-meta", MetaModel::s_typeID, "meta / meta / meta / meta"},
        {u"block", BlockModel::s_typeID, "block / block-inside / block / block"},
        {u"inline", InlineModel::s_typeID, "inline / inline-inside / inline / inline"},
        {u"inline-block", InlineBlockModel::s_typeID, "inline-block / block-inside / inline / inline-block"},
        {u"list-item", ListItemModel::s_typeID, "list-item / block-inside / list-item / list-item"},
        {u"run-in", RunInModel::s_typeID, "run-in / inline-inside / run-in / run-in"},
        {u"root", RootModel::s_typeID, "root / block-inside / root / root"},
        {u"table", TableModel::s_typeID, "table / table / block / table"},
        {u"inline-table", InlineTableModel::s_typeID, "inline-table / block-inside / inline / table"},
        {u"table-caption", TableCaptionModel::s_typeID, "table-caption / block-inside / table-caption / table-caption"},
        {u"table-cell", TableCellModel::s_typeID, "table-cell / block-inside / table-cell / table-cell"},
        {u"table-column", TableColumnModel::s_typeID, "table-column / table-column / table-column / table-column"},
        {u"table-column-group", TableColumnGroupModel::s_typeID,
         "table-column-group / table-column-group / table-column-group / table-column-group"},
        {u"table-row", TableRowModel::s_typeID, "table-row / table-row / table-row / table-row"},
        {u"table-row-group", TableRowGroupModel::s_typeID,
         "table-row-group / table-row-group / table-row-group / table-body"},
        {u"table-header-group", TableHeaderGroupModel::s_typeID,
         "table-header-group / table-header-group / table-header-group / table-header"},
        {u"table-footer-group", TableFooterGroupModel::s_typeID,
         "table-footer-group / table-footer-group / table-footer-group / table-footer"},
        {u"ruby", RubyModel::s_typeID, "ruby / ruby / inline / ruby"},
        {u"ruby-container", RubyContainerModel::s_typeID, "ruby-container / ruby-container / inline / ruby-container"},
        {u"ruby-base", RubyBaseModel::s_typeID, "ruby-base / ruby-base / block / ruby-base"},
        {u"ruby-text", RubyTextModel::s_typeID, "ruby-text / ruby-text / block / ruby-text"},
        {u"bidi-override", BidiOverrideModel::s_typeID, "bidi-override / bidi-override / inline / bidi-override"},
        {u"-zu-bidi-override", BidiOverrideModel::s_typeID, "bidi-override / bidi-override / inline / bidi-override"},
        {u"form", FormModel::s_typeID, "form / form / block / form"},
        {u"-zu-form", FormModel::s_typeID, "form / form / block / form"},
        {u"-zu-form-field", FormFieldModel::s_typeID, "form-field / form-field / inline / form-field"},
        {u"form-field-option", FormFieldOptionModel::s_typeID,
         "form-field-option / form-field-option / inline / form-field-option"},
        {u"form-field-optgroup", FormFieldOptGroupModel::s_typeID,
         "form-field-optgroup / form-field-optgroup / inline / form-field-optgroup"},
        {u"-zu-form-field-event", FormFieldEventModel::s_typeID,
         "form-field-event / form-field-event / form-field-event / form-field-event"},
    };
    CssDocument doc;
    // The element has no parent. That is enough for table parts and ruby parts too, because the
    // calls below pass false as the last argument and so leave out the parent check.
    XcssElement* element = doc.add(nullptr, u"doc");
    for (const Selected& row : table) {
        SCOPED_TRACE(utf8(UnicodeString(row.display)));
        // `create` takes the name by reference and may rewrite it, so a fresh copy is made for
        // each row. For `-zu-meta` it comes back as `meta`, which the last check of the loop
        // compares with the model's own name.
        ZuName display(row.display);
        ZuPtr<DisplayModel> model = DisplayModel::create(element, display, false);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->getTypeID(), row.model);
        EXPECT_EQ(model->getElement(), element);
        EXPECT_EQ(namesOf(*model), row.names);
        EXPECT_EQ(display, model->getName()); // the caller records the rewritten value
    }
    // `block-inside` is a model name in the table above, yet it selects nothing when given as a
    // display value: the lookup goes by display values, not by model names.
    for (const char16_t* unknown : {u"flow", u"block-inside", u"grid"}) {
        ZuName display(unknown);
        EXPECT_FALSE(DisplayModel::create(element, display, false)) << utf8(UnicodeString(unknown));
    }
}

// The steps build on each other: the parent first has no model, then a table cell, then `none`,
// then no model again, and the child's result is checked after each change.
TEST(CssDisplayModels, InheritLikeKeywordsTakeTheParentsModelAndTheParentCheckNeedsAModel)
{
    CssDocument doc;
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* parent = doc.add(root, u"cell");
    XcssElement* child = doc.add(parent, u"p");

    // At this point `cell` has no model to hand on. The keyword is then looked up like an ordinary
    // value, finds nothing, and is left unchanged in `display`.
    ZuName display(name::inherit);
    EXPECT_FALSE(DisplayModel::create(child, display, false)); // no parent model: looked up as written
    EXPECT_EQ(display, name::inherit);
    display = name::p; // any name that is no display value
    EXPECT_FALSE(DisplayModel::create(child, display, false));

    parent->setDisplayModel(name::table_cell, false);
    // `initial`, `unset` and `default` act here just as `inherit` does. The keyword has to be set
    // again on each pass, since the call before has replaced it with `table-cell`.
    for (ZuName keyword : {name::inherit, name::initial, name::unset, name::default_}) {
        display = keyword;
        ZuPtr<DisplayModel> model = DisplayModel::create(child, display, false);
        ASSERT_TRUE(model) << utf8(keyword.toString());
        EXPECT_EQ(model->getTypeID(), TableCellModel::s_typeID);
        EXPECT_EQ(display, name::table_cell);
    }

    // Under a parent whose model is none, children still get theirs; under one without a model, none.
    parent->setDisplayModel(name::none, false);
    // With the last argument true, `create` asks whether the parent has a model, not which one, so
    // `none` is enough to pass.
    display = name::block;
    EXPECT_TRUE(DisplayModel::create(child, display, true));
    parent->clearDisplayModel();
    display = name::block;
    // The same value under the same parent gives a model or null depending on the last argument
    // alone, as the call after this one shows.
    EXPECT_FALSE(DisplayModel::create(child, display, true));
    display = name::block;
    EXPECT_TRUE(DisplayModel::create(child, display, false));
}

TEST(CssDisplayModels, TableRowsAndRubiesRefuseTextAndPartsAreTheirOwn)
{
    CssDocument doc;
    XcssElement* element = doc.add(nullptr, u"doc");
    // Copies the value first, because `create` needs a name it can rewrite and the loops below
    // still print the one they passed in.
    auto make = [&](ZuName value) {
        ZuName display = value;
        return DisplayModel::create(element, display, false);
    };
    // These models expect structured children, such as rows or cells, so text directly inside them
    // is refused. In the next list `ruby-container` takes text although `ruby` does not.
    for (ZuName refusing : {name::table, name::table_row, name::table_row_group, name::table_header_group, name::ruby})
        EXPECT_FALSE(make(refusing)->canAppendChildText()) << utf8(refusing.toString());
    for (ZuName accepting : {name::block, name::table_cell, name::ruby_base, name::ruby_text, name::ruby_container})
        EXPECT_TRUE(make(accepting)->canAppendChildText()) << utf8(accepting.toString());

    // A header group carries a table body part as well as its header part, but no footer part. The
    // const and the non-const getter must return the same object, not two copies.
    ZuPtr<DisplayModel> header = make(name::table_header_group);
    const DisplayModel& constHeader = *header;
    EXPECT_NE(header->getTableBodyImpl(), nullptr);
    EXPECT_EQ(constHeader.getTableHeaderImpl(), header->getTableHeaderImpl());
    EXPECT_EQ(header->getTableFooterImpl(), nullptr);
    ZuPtr<DisplayModel> override = make(name::bidi_override);
    // No formatting has taken place, so the part still holds its starting level of -1.
    EXPECT_EQ(override->getBidiOverrideImpl()->level, -1);
    EXPECT_FALSE(make(name::block)->getTableImpl());
    // An inline table has a table part even though its model name is `block-inside`, so code
    // looking for a table should ask for the part and not go by that name.
    EXPECT_TRUE(make(name::inline_table)->getTableImpl());
}

// A meta element in the flow, with the attributes given.
std::string meta(const std::string& attributes)
{
    // The attributes go into the markup as they stand and must be well-formed XML. The paragraph
    // gives the flow some text of its own beside the meta element.
    return "<meta " + attributes + "/><p>text</p>";
}

// Reads the area tree held by the formatter, so `formatPages` has to run first. The pointer is not
// owned by the caller, and `parsed` should outlive its use.
AreaRoot* areaRootOf(const ParsedFO& parsed)
{
    return zu_cast<AreaRoot>(parsed.formatter->getAreaTree()->getAreaRoot());
}

TEST(CssMetaModel, ANamedMetaBecomesDocumentInformationAndACustomPropertyWins)
{
    const std::string css = "meta { display: meta } p { display: block }";
    // The name is trimmed and lowercased before it is stored: " Keywords " is found under
    // `keywords`. The inner quotes make `content` a CSS string, and they are not part of the
    // stored value.
    ParsedFO named = parseCssInFlow(css, meta(R"(name=" Keywords " content="'gyr'")"));
    formatPages(named);
    EXPECT_EQ(utf8(areaRootOf(named)->getDocumentInfo(ZuName(u"keywords")).toString()), "gyr");

    ParsedFO prefixed = parseCssInFlow(css, meta(R"(name="-zu-subject" content="'layout'")"));
    formatPages(prefixed);
    EXPECT_EQ(utf8(areaRootOf(prefixed)->getDocumentInfo(ZuName(u"subject")).toString()), "layout");

    // When both attributes are present, the value goes to the custom property and nothing is
    // stored for `author`. The custom name is trimmed as well but keeps its case, so " Reviewer "
    // is found under `Reviewer`.
    ParsedFO both = parseCssInFlow(css, meta(R"(name="author" custom-property=" Reviewer " content="'Ann'")"));
    formatPages(both);
    EXPECT_TRUE(areaRootOf(both)->getDocumentInfo(ZuName(u"author")).isNull());
    EXPECT_EQ(utf8(areaRootOf(both)->getCustomProperties().getNamedItem(ZuName(u"Reviewer")).toString()), "Ann");

    // A name cannot begin with a digit, so "2nd" is passed over. The empty error list shows that
    // this happens silently, unlike the malformed profile in the next test.
    ParsedFO notAName = parseCssInFlow(css, meta(R"(name="2nd" content="'x'")"));
    std::vector<ZuError> errors;
    formatPages(notAName, &errors);
    EXPECT_TRUE(areaRootOf(notAName)->getDocumentInfo(ZuName(u"2nd")).isNull());
    EXPECT_TRUE(errors.empty());
}

TEST(CssMetaModel, AColourProfileIsRegisteredFromKeyValueItemsOrRefusedWhole)
{
    const std::string css = "meta { display: meta } p { display: block }";
    // The content is a list of key=value items, with the value bare or in quotes. The `name` item,
    // here `press`, is the key under which the profile is found afterwards, not the name of the
    // meta element.
    ParsedFO good = parseCssInFlow(
        css, meta(R"(name="-zu-color-profile" content="name=press src='press.icc' rendering-intent=perceptual")"));
    std::vector<ZuError> errors;
    formatPages(good, &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(areaRootOf(good)->getColorProfileRoot(ZuName(u"press")).isNull());

    // `name press` lacks its equals sign. The `src` item is well formed, but one bad item is
    // enough to refuse the whole list: a single invalid-value error is reported and nothing is
    // registered under `press`. The name is written without the prefix this time and is still
    // taken as a colour profile.
    ParsedFO bad = parseCssInFlow(css, meta(R"(name="color-profile" content="name press src='press.icc'")"));
    formatPages(bad, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), unsigned(QmEngineErrorCode::InvalidPropertyValue));
    EXPECT_TRUE(areaRootOf(bad)->getColorProfileRoot(ZuName(u"press")).isNull());
}

} // namespace
} // namespace GyrEngine::testing
