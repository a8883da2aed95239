// The element classes as a whole: a document of every kind of element builds without a word, each element is born
// as its own class with its kind, and its property lists decide what applies to it.
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <set>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuTypeID;

namespace {

// The conversion writes into the local string and hands it back; returning by value makes a copy
// that outlives it. Used for failure messages only.
std::string text(ZuName name)
{
    std::string utf8;
    return name.toString().toUTF8String(utf8);
}

// The first formatting object of that FO name in document order, character objects (text nodes) included.
FObject* findAny(FObject* from, ZuName element)
{
    // The start object itself can be the answer, and a null start simply yields null, so callers
    // need not test what they pass in.
    if (!from || from->getFOName() == element)
        return from;
    // Each child's subtree is searched to its end before the next sibling, which is what makes the
    // result the first in document order. A null result means that the name occurs nowhere below
    // the start.
    for (FObject* child = from->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (FObject* found = findAny(child, element))
            return found;
    return nullptr;
}

// A book in miniature: masters and regions, a page-sequence master, static content, and in the flow blocks,
// inlines, a list, a table, a footnote, a float and the extension elements.
const char* const s_book = R"FO(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions"
    font-size="10pt">
  <kzn:document-info name="title" value="A book"/>
  <fo:layout-master-set>
    <fo:simple-page-master master-name="page" page-width="210mm" page-height="297mm">
      <fo:region-body margin="20mm" column-count="2"><kzn:footnote-region/></fo:region-body>
      <fo:region-before extent="15mm"/>
      <fo:region-after extent="15mm"/>
      <fo:region-start extent="10mm"/>
      <fo:region-end extent="10mm"/>
    </fo:simple-page-master>
    <fo:page-sequence-master master-name="pages">
      <fo:repeatable-page-master-alternatives>
        <fo:conditional-page-master-reference master-reference="page" odd-or-even="odd"/>
        <fo:conditional-page-master-reference master-reference="page"/>
      </fo:repeatable-page-master-alternatives>
    </fo:page-sequence-master>
    <kzn:spread-page-master master-name="spread" left-page-master-reference="page"
        right-page-master-reference="page"><kzn:spread-region region-name="across"/></kzn:spread-page-master>
  </fo:layout-master-set>
  <fo:declarations>
    <fo:color-profile color-profile-name="print" src="print.icc"/>
    <kzn:font-face font-family="Body" src="body.ttf"/>
    <kzn:space-before-punctuation language="ja" code="(" space="0.5"/>
  </fo:declarations>
  <fo:bookmark-tree>
    <fo:bookmark internal-destination="one"><fo:bookmark-title>One</fo:bookmark-title></fo:bookmark>
  </fo:bookmark-tree>
  <fo:page-sequence master-reference="pages" initial-page-number="1">
    <fo:title>A book</fo:title>
    <fo:static-content flow-name="xsl-region-before">
      <fo:block text-align="end"><fo:retrieve-marker retrieve-class-name="chapter"/> <fo:page-number/></fo:block>
    </fo:static-content>
    <fo:flow flow-name="xsl-region-body">
      <fo:block id="one" font-size="150%" space-before="6pt">
        <fo:marker marker-class-name="chapter">One</fo:marker>Chapter <fo:inline font-weight="bold">one</fo:inline>
        <fo:leader leader-pattern="dots"/><fo:page-number-citation ref-id="one"/>
        <fo:footnote><fo:inline>1</fo:inline><fo:footnote-body><fo:block>A note.</fo:block></fo:footnote-body>
        </fo:footnote>
        <kzn:ruby><kzn:ruby-base>漢</kzn:ruby-base><kzn:ruby-text>かん</kzn:ruby-text></kzn:ruby>
        <kzn:tab/><fo:basic-link internal-destination="one">back</fo:basic-link>
      </fo:block>
      <fo:block-container reference-orientation="90"><fo:block>Turned</fo:block></fo:block-container>
      <fo:list-block provisional-distance-between-starts="12pt">
        <fo:list-item>
          <fo:list-item-label end-indent="label-end()"><fo:block>&#x2022;</fo:block></fo:list-item-label>
          <fo:list-item-body start-indent="body-start()"><fo:block>Item</fo:block></fo:list-item-body>
        </fo:list-item>
      </fo:list-block>
      <fo:table table-layout="fixed" width="100%">
        <fo:table-column column-width="proportional-column-width(1)"/>
        <fo:table-header><fo:table-row><fo:table-cell><fo:block>Head</fo:block></fo:table-cell></fo:table-row>
        </fo:table-header>
        <fo:table-body><fo:table-row><fo:table-cell padding="2pt"><fo:block>Cell</fo:block></fo:table-cell>
        </fo:table-row></fo:table-body>
      </fo:table>
      <fo:float float="start"><fo:block>Aside</fo:block></fo:float>
      <fo:wrapper font-style="italic"><fo:block>Wrapped</fo:block></fo:wrapper>
      <kzn:form><kzn:form-field field-type="text" field-name="name"/></kzn:form>
    </fo:flow>
  </fo:page-sequence>
</fo:root>)FO";

TEST(ElementStructure, ABookOfEveryKindBuildsWithoutAWord)
{
    ParsedFO parsed = parseFO(s_book);
    // Lists each error with its code and its line in the book instead of comparing a count.
    // ADD_FAILURE does not stop the test, so one run shows all of them.
    for (const ZuError& error : parsed.takeErrors()) {
        std::string message;
        ADD_FAILURE() << error.getCode() << " line " << error.getLineNumber() << ": "
                      << error.getMessage().toUTF8String(message);
    }

    struct Expected
    {
        ZuName element;
        ZuTypeID type;
    };
    // The first row spells out Expected because the type of a braced list cannot be deduced from
    // bare inner braces; the rows after it can then do without. The book writes
    // kzn:space-before-punctuation, yet the row looks for space_start_punctuation, as the element
    // goes by its newer name once built.
    for (const Expected& e : {
             Expected{name::root, FORoot::s_typeID},
             {name::layout_master_set, FOLayoutMasterSet::s_typeID},
             {name::simple_page_master, FOSimplePageMaster::s_typeID},
             {name::region_body, FORegionBody::s_typeID},
             {name::region_end, FORegionEnd::s_typeID},
             {name::footnote_region, KZNOFootnoteRegion::s_typeID},
             {name::conditional_page_master_reference, FOConditionalPageMasterReference::s_typeID},
             {name::spread_region, KZNOSpreadRegion::s_typeID},
             {name::space_start_punctuation, KZNOSpaceStartPunctuation::s_typeID},
             {name::page_sequence, FOPageSequence::s_typeID},
             {name::static_content, FOStaticContent::s_typeID},
             {name::flow, FOFlow::s_typeID},
             {name::marker, FOMarker::s_typeID},
             {name::footnote_body, FOFootnoteBody::s_typeID},
             {name::ruby_text, KZNORubyText::s_typeID},
             {name::tab, KZNOTab::s_typeID},
             {name::table_header, FOTableHeader::s_typeID},
             {name::table_cell, FOTableCell::s_typeID},
             {name::list_item_body, FOListItemBody::s_typeID},
             {name::float_, FOFloat::s_typeID},
             {name::form_field, KZNOFormField::s_typeID},
         }) {
        // Uses findAny and not findFO because the rows include the tab, which is a character
        // object.
        FObject* object = findAny(parsed.root(), e.element);
        // Stops at the first element that is not found, since the type check would go through a
        // null pointer.
        ASSERT_NE(object, nullptr) << text(e.element);
        EXPECT_EQ(object->getTypeID(), e.type) << text(e.element);
    }

    // Bases are part of what an element is; the older spelling answers the newer name.
    FObject* region = findFO(parsed, name::spread_region);
    // A spread region passes for a region body, so code that handles region bodies by type handles
    // it too.
    EXPECT_TRUE(region->isA(FORegionBody::s_typeID) && region->isA(RegionFO::s_typeID));
    // The prefix kzn does not imply the KZNObject base: this element derives from the region
    // classes instead. A test for that base is therefore no way to recognise an extension element.
    EXPECT_FALSE(region->isA(KZNObject::s_typeID));
    EXPECT_EQ(region->getPrefix(), ZuName(name::kzn));
    EXPECT_TRUE(findFO(parsed, name::table_header)->isA(FOTableHeaderFooter::s_typeID));
    // A form counts as a block in type tests, so a branch written for FOBlock is taken for forms
    // as well.
    EXPECT_TRUE(findFO(parsed, name::form)->isA(FOBlock::s_typeID));
    // The tab element is empty in the document; its class supplies the character.
    EXPECT_EQ(findAny(parsed.root(), name::tab)->getText(), UnicodeString(u"\t"));
    // A block answers with a line feed, not with the text of its children, although this one has
    // plenty of content.
    EXPECT_EQ(findFO(parsed, name::block)->getText(), UnicodeString(u"\n"));
}

struct KindCase
{
    ZuName namespaceUri;
    ZuName element;
    // The flags are not exclusive and may all be false. A footnote is inline and out of line, a
    // float is neutral and out of line, while a list item or a marker answers no to all four.
    bool block, isInline, neutral, outOfLine;
};

TEST(ElementStructure, EachElementAnswersItsKind)
{
    // The root is empty because only the tree's element factory is wanted; the elements tested are
    // never inserted.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + "/>");
    // The last row uses a name no extension element has. It must still give an object, one that is
    // neutral like a wrapper, so that it does not decide by itself what its surroundings may hold.
    const KindCase cases[] = {
        {name::ns_fo, name::block, true, false, false, false},
        {name::ns_fo, name::table, true, false, false, false},
        {name::ns_fo, name::list_item, false, false, false, false},
        {name::ns_fo, name::inline_, false, true, false, false},
        {name::ns_fo, name::inline_container, false, true, false, false},
        {name::ns_fo, name::character, false, true, false, false},
        {name::ns_fo, name::footnote, false, true, false, true},
        {name::ns_fo, name::float_, false, false, true, true},
        {name::ns_fo, name::wrapper, false, false, true, false},
        {name::ns_fo, name::retrieve_marker, false, false, true, false},
        {name::ns_fo, name::index_range_begin, false, false, true, false},
        {name::ns_fo, name::marker, false, false, false, false},
        {name::ns_extensions, name::ruby, false, true, false, false},
        {name::ns_extensions, name::ruby_base, false, false, false, false},
        {name::ns_extensions, name::form, true, false, false, false},
        {name::ns_extensions, ZuName(u"unknown-here"), false, false, true, false},
    };
    for (const KindCase& c : cases) {
        // The prefix is left empty: the class is chosen by namespace and local name. The pointer
        // owns the element, which goes away at the end of each round.
        ZuPtr<ZuElement> element = parsed.tree()->createElementNS(c.namespaceUri, ZuName(), c.element);
        auto* object = ZuCommonNS::zu_cast<FObject>(element.get());
        ASSERT_NE(object, nullptr) << text(c.element);
        EXPECT_EQ(object->getFOName(), c.element);
        if (!object->isA(TextFO::s_typeID)) { // a character is a text node to the DOM
            EXPECT_EQ(object->getNamespaceUri(), c.namespaceUri) << text(c.element);
        }
        EXPECT_EQ(object->isBlock(), c.block) << text(c.element);
        EXPECT_EQ(object->isInline(), c.isInline) << text(c.element);
        EXPECT_EQ(object->isNeutral(), c.neutral) << text(c.element);
        EXPECT_EQ(object->isOutOfLine(), c.outOfLine) << text(c.element);
    }
}

// The factory and the table agree: every entry is made as a class that answers the entry, and every group and
// property an entry lists is one of the property table's.
TEST(ElementStructure, TheFactoryAndTheTablesAgree)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + "/>");
    // Collects the ids of the groups that occur in the property table, to compare the element
    // table with below.
    std::set<std::uint32_t> groups;
    for (const FPNameHelper::FPDef& def : FPNameHelper::s_fpdefs)
        groups.insert(def.group.getID());

    // Remembers the type id of each class made, so that two entries sharing one are noticed.
    std::set<ZuTypeID> types;
    for (const FOElementSpec& spec : FOElementSpec::all()) {
        if (spec.element.isEmpty())
            continue; // the stand-in for unknown extension elements
        const std::string element = text(spec.element);
        ZuPtr<ZuElement> made = parsed.tree()->createElementNS(spec.namespaceUri, ZuName(), spec.element);
        auto* object = ZuCommonNS::zu_cast<FObject>(made.get());
        ASSERT_NE(object, nullptr) << element;
        // KZNO_nop is what the factory makes for names it does not know. Getting it for a listed
        // element means that the table has an entry for which the factory has no class.
        EXPECT_FALSE(object->isA(KZNO_nop::s_typeID)) << element;
        EXPECT_EQ(object->getFOName(), spec.element) << element;
        // The second part of the insert result is false when the id was there already. Shared ids
        // would make two classes look the same to isA and zu_cast.
        EXPECT_TRUE(types.insert(object->getTypeID()).second) << element << ": a type id used twice";
        // A group that no property belongs to would match nothing, and the element would quietly
        // lose those properties; the check turns such a slip into a failure.
        for (ZuName group : spec.groups)
            EXPECT_TRUE(groups.count(group.getID())) << element << ": " << text(group);
        // A name listed singly must be known to the property table; an unresolved one could never
        // match a property that is asked about.
        for (ZuName property : spec.properties)
            EXPECT_TRUE(FPName(property).isResolved()) << element << ": " << text(property);
    }
    // Making listed elements must not report anything, even outside a tree.
    EXPECT_TRUE(parsed.takeErrors().empty());
}

