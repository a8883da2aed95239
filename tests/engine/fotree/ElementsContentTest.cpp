// Content rules of the element classes: which children each element takes, after what, and where it may stand.
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "fotree/elements/AllFOs.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

using Code = QmEngineErrorCode;

// Takes the errors out of the parsed document and keeps only their codes, in the order they were
// reported. Taking empties the list, so a second call on the same document sees only what was
// reported in between.
std::vector<Code> codesOf(ParsedFO& parsed)
{
    std::vector<Code> codes;
    // The engine stores a code as a plain number. The cast back to the enum lets a failed
    // comparison be read against the same enumerators that the table uses.
    for (const ZuError& error : parsed.takeErrors())
        codes.push_back(static_cast<Code>(error.getCode()));
    return codes;
}

// Wraps the content in a root that also binds the svg prefix, which the cases on declarations and
// foreign objects need: without it their svg elements would carry an unbound prefix. The content
// goes in as it is, so it must be well-formed markup for the inside of the root.
std::string document(const std::string& rootContent)
{
    // Starting from a std::string makes each plus a string concatenation; two character pointers
    // could not be added.
    return std::string("<fo:root") + foNamespaces + R"( xmlns:svg="http://www.w3.org/2000/svg">)" + rootContent +
           "</fo:root>";
}

// Builds the one child that most hand-written cases must put first. With an empty argument it
// yields an empty master set, which the content rules accept, so such a case sees only the codes
// of what follows the set.
std::string masters(const std::string& content)
{
    return "<fo:layout-master-set>" + content + "</fo:layout-master-set>";
}

// One row of the table: a document and the complete list of codes that parsing it must give. It
// stays a plain aggregate so that rows can be written as nested braces.
struct ContentCase
{
    // Printed when the row fails. The test's own name carries only the row's index, so this text
    // is what leads back to the row.
    const char* what;
    // Everything between the root's tags. Rows about the top of the document spell it out with
    // masters(), while rows about flow content use inFlow(), whose result likewise goes straight
    // into the root.
    std::string rootContent;
    // Order and repeats count. An inline followed by the letter x in a flow gives refused and then
    // text, as the document has them, and a marker and a change bar in a float give misplaced
    // twice.
    std::vector<Code> codes; // empty: everything accepted
};

// Holds no state: each row parses a document of its own, so rows cannot influence each other and
// may be added or removed freely.
class ElementContent : public ::testing::TestWithParam<ContentCase>
{
};

// The parent itself does not take the child at this point. That covers a wrong kind (a region
// directly in the layout master set), a wrong order (declarations before the masters) and one too
// many (a second layout master set).
constexpr Code refused = Code::UnexpectedElement;
// The parent would take the child, but something further up decides against it. Either an ancestor
// forbids it, as a float does with a footnote inside its block, or a needed ancestor is lacking,
// as for a ruby base in a marker outside a ruby.
constexpr Code misplaced = Code::UnexpectedDescendant;
// Characters stand where the parent takes no text at that point. White space alone does not count:
// a flow holding only a space and a line feed is accepted, while the letter x after an inline in a
// flow is reported.
constexpr Code text = Code::UnexpectedText;

