// Forms: the field registry that makes fields of one name agree, options and event scripts as traits of the
// field area, hidden fields, the form's list of field names, and the field's icons.
#include "GraphicFixture.h"
#include "areas/AreaRoot.h"
#include "graphic/QmGraphicImage.h"
#include "graphics/FormFieldArea.h"
#include "graphics/FormFields.h"
#include "properties/FPNames.h"

namespace GyrEngine::testing {
namespace {

using namespace ZuCommonNS;

// Formats small pieces of form-field markup and checks what comes out: the traits and flags of the
// field areas, the field registry on the root area, and the codes of the errors reported. The
// markup goes through field() and formatForm(), which keeps the pages and errors together in a
// FormattedForm; its helpers then gather field areas, count errors of one code and reach the root.
// The areas are handed out as raw pointers, so the tests hold the FormattedForm in a local for as
// long as they look at an area.
struct FormattedForm
{
    FormattedGraphics formatted;

    // Searches all pages anew on each call, in page order. The vector holds plain pointers, so a
    // temporary one may end while an area taken from it is still in use.
    std::vector<FormFieldArea*> fields() const
    {
        std::vector<FormFieldArea*> found;
        for (PageViewportArea* page : formatted.pages)
            for (Area* area : areasNamed(page, name::FormField))
                found.push_back(zu_cast<FormFieldArea>(area));
        return found;
    }
    // Gives the exact number, so that a test can tell an error reported once from one repeated for
    // each field or each layout.
    int count(std::uint32_t code) const
    {
        int found = 0;
        for (const ZuError& error : formatted.errors)
            found += error.getCode() == code ? 1 : 0;
        return found;
    }
    // Taken from the first page; null when formatting gave no page.
    AreaRoot* root() const { return formatted.pages.empty() ? nullptr : formatted.pages.front()->getAreaRoot(); }
};

FormattedForm formatForm(const std::string& content)
{
    return {formatGraphics(content)};
}

// Both strings go into the markup unescaped: attributes must be well-formed and quoted by the
// caller, and content may itself hold child elements.
std::string field(const std::string& attributes, const std::string& content = "")
{
    return "<kzn:form-field " + attributes + ">" + content + "</kzn:form-field>";
}

// An absent trait and one holding an empty string both read as an empty text here.
std::string traitText(const Area* area, const FPName& property)
{
    const ZuValue value = area->getTrait(property);
    std::string text;
    if (!value.isEmpty())
        value.toString().toUTF8String(text);
    return text;
}

TEST(FormFields, TheFirstFieldOfANameWins)
{
    // Same type, one recorded value differs: reported once, and the second field shows the first value.
    const auto form =
        formatForm(field(R"(field-type="text" field-name="n" field-value="first" field-max-length="5")") +
                   field(R"(field-type="text" field-name="n" field-value="second" field-max-length="5")"));
    const auto fields = form.fields();
    ASSERT_EQ(fields.size(), 2u);
    // The equal maximum lengths add nothing to the count; only the differing value is a
    // contradiction, and equal types give no 10252.
    EXPECT_EQ(form.count(10780), 1);
    EXPECT_EQ(form.count(10252), 0);
    EXPECT_EQ(traitText(fields[1], fp::field_value), "first");

    const QmFieldManager* manager = form.root()->getFieldManager();
    // Both fields share one entry, keyed by the name, which records the type as the number of its
    // name constant.
    ASSERT_EQ(manager->size(), 1u);
    EXPECT_EQ(manager->begin()->first, u"n");
    EXPECT_EQ(manager->begin()->second.fieldType, std::int32_t(name::text));
}

TEST(FormFields, WhatEachTypeCompares)
{
    struct Case
    {
        const char* first;
        const char* second;
        int contradictions; // 10780
        int typeClashes;    // 10252
    };
    // An attribute that the second field lacks counts as a difference: field-checked="true"
    // against no such attribute gives one 10780.
    const Case cases[] = {
        // Radio buttons compare the radio flag only.
        {R"(field-type="radio" field-name="r" field-value="a")", R"(field-type="radio" field-name="r" field-value="b")",
         0, 0},
        {R"(field-type="radio" field-name="r" field-radio-flag="true")", R"(field-type="radio" field-name="r")", 1, 0},
        // A check box compares its check flag, but not the maximum length of a text field.
        {R"(field-type="checkbox" field-name="c" field-checked="true")", R"(field-type="checkbox" field-name="c")", 1,
         0},
        {R"(field-type="checkbox" field-name="c" field-max-length="3")", R"(field-type="checkbox" field-name="c")", 0,
         0},
        // Another type is reported once, and the second field's own properties are still compared.
        {R"(field-type="text" field-name="t" field-value="x")", R"(field-type="checkbox" field-name="t")", 1, 1},
        // A list box compares its selected index.
        {R"(field-type="listbox" field-name="l" field-selected-index="2")", R"(field-type="listbox" field-name="l")", 1,
         0},
    };
    // Both fields of a pair get the same option, so a reported difference can come only from the
    // attributes.
    const std::string option = "<kzn:form-field-option>o</kzn:form-field-option>";
    for (const Case& c : cases) {
        const auto form = formatForm(field(c.first, option) + field(c.second, option));
        EXPECT_EQ(form.count(10780), c.contradictions) << c.first << " / " << c.second;
        EXPECT_EQ(form.count(10252), c.typeClashes) << c.first << " / " << c.second;
    }
}

TEST(FormFields, UnnamedFieldsAreNotRegistered)
{
    // The values differ on purpose: under a shared name they would be reported as a contradiction.
    const auto form =
        formatForm(field(R"(field-type="text" field-value="a")") + field(R"(field-type="text" field-value="b")"));
    EXPECT_EQ(form.count(10780), 0);
    EXPECT_TRUE(form.root()->getFieldManager()->empty());
}

TEST(FormFields, OptionsMakeTheOptionList)
{
    // The options cover padded text, a value equal to the trimmed text, a value unlike it, a line
    // break inside the text, and an element with nothing in it.
    const auto form = formatForm(field(R"(field-type="listbox" field-name="l")",
                                       "<kzn:form-field-option field-value=\"One\">  One  </kzn:form-field-option>"
                                       "<kzn:form-field-option field-value=\"2\" field-option-selected=\"true\">"
                                       "Two\r\nlines</kzn:form-field-option>"
                                       "<kzn:form-field-option field-value=\"Three\">Three</kzn:form-field-option>"
                                       "<kzn:form-field-option/>"));
    const auto fields = form.fields();
    ASSERT_EQ(fields.size(), 1u);
    // Each option ends with a newline. Its value and a tab come first only where the value differs
    // from the cleaned text: One stands alone, while 2 precedes Two lines, whose line break has
    // become one space.
    EXPECT_EQ(traitText(fields[0], fp::form_field_option), "One\n2\tTwo lines\nThree\n");
    // The index counts from 1: the second option is the selected one.
    EXPECT_EQ(fields[0]->getTrait(fp::field_selected_index).getIntegerValue(), 2);
    EXPECT_EQ(form.count(10778), 1); // the empty option is dropped
    EXPECT_EQ(form.count(10774), 0);
}

TEST(FormFields, AListWithoutOptionsIsReported)
{
    // A combo box needs at least one option, while a text field without any is no error.
    EXPECT_EQ(formatForm(field(R"(field-type="combobox")")).count(10774), 1);
    EXPECT_EQ(formatForm(field(R"(field-type="text")")).count(10774), 0);
}

TEST(FormFields, EventScripts)
{
    // The first event name has spaces and capitals to show that names are trimmed and put in lower
    // case before they are recorded.
    const auto form =
        formatForm(field(R"(field-type="button" field-name="b")",
                         "<kzn:form-field-event name=\" MouseUp \" action-type=\"javascript\">"
                         "a();\r\n\tb();</kzn:form-field-event>"
                         "<kzn:form-field-event name=\"blur\" action-type=\"submit\">"
                         "x\n   y</kzn:form-field-event>"
                         "<kzn:form-field-event name=\"wobble\" action-type=\"submit\">z</kzn:form-field-event>"));
    const auto fields = form.fields();
    ASSERT_EQ(fields.size(), 1u);
    // A record is name, action and script, parted by tabs and ended by a newline. Line breaks and
    // tabs in a javascript script are therefore kept as backslash escapes, so they cannot be taken
    // for separators; in a submit action a run of white space becomes one space.
    EXPECT_EQ(traitText(fields[0], fp::field_events),
              "mouseup\tjavascript\ta();\\n\\tb();\nblur\tsubmit\tx y\nwobble\tsubmit\tz\n");
    EXPECT_EQ(form.count(10761), 1); // the unknown event name, still recorded
}

TEST(FormFields, AnEventWithoutNameIsDropped)
{
    const auto form = formatForm(field(
        R"(field-type="button")", "<kzn:form-field-event name=\"\" action-type=\"submit\">s</kzn:form-field-event>"));
    ASSERT_EQ(form.fields().size(), 1u);
    EXPECT_TRUE(traitText(form.fields()[0], fp::field_events).empty());
    // The same code as for an empty option.
    EXPECT_EQ(form.count(10778), 1);
}

TEST(FormFields, AHiddenFieldTakesNoRoom)
{
    // Every property that could give the field an extent or a font size is set, so the zeros below
    // must come from the hidden type and not from defaults.
    const auto form = formatForm(field(
        R"(field-type="hidden" field-name="h" width="50pt" height="20pt" font-size="30pt" padding="10pt" border="5pt solid black")"));
    const auto fields = form.fields();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_FLOAT_EQ(float(fields[0]->getIPDimRange().value), 0.0f);
    EXPECT_FLOAT_EQ(float(fields[0]->getBPDimRange().value), 0.0f);
    EXPECT_FLOAT_EQ(float(fields[0]->getFontSize()), 0.0f);
}

TEST(FormFields, SpecifiedDimensionsMarkTheArea)
{
    // Only the width is given, so only the inline dimension may be marked as fixed; the block
    // dimension stays free.
    const auto form = formatForm(field(R"(field-type="text" width="80pt")"));
    ASSERT_EQ(form.fields().size(), 1u);
    const FormFieldArea* area = form.fields()[0];
    EXPECT_FLOAT_EQ(float(area->getIPDimRange().value), 80.0f);
    EXPECT_TRUE(area->hasFlag(AreaFlag::FixedIPDim));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Unbreakable));
    EXPECT_FALSE(area->hasFlag(AreaFlag::FixedBPDim));
}