TEST(ElementStructure, PropertiesApplyByGroupOrName)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block><fo:inline/></fo:block><fo:block-container/>") + "</fo:root>");
    FObject* block = findFO(parsed, name::block);
    FObject* container = findFO(parsed, name::block_container);
    FObject* inlineObject = findFO(parsed, name::inline_);
    // Three ways to an answer are tested: a property comes in through a group the element has,
    // through the element's own list, or not at all. A change to a group therefore reaches every
    // element that lists it.
    EXPECT_TRUE(block->isPropertyApplicable(fp::font_size));      // common font
    EXPECT_TRUE(block->isPropertyApplicable(fp::space_before));   // block margins
    EXPECT_TRUE(block->isPropertyApplicable(fp::text_align));     // its own list
    EXPECT_FALSE(block->isPropertyApplicable(fp::column_count));  // neither
    EXPECT_FALSE(container->isPropertyApplicable(fp::font_size)); // no font group
    EXPECT_TRUE(container->isPropertyApplicable(fp::reference_orientation));
    EXPECT_TRUE(container->isPropertyApplicable(fp::top)); // absolute position
    // The two space properties part ways here: an inline takes the one along the line, and the one
    // between blocks is left to blocks.
    EXPECT_TRUE(inlineObject->isPropertyApplicable(fp::space_start));
    EXPECT_FALSE(inlineObject->isPropertyApplicable(fp::space_before));
}