// Rows are grouped by the part of the tree they test. Many come in pairs, one accepted and one
// refused, so that a rule which is too strict fails as surely as one which is too lax: a cell in a
// marker passes inside a table body but is misplaced inside a block. The position of a child
// matters as well as its kind. Two region bodies pass while a second region before is refused, and
// a marker is taken at the start of a block but not after text.
const ContentCase s_cases[] = {
    // The top of the document.
    {"root order",
     "<kzn:document-info/>" + masters("") + "<kzn:document-info/><fo:declarations/><fo:page-sequence/>",
     {}},
    {"declarations before the masters", "<fo:declarations/>" + masters(""), {refused}},
    {"declarations after the bookmarks", masters("") + "<fo:bookmark-tree/><fo:declarations/>", {refused}},
    {"a second layout master set", masters("") + masters(""), {refused}},
    {"information after a page sequence", masters("") + "<fo:page-sequence/><kzn:output-volume-info/>", {refused}},
    {"a block in the root", masters("") + "<fo:block/>", {refused}},
    {"text in the root", masters("") + " x ", {text}},
    {"declarations take foreign elements and their own",
     masters("") + "<fo:declarations><svg:svg/><fo:color-profile><svg:g/></fo:color-profile>"
                   "<kzn:font-face/><kzn:space-after-punctuation/><kzn:formatter-config><pdf-settings/>"
                   "</kzn:formatter-config></fo:declarations>",
     {}},
    {"a block in the formatter configuration",
     masters("") + "<fo:declarations><kzn:formatter-config><fo:block/></kzn:formatter-config></fo:declarations>",
     {refused}},

    // Masters and regions.
    {"two region bodies",
     masters("<fo:simple-page-master><fo:region-body/><fo:region-body/></fo:simple-page-master>"),
     {}},
    {"two regions before",
     masters("<fo:simple-page-master><fo:region-before/><fo:region-body/><fo:region-before/></fo:simple-page-master>"),
     {refused}},
    {"a footnote region in the body",
     masters("<fo:simple-page-master><fo:region-body><kzn:footnote-region/></fo:region-body>"
             "</fo:simple-page-master>"),
     {}},
    {"sub-sequences in a master",
     masters("<fo:page-sequence-master><fo:single-page-master-reference/>"
             "<fo:repeatable-page-master-alternatives><fo:conditional-page-master-reference/>"
             "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>"),
     {}},
    {"a region in the layout master set", masters("<fo:region-body/>"), {refused}},
    {"a flow map's target list first",
     masters("<fo:flow-map><fo:flow-assignment><fo:flow-target-list/></fo:flow-assignment></fo:flow-map>"),
     {refused}},

    // Page sequences and flows.
    {"page-sequence order",
     masters("") + "<fo:page-sequence><kzn:document-info/><fo:title>T</fo:title><fo:folio-prefix/>"
                   "<fo:folio-suffix/><fo:static-content/><fo:flow/><fo:flow/></fo:page-sequence>",
     {}},
    {"static content after a flow",
     masters("") + "<fo:page-sequence><fo:flow/><fo:static-content/></fo:page-sequence>",
     {refused}},
    {"a title after static content",
     masters("") + "<fo:page-sequence><fo:static-content/><fo:title/></fo:page-sequence>",
     {refused}},
    {"markers first in a flow", inFlow("<fo:marker/><fo:marker/><fo:block/><fo:marker/>"), {refused}},
    {"a marker in static content",
     masters("") + "<fo:page-sequence><fo:static-content><fo:marker/></fo:static-content></fo:page-sequence>",
     {refused}},
    {"inline content in a flow", inFlow("<fo:inline/>x"), {refused, text}},
    {"white space in a flow", inFlow(" \n "), {}},

    // Blocks and inlines.
    {"markers first in a block",
     inFlow("<fo:block><fo:marker/><fo:initial-property-set/>text<fo:marker/></fo:block>"),
     {refused}},
    {"an initial property set after text", inFlow("<fo:block>text<fo:initial-property-set/></fo:block>"), {refused}},
    {"a block container takes no inline content",
     inFlow("<fo:block-container><fo:inline/></fo:block-container>"),
     {refused}},
    {"an inline container takes blocks",
     inFlow("<fo:block><fo:inline-container><fo:block/>"
            "</fo:inline-container></fo:block>"),
     {}},
    {"a wrapper takes what its parent would", inFlow("<fo:wrapper><fo:block/><fo:inline/></fo:wrapper>"), {refused}},
    {"a wrapper in a block takes text", inFlow("<fo:block><fo:wrapper>text<fo:inline/></fo:wrapper></fo:block>"), {}},
    {"a leader takes no block", inFlow("<fo:block><fo:leader><fo:block/></fo:leader></fo:block>"), {refused}},
    {"an external graphic takes nothing",
     inFlow("<fo:block><fo:external-graphic>x</fo:external-graphic></fo:block>"),
     {text}},
    {"a foreign object keeps one foreign element",
     inFlow("<fo:block><fo:instream-foreign-object> <svg:svg/> <svg:svg/></fo:instream-foreign-object></fo:block>"),
     {}},
    {"a foreign object takes no formatting object or later text",
     inFlow("<fo:block><fo:instream-foreign-object><svg:svg/>x<fo:block/></fo:instream-foreign-object></fo:block>"),
     {text, refused}},
    {"page numbers take nothing",
     inFlow("<fo:block><fo:page-number><fo:inline/></fo:page-number></fo:block>"),
     {refused}},

    // Lists.
    {"a list item body before its label",
     inFlow("<fo:list-block><fo:list-item><fo:list-item-body/></fo:list-item></fo:list-block>"),
     {refused}},
    {"a marker after a list item",
     inFlow("<fo:list-block><fo:list-item><fo:list-item-label/><fo:list-item-body/></fo:list-item><fo:marker/>"
            "</fo:list-block>"),
     {refused}},
    {"change bars stand anywhere",
     inFlow("<fo:list-block><fo:change-bar-begin change-bar-class='a'/><fo:list-item><fo:change-bar-end "
            "change-bar-class='a'/><fo:list-item-label/></fo:list-item></fo:list-block>"),
     {}},

    // Tables.
    {"table order",
     inFlow("<fo:table><fo:table-caption/><fo:table-column/><fo:table-header/><fo:table-footer/>"
            "<fo:table-body/><fo:table-body/></fo:table>"),
     {}},
    {"a footer after a body", inFlow("<fo:table><fo:table-body/><fo:table-footer/></fo:table>"), {refused}},
    {"a column after a header", inFlow("<fo:table><fo:table-header/><fo:table-column/></fo:table>"), {refused}},
    {"a table's caption in a table and caption",
     inFlow("<fo:table-and-caption><fo:table-caption/><fo:table><fo:table-caption/></fo:table>"
            "</fo:table-and-caption>"),
     {refused}},
    {"rows and cells do not mix in a body",
     inFlow("<fo:table><fo:table-body><fo:table-row><fo:table-cell/></fo:table-row><fo:table-cell/>"
            "</fo:table-body></fo:table>"),
     {refused}},
    // A table marker after a cell is refused, and the cell after it too: a marker was offered.
    {"header cells and table markers",
     inFlow("<fo:table><fo:table-header><fo:table-cell/><fo:retrieve-table-marker/><fo:table-cell/>"
            "</fo:table-header></fo:table>"),
     {refused, refused}},
    {"header rows after a table marker",
     inFlow("<fo:table><fo:table-header><fo:retrieve-table-marker/><fo:table-row/><fo:table-row/>"
            "</fo:table-header></fo:table>"),
     {}},
    {"a table marker in a body",
     inFlow("<fo:table><fo:table-body><fo:retrieve-table-marker/></fo:table-body></fo:table>"),
     {refused}},
    {"a cell in a marker in a body",
     inFlow("<fo:table><fo:table-body><fo:marker><fo:table-cell/></fo:marker></fo:table-body></fo:table>"),
     {}},
    {"a cell in a marker in a block",
     inFlow("<fo:block><fo:marker><fo:table-cell/></fo:marker></fo:block>"),
     {misplaced}},
    {"a table marker in a header's marker",
     inFlow("<fo:table><fo:table-header><fo:marker><fo:retrieve-table-marker/></fo:marker></fo:table-header>"
            "</fo:table>"),
     {}},
    {"a column takes nothing",
     inFlow("<fo:table><fo:table-column><fo:block/></fo:table-column></fo:table>"),
     {refused}},

    // Out-of-line objects.
    {"a footnote's body first",
     inFlow("<fo:block><fo:footnote><fo:footnote-body/></fo:footnote></fo:block>"),
     {refused}},
    {"a footnote's second citation",
     inFlow("<fo:block><fo:footnote><fo:inline/><fo:inline/></fo:footnote></fo:block>"),
     {refused}},
    {"a float in a footnote's citation",
     inFlow("<fo:block><fo:footnote><fo:inline><fo:float/></fo:inline><fo:footnote-body><fo:float/>"
            "</fo:footnote-body></fo:footnote></fo:block>"),
     {misplaced}},
    {"a footnote in a float", inFlow("<fo:float><fo:block><fo:footnote/></fo:block></fo:float>"), {misplaced}},
    {"a marker and a change bar in a float",
     inFlow("<fo:float><fo:block><fo:marker/><fo:change-bar-begin/></fo:block></fo:float>"),
     {misplaced, misplaced}},
    {"a footnote number outside a footnote citation",
     inFlow("<fo:block><kzn:footnote-number/><fo:footnote><fo:inline><kzn:footnote-number/></fo:inline>"
            "<fo:footnote-body><fo:block><kzn:footnote-number-citation/></fo:block></fo:footnote-body>"
            "</fo:footnote></fo:block>"),
     {misplaced}},

    // Extension elements.
    {"an unknown extension element stands for its content",
     inFlow("<kzn:bogus><fo:block/>text</kzn:bogus>"),
     {Code::UnknownExtensionElement}},
    {"a ruby takes bases and texts only",
     inFlow("<fo:block><kzn:ruby><kzn:ruby-base>b</kzn:ruby-base><kzn:ruby-text>t</kzn:ruby-text>"
            "<kzn:ruby-container/>x</kzn:ruby></fo:block>"),
     {refused, text}},
    {"a ruby text takes no ruby",
     inFlow("<fo:block><kzn:ruby><kzn:ruby-base/><kzn:ruby-text><fo:inline/><kzn:ruby/></kzn:ruby-text>"
            "</kzn:ruby></fo:block>"),
     {refused}},
    {"no text after a nested ruby",
     inFlow("<fo:block><kzn:ruby><kzn:ruby-base>a<kzn:ruby/>b</kzn:ruby-base></kzn:ruby></fo:block>"),
     {text}},
    {"a ruby base outside a ruby", inFlow("<fo:block><fo:marker><kzn:ruby-base/></fo:marker></fo:block>"), {misplaced}},
    {"a form field's options",
     inFlow("<fo:block><kzn:form-field><kzn:form-field-optgroup><kzn:form-field-option>o"
            "</kzn:form-field-option></kzn:form-field-optgroup><kzn:form-field-event>e"
            "</kzn:form-field-event></kzn:form-field></fo:block>"),
     {}},
    {"an option group takes options only",
     inFlow("<fo:block><kzn:form-field><kzn:form-field-optgroup><fo:inline/></kzn:form-field-optgroup>"
            "</kzn:form-field></fo:block>"),
     {refused}},
    {"a repeated cell marker stands directly in a cell",
     inFlow("<fo:table><fo:table-body><fo:table-cell><kzn:table-cell-repeated-marker><fo:block/>"
            "</kzn:table-cell-repeated-marker></fo:table-cell></fo:table-body></fo:table>"
            "<fo:block-container><kzn:table-cell-repeated-marker/></fo:block-container>"),
     {misplaced}},

    // Index, bookmarks and multi-objects.
    {"citation list order",
     inFlow("<fo:block><fo:index-page-citation-list><fo:index-page-citation-range-separator/>"
            "<kzn:index-page-citation-range-f-suffix/><kzn:index-page-citation-range-ff-suffix/>"
            "<fo:index-key-reference/><fo:index-key-reference/></fo:index-page-citation-list></fo:block>"),
     {}},
    {"a list separator after a key reference",
     inFlow("<fo:block><fo:index-page-citation-list><fo:index-key-reference/>"
            "<fo:index-page-citation-list-separator/></fo:index-page-citation-list></fo:block>"),
     {refused}},
    {"a prefix after a suffix",
     inFlow("<fo:block><fo:index-page-citation-list><fo:index-key-reference><fo:index-page-number-suffix/>"
            "<fo:index-page-number-prefix/></fo:index-key-reference></fo:index-page-citation-list></fo:block>"),
     {refused}},
    {"a bookmark before its title",
     masters("") + "<fo:bookmark-tree><fo:bookmark><fo:bookmark/><fo:bookmark-title/></fo:bookmark>"
                   "</fo:bookmark-tree>",
     {refused}},
    {"a property set after the wrapper",
     inFlow("<fo:multi-properties><fo:multi-property-set/><fo:wrapper/><fo:multi-property-set/>"
            "</fo:multi-properties>"),
     {refused}},
    {"a multi-switch takes cases only",
     inFlow("<fo:multi-switch><fo:multi-case>text<fo:block/></fo:multi-case><fo:block/></fo:multi-switch>"),
     {refused}},
};