TEST(FormFields, AFieldWithoutTypeIsReported)
{
    const auto form = formatForm(field(R"(field-name="x")"));
    EXPECT_EQ(form.count(10764), 1);
}

TEST(FormFields, TheFormListsItsFieldNames)
{
    // The leading end tag and the trailing start tag close and reopen the block that the fixture
    // puts around the content, so that the form stands beside that block and not inside it.
    const auto named = formatGraphics("</fo:block><kzn:form><fo:block>" + field(R"(field-type="text" field-name="a")") +
                                      field(R"(field-type="text")") + field(R"(field-type="text" field-name="b")") +
                                      "</fo:block></kzn:form><fo:block>");
    const auto forms = areasNamed(named.pages.front(), name::Form);
    ASSERT_EQ(forms.size(), 1u);
    // Names are joined by one space in document order, and the unnamed field between them leaves
    // no gap.
    EXPECT_EQ(forms[0]->getTrait(fp::field_name).toString(), u"a b");

    const auto unnamed = formatGraphics("</fo:block><kzn:form><fo:block>" + field(R"(field-type="text")") +
                                        "</fo:block></kzn:form><fo:block>");
    const auto empty = areasNamed(unnamed.pages.front(), name::Form);
    // A form whose fields have no names still gets its area, with an empty list.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(empty[0]->getTrait(fp::field_name).toString().isEmpty());
}

TEST(FormFieldArea, LoadsEachIconOnce)
{
    // The second icon is left out, to show that a gap does not shift the third one.
    const auto form = formatForm(field("field-type=\"button\" field-button-icon=\"url(" + svgImage(20, 10) +
                                       ")\" field-button-icon-third=\"url(" + svgImage(5, 5) + ")\""));
    ASSERT_EQ(form.fields().size(), 1u);
    FormFieldArea* area = form.fields()[0];
    GyrGraphic::QmGraphicImage* normal = area->getIcon(0);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(area->getIcon(1), nullptr);
    EXPECT_NE(area->getIcon(2), nullptr);
    // Looking an icon up by its property gives the same object as the index does. The cast brings
    // both sides to the base class pointer for the comparison.
    EXPECT_EQ(area->getGraphicImage(name::field_button_icon).getRCObject(), static_cast<ZuRCObject*>(normal));
    // A property that is no icon of the field gives an empty result.
    EXPECT_TRUE(area->getGraphicImage(name::src).isEmpty());

    // A second initialisation must keep the loaded image: the same pointer shows that it was not
    // made again.
    area->initIconImage();
    EXPECT_EQ(area->getIcon(0), normal);
}

} // namespace
} // namespace GyrEngine::testing