TEST(ElementStructure, DirectionIsReportedWhereItHasNoEffect)
{
    // The same attribute stands on both elements, so the difference in outcome comes from the
    // element alone.
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" +
                inFlow(R"(<fo:block direction="rtl"><fo:bidi-override direction="rtl"/></fo:block>)") + "</fo:root>");
    auto errors = parsed.takeErrors();
    // One error for two uses: the override is the element on which direction takes effect, so it
    // is not reported.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::IneffectiveProperty));
    // indexOf gives -1 when the text is not found, so this checks that the report names the block.
    EXPECT_NE(errors[0].getMessage().indexOf(u"fo:block"), -1);
    EXPECT_TRUE(findFO(parsed, name::bidi_override)->hasExplicitProperty(fp::direction));
    // The attribute is not only reported but left out: afterwards the block answers as if it had
    // never been given.
    EXPECT_FALSE(findFO(parsed, name::block)->hasExplicitProperty(fp::direction));
}

// A character is a text node to the DOM, but its copy is still the element it was.
TEST(ElementStructure, ACopiedCharacterKeepsItsClassTextAndAttributes)
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" +
                inFlow(R"(<fo:block><fo:character character="x" color="red"/><kzn:tab/></fo:block>)") + "</fo:root>");
    ASSERT_TRUE(parsed.takeErrors().empty());
    // The search has to include text nodes, because that is what a character is to the DOM.
    auto* character = ZuCommonNS::zu_cast<FOCharacter>(findAny(parsed.root(), name::character));
    ASSERT_NE(character, nullptr);
    character->setText(u"x");
    // Even a shallow copy must bring the text and the attributes, as neither is a child.
    ZuPtr<ZuNode> copy = character->cloneNode(false);
    auto* copied = ZuCommonNS::zu_cast<FOCharacter>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getTypeID(), FOCharacter::s_typeID);
    EXPECT_EQ(copied->getText(), UnicodeString(u"x"));
    EXPECT_TRUE(copied->hasExplicitProperty(fp::color));
    // A copy gets an id of its own; were it shared, the copy and the original could not be told
    // apart by it.
    EXPECT_NE(copied->getFoId(), character->getFoId());

    // Repeats the check for an extension element whose text comes from its class and not from an
    // attribute.
    ZuPtr<ZuNode> tab = findAny(parsed.root(), name::tab)->cloneNode(true);
    EXPECT_EQ(ZuCommonNS::zu_cast<FObject>(tab.get())->getTypeID(), KZNOTab::s_typeID);
    EXPECT_EQ(tab->getText(), UnicodeString(u"\t"));
    EXPECT_TRUE(parsed.takeErrors().empty());
}