// Parsing alone is enough, because the content rules are applied while the tree is being built; no
// object is entered for formatting here.
TEST_P(ElementContent, AcceptsAndRefusesAsItsRuleSays)
{
    // The parameter belongs to the test framework and outlives the test body, so a reference to it
    // is enough.
    const ContentCase& c = GetParam();
    ParsedFO parsed = parseFO(document(c.rootContent));
    // Compares the whole list, so an extra report fails the row just as a lacking one does. In the
    // row with a body, a footer follows a table body: exactly one refused is expected, and a
    // second code for the same footer would be an error.
    EXPECT_EQ(codesOf(parsed), c.codes) << c.what;
}

// Makes one test of each row, named by its index from 0 up. A row inserted in the middle renumbers
// those after it, so a test filter written with an index must be looked up again.
INSTANTIATE_TEST_SUITE_P(Rules, ElementContent, ::testing::ValuesIn(s_cases));

// A refused child is left out with its subtree; the rest of the parent stays.
TEST(ElementContentReports, ARefusedChildNamesItsPlaceAndLeavesWithItsSubtree)
{
    // The block ends the stretch in which the flow takes markers, so the marker comes too late.
    // Its own block is there to show that nothing is reported separately for the inside of a
    // refused element.
    ParsedFO parsed = parseFO(document(inFlow("<fo:block/><fo:marker><fo:block/></fo:marker>")));
    auto errors = parsed.takeErrors();
    // Must be an ASSERT, because the next step reads the first error and an empty list has none.
    ASSERT_EQ(errors.size(), 1u);
    // The message for a refused child names three things: the element, the sibling it came after
    // and the parent. The sibling matters, as the same marker would be accepted before the block.
    EXPECT_EQ(errors[0].getMessage(), UnicodeString(u"Unexpected FO element: 'fo:marker' after 'fo:block' in "
                                                    u"'fo:flow'."));
    FObject* flow = findFO(parsed, name::flow);
    // First and last child being the same object shows that the marker was not linked in behind
    // the block.
    EXPECT_EQ(flow->getFirstChildFO(), flow->getLastChildFO());

    // A marker takes a table cell when it stands in a table body, so the marker itself has no
    // objection here. The decision falls to the block around it, two levels above the cell.
    ParsedFO misplacedCell = parseFO(document(inFlow("<fo:block><fo:marker><fo:table-cell/></fo:marker></fo:block>")));
    errors = misplacedCell.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The wording differs from that of a refused child: it names the ancestor that rules the
    // element out, here the block and not the marker that is the direct parent.
    EXPECT_EQ(errors[0].getMessage(),
              UnicodeString(u"Unexpected FO element: 'fo:table-cell' as descendant of 'fo:block'."));
    // A misplaced element is left out of the tree like a refused one, so the search finds no cell
    // at all.
    EXPECT_EQ(findFO(misplacedCell, name::table_cell), nullptr);
}

// The root remembers a layout master set that the document offered, even a refused second one.
TEST(ElementContentReports, TheRootKnowsItHasALayoutMasterSet)
{
    // Only the flag on the root is of interest in this test, so the errors of both documents are
    // left unread.
    ParsedFO without = parseFO(document("<fo:page-sequence/>"));
    // The second set is refused, as the table above has it, and the flag must still hold
    // afterwards.
    ParsedFO with = parseFO(document(masters("") + masters("")));
    // This flag is separate from the error list: lacking a set has to be remembered by the root
    // itself.
    EXPECT_FALSE(ZuCommonNS::zu_cast<FORoot>(without.root())->hasLayoutMasterSet());
    EXPECT_TRUE(ZuCommonNS::zu_cast<FORoot>(with.root())->hasLayoutMasterSet());
}

} // namespace