// An unknown extension element is reported once, where the document has it, not again for each copy.
TEST(ElementStructure, ACopiedUnknownExtensionElementKeepsItsNameAndContent)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow(R"(<kzn:aside color="red"><fo:block/></kzn:aside>)") + "</fo:root>");
    // Also empties the list, so that the last check of this test sees only what the copying
    // reported.
    EXPECT_EQ(parsed.takeErrors().size(), 1u);
    // The element stays in the tree under its own name, although it has no class of its own.
    FObject* aside = findAny(parsed.root(), ZuName(u"aside"));
    ZuPtr<ZuNode> copy = aside->cloneNode(true);
    auto* copied = ZuCommonNS::zu_cast<KZNO_nop>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getFOName(), ZuName(u"aside"));
    EXPECT_TRUE(copied->hasExplicitProperty(fp::color));
    ASSERT_NE(copied->getFirstChildFO(), nullptr);
    // The content is copied with its real classes: the block inside the unknown element is still a
    // block.
    EXPECT_EQ(copied->getFirstChildFO()->getTypeID(), FOBlock::s_typeID);
    EXPECT_TRUE(parsed.takeErrors().empty());
}

TEST(ElementStructure, APageMasterFindsItsRegionsByName)
{
    // The regions are not entered here, so getRegion has to answer from the parsed tree. The two
    // bodies share the name main on purpose.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" +
                              R"(<fo:simple-page-master master-name="page"><fo:region-body region-name="main"/>)" +
                              R"(<fo:region-before/><fo:region-body region-name="main"/></fo:simple-page-master>)" +
                              "</fo:layout-master-set></fo:root>");
    auto* master = ZuCommonNS::zu_cast<PageMasterFO>(findFO(parsed, name::simple_page_master));
    ASSERT_NE(master, nullptr);
    FObject* body = master->getFirstChildFO();
    EXPECT_EQ(master->getRegion(ZuName(u"main")), body); // the first of two
    // This region has no region-name and is found under the default name of its kind.
    EXPECT_EQ(master->getRegion(ZuName(u"xsl-region-before")), body->getNextSiblingFO());
    // A default name counts only for a region without a name of its own. Both bodies are called
    // main, so asking for xsl-region-body gives null, just as a name that occurs nowhere does.
    EXPECT_EQ(master->getRegion(ZuName(u"xsl-region-body")), nullptr);
    EXPECT_EQ(master->getRegion(ZuName(u"nowhere")), nullptr);
}

} // namespace
