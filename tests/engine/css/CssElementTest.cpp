// The CSS element: its names, identity and clone, the answers it gives without a display model, anonymous table and
// ruby boxes, refinement (floats, vertical alignment, page breaks) and named pages.
#include "CssCascadeFixture.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing_css {
namespace {

namespace name = ZuCommonNS::name;

// The names of the children, with the anonymous boxes written as [display: children].
std::string shape(const ZuNode* node)
{
    // Siblings are joined by one space in document order. The recursion enters only anonymous and
    // ruby boxes, so an ordinary element shows as its bare name even if it has children: a table
    // around a cell `c` reads [table: [table-row-group: [table-row: c]]].
    std::string out;
    for (const ZuNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (!out.empty())
            out += ' ';
        if (child->isText()) {
            // Text of white space only is shown as an underscore, so a test can tell that it
            // stayed in the tree; other text stands in quotes and can't be mistaken for an element
            // name.
            out += XcssElement::isWhiteSpaceString(child->getText()) ? "_" : "'" + utf8(child->getText()) + "'";
            continue;
        }
        const auto* element = zu_cast<XcssElement>(child);
        const bool anonymous = element->isA(AnonymousPseudoElement::s_typeID);
        // Ruby boxes are known by their local name, not by their display. An `rt` element with
        // display ruby-text is therefore printed as rt, while a box made by the cascade is printed
        // in brackets.
        const bool rubyBox = element->getLocalName() == name::ruby_base || element->getLocalName() == name::ruby_text;
        if (anonymous || rubyBox) {
            // A box's display is that of its model once it has one (its cascade may rewrite the specified value).
            const std::string display = element->getDisplayModel()
                                            ? utf8(element->getDisplayModel()->getName().toString())
                                            : utf8(element->getExplicitProperty(fp::display).toString());
            // The colon appears only if the box has children, so an empty box reads [ruby-text]
            // and a filled one [ruby-base: a b].
            out += "[" + display + (child->hasChildNodes() ? ": " + shape(child) : std::string()) + "]";
        } else {
            out += utf8(element->getLocalName().toString());
        }
    }
    return out;
}

// Cascades every element of the subtree in document order, as the formatting loop would meet them.
void cascadeAll(XcssElement* top)
{
    // The cascade of a node may put new boxes around it. The walk holds on to the node itself and
    // reads its links only after the cascade, so it goes on below that node and later climbs out
    // through the boxes that were added.
    for (ZuNode* node = top; node;) {
        // Text nodes fail the cast and are merely stepped over.
        if (auto* element = zu_cast<XcssElement>(node))
            element->applyCssRules(false, true);
        if (ZuNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        // Climbs from a leaf to the nearest ancestor that has a following sibling. Stopping at
        // `top` keeps the walk inside the subtree, since siblings of `top` must not be cascaded.
        while (node && node != top && !node->getNextSibling())
            node = node->getParentNode();
        // Here the node is null, `top`, or one with a next sibling; the first two end the loop.
        node = node && node != top ? node->getNextSibling() : nullptr;
    }
}

// No rule is applied in this test, so the element has no display model: the three questions about
// its kind answer false and the three implementation getters give null instead of failing.
TEST(CssElement, NamesIdentityAndAnswersWithoutAModel)
{
    CssDocument doc;
    XcssElement* element = doc.add(nullptr, u"Chapter");
    EXPECT_EQ(element->getLocalName(), ZuName(u"Chapter"));
    EXPECT_EQ(element->getLocalNameLow(), ZuName(u"chapter"));
    // Selectors compare names lower-cased by the root locale, also beyond ASCII and where part is lower-case.
    for (const auto& [written, lowered] : {std::pair<const char16_t*, const char16_t*>{u"section", u"section"},
                                           {u"data-X1", u"data-x1"},
                                           {u"\u00C9tude", u"\u00E9tude"},
                                           {u"\u00E9tude", u"\u00E9tude"}}) {
        // The UTF-8 copy serves only the failure message.
        std::string shown;
        UnicodeString(written).toUTF8String(shown);
        EXPECT_EQ(doc.add(element, written)->getLocalNameLow(), ZuName(lowered)) << shown;
    }
    EXPECT_TRUE(element->isA(FObject::s_typeID));
    EXPECT_EQ(element->getTypeID(), 0xA4A0328Du);
    EXPECT_EQ(element->getFOName(), name::none);
    EXPECT_FALSE(element->isBlock());
    EXPECT_FALSE(element->isInline());
    EXPECT_FALSE(element->isInlineBlock());
    EXPECT_TRUE(element->canAppendChildText());
    EXPECT_EQ(element->getTableImpl(), nullptr);
    EXPECT_EQ(element->getRubyImpl(), nullptr);
    EXPECT_EQ(element->getBidiOverrideImpl(), nullptr);
}

// Answers are kept while the stores they read are unchanged; they also read display models, and a new model (or
// none) must count as a change of the element's store for the element and what lies below it.
TEST(CssElement, KeptAnswersFollowTheDisplayModelsOfTheElementAndItsAncestors)
{
    CssDocument doc;
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* outer = doc.add(root, u"outer");
    XcssElement* inner = doc.add(outer, u"inner");
    // Only the outer element specifies a direction. The inner one has to look upwards for it,
    // which makes its answer depend on the outer element's model.
    outer->setExplicitProperty(fp::direction, ZuValue(ZuName(name::rtl)));
    const auto precedence = [](const XcssElement* element) {
        return element->getComputedProperty(fp::border_before_precedence, nullptr).getIntegerValue();
    };
    const auto direction = [](const XcssElement* element) {
        return element->getComputedProperty(fp::direction, nullptr).getNameValue();
    };

    // The element's own model: a cell's border precedence is its own.
    EXPECT_EQ(precedence(outer), 0);
    // The precedence was asked just before, so an answer of 0 may already be kept. If setting the
    // model did not count as a change, that 0 would come back here instead of 5; clearing the
    // model has to undo it in the same way.
    outer->setDisplayModel(name::table_cell, false);
    EXPECT_EQ(precedence(outer), 5);
    outer->clearDisplayModel();
    EXPECT_EQ(precedence(outer), 0);

    // An ancestor's model: below a reference area the direction follows the area's writing mode.
    EXPECT_EQ(direction(inner), name::rtl);
    // The rtl written to the outer element stays in place throughout. Only the model changes, so
    // ltr comes from the area's writing mode and rtl shows again once the model is gone.
    outer->setDisplayModel(name::root, false);
    EXPECT_EQ(direction(inner), name::ltr);
    outer->clearDisplayModel();
    EXPECT_EQ(direction(inner), name::rtl);
}

// Elements whose stores hold the same pass their answers to each other only while their models are the same too:
// of two outer elements alike but for a model, the inner element of each gives its own direction, whichever asks
// first, and a direction written to one is seen there only.
TEST(CssElement, AnswersPassBetweenElementsOnlyWhereTheirModelsAreTheSame)
{
    // Both orders are needed: the first to ask leaves the answer that the second could wrongly
    // pick up, and a mistake in one direction would not show in the other.
    for (const bool modelledFirst : {true, false}) {
        SCOPED_TRACE(modelledFirst ? "the modelled one asked first" : "the other asked first");
        CssDocument doc;
        XcssElement* root = doc.add(nullptr, u"doc");
        XcssElement* modelled = doc.add(root, u"outer");
        XcssElement* plain = doc.add(root, u"outer");
        XcssElement* insideModelled = doc.add(modelled, u"inner");
        XcssElement* insidePlain = doc.add(plain, u"inner");
        // The two outer elements share name and direction, so their stores hold the same and the
        // model set below is the only difference between them.
        for (XcssElement* outer : {modelled, plain})
            outer->setExplicitProperty(fp::direction, ZuValue(ZuName(name::rtl)));
        modelled->setDisplayModel(name::root, false);
        const auto direction = [](const XcssElement* element) {
            return element->getComputedProperty(fp::direction, nullptr).getNameValue();
        };
        if (modelledFirst) {
            EXPECT_EQ(direction(insideModelled), name::ltr);
            EXPECT_EQ(direction(insidePlain), name::rtl);
        } else {
            EXPECT_EQ(direction(insidePlain), name::rtl);
            EXPECT_EQ(direction(insideModelled), name::ltr);
        }
        insidePlain->setExplicitProperty(fp::direction, ZuValue(ZuName(name::ltr)));
        EXPECT_EQ(direction(insidePlain), name::ltr);
        EXPECT_EQ(direction(insideModelled), name::ltr);
        // The plain branch now has the same kind of model as the other. Removing the written ltr
        // afterwards proves that ltr comes from the model; the rtl kept earlier for this element
        // must not return.
        plain->setDisplayModel(name::root, false);
        insidePlain->removeExplicitProperty(fp::direction);
        EXPECT_EQ(direction(insidePlain), name::ltr);
    }
}

// An element with nothing of its own for an inherited property asks its parent at once, but for what comes first.
TEST(CssElement, AnInheritedValueComesAfterTheElementsOwnStoresAndNeverForItsAlignment)
{
    CssDocument doc;
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* cell = doc.add(root, u"cell");
    XcssElement* inner = doc.add(cell, u"inner");
    // Both properties are set on the same element and neither on the inner one, so the different
    // results below come from the properties themselves: font-style is handed down, display-align
    // is not.
    cell->setExplicitProperty(fp::display_align, ZuValue(ZuName(name::center)));
    cell->setExplicitProperty(fp::font_style, ZuValue(ZuName(name::italic)));
    const auto computed = [](const XcssElement* element, FPName property) {
        return element->getComputedProperty(property, nullptr).getNameValue();
    };

    // Each store of the element, written after the inherited answer was kept, comes before it, and the inherited
    // value returns when the store is cleared.
    EXPECT_EQ(computed(inner, fp::font_style), name::italic);
    inner->setExplicitProperty(fp::font_style, ZuValue(ZuName(name::oblique)));
    EXPECT_EQ(computed(inner, fp::font_style), name::oblique);
    inner->removeExplicitProperty(fp::font_style);
    EXPECT_EQ(computed(inner, fp::font_style), name::italic);
    // The explicit value was removed before this, so the computed store stands alone against the
    // inherited italic.
    inner->setComputedProperty(fp::font_style, ZuValue(ZuName(name::normal)));
    EXPECT_EQ(computed(inner, fp::font_style), name::normal);

    // A box's vertical alignment is its own: what the cell holds does not inherit it.
    EXPECT_EQ(computed(cell, fp::display_align), name::center);
    EXPECT_EQ(computed(inner, fp::display_align), name::auto_);
}

// The same class attribute is written to an element without a namespace and to an SVG one. The
// first answers an empty class name although the attribute is there, the second answers its value.
TEST(CssElement, ClassesAndIdsAreReadOnlyFromMathAndSvgElements)
{
    CssDocument doc;
    XcssElement* plain = doc.add(nullptr, u"doc");
    plain->setAttributeEx(ZuName(), ZuName(), name::class_, u"note");
    XcssElement* svg = doc.add(plain, u"svg", name::ns_svg, u"picture", nullptr);
    svg->setAttributeEx(ZuName(), ZuName(), name::class_, u"wide");
    // The argument after the namespace is the id: `picture` comes back from the SVG element, while
    // 12 gives an empty name.
    XcssElement* math = doc.add(plain, u"math", name::ns_mathml, u"12", nullptr);
    EXPECT_EQ(utf8(plain->getClassName()), "");
    EXPECT_EQ(utf8(svg->getClassName()), "wide");
    EXPECT_EQ(svg->getId(false), ZuName(u"picture"));
    EXPECT_TRUE(math->getId(false).isEmpty()); // a number is no id
}

TEST(CssElement, ACloneKeepsTheKindOfModelButNoFormattingState)
{
    CssDocument doc;
    doc.sheet(u"item { display: list-item }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* item = doc.add(root, u"item");
    cascadeAll(root);
    // Two entries of the element's rare data are filled so that the clone can be checked for both:
    // the names of appended pseudo-elements are carried over, the pending content values are
    // dropped.
    item->rareToWrite().pendingContentValues[name::content] = ZuValue(ZuName(name::none));
    item->rareToWrite().appendedPseudoElementNames.insert(name::before);
    // The smart pointer holds the clone, which has no parent to keep it; the raw pointer taken
    // from it is good only as long as `copy` lives.
    ZuPtr<ZuNode> copy = item->cloneNode(false);
    auto* clone = zu_cast<XcssElement>(copy.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->getDisplayModel(), nullptr);
    // The clone needs a model object of its own. A shared one would name the original as its
    // element, and the clone's layout questions would be answered for the wrong node.
    EXPECT_NE(clone->getDisplayModel(), item->getDisplayModel());
    EXPECT_EQ(clone->getDisplayModel()->getName(), name::list_item);
    EXPECT_EQ(clone->getDisplayModel()->getElement(), clone);
    EXPECT_EQ(clone->rare().appendedPseudoElementNames.count(name::before), 1u);
    EXPECT_TRUE(clone->rare().pendingContentValues.empty());
    EXPECT_EQ(clone->getCascadedProperties(), nullptr);
}

// Two elements with the same rules are cascaded alike, but only one is refined before its piece is
// made. The `bidiUncle` flag on the piece tells the two cases apart.
TEST(CssElement, ABidiPieceOfARefinedElementIsRefinedBesideItAndLeftOutOfTheTree)
{
    CssDocument doc;
    doc.sheet(u"doc { display: block } em { text-align: right }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* refined = doc.add(root, u"em");
    XcssElement* unrefined = doc.add(root, u"em");
    cascadeAll(root);
    refined->refineCSSProperty();

    ZuPtr<GyrText::BidiElement> piece = refined->makeBidiUncle();
    auto* uncle = zu_cast<XcssElement>(piece.get());
    ASSERT_NE(uncle, nullptr);
    EXPECT_TRUE(uncle->bidiUncle);
    // The piece has no parent, and the root still ends with the second `em`, so making a piece
    // leaves the child list as it was.
    EXPECT_EQ(uncle->getParentNode(), nullptr);
    EXPECT_EQ(root->getLastChild(), unrefined);
    EXPECT_EQ(specified(uncle, fp::text_align), "right");

    ZuPtr<GyrText::BidiElement> plain = unrefined->makeBidiUncle();
    EXPECT_FALSE(zu_cast<XcssElement>(plain.get())->bidiUncle);
}

// The pseudo-element gets its values straight in the computed store and is not refined, so its
// piece has the flag unset. Colour and font style, which CSS inherits, are copied to the piece;
// the background colour is not.
TEST(CssElement, ABidiPieceOfAnUnrefinedPseudoElementTakesItsInheritedValues)
{
    CssDocument doc;
    XcssElement* root = doc.add(nullptr, u"doc");
    ZuPtr<XcssPseudoElement> before = ZuCommonNS::makeZu<XcssPseudoElement>(doc.document.get(), name::before);
    root->appendChild(before.get());
    before->setComputedProperty(fp::color, ZuValue(ZuName(u"red")));
    before->setComputedProperty(fp::font_style, ZuValue(ZuName(name::italic)));
    before->setComputedProperty(fp::background_color, ZuValue(ZuName(u"blue")));

    ZuPtr<GyrText::BidiElement> piece = before->makeBidiUncle();
    auto* uncle = zu_cast<XcssElement>(piece.get());
    ASSERT_NE(uncle, nullptr);
    EXPECT_FALSE(uncle->bidiUncle);
    EXPECT_EQ(utf8(uncle->getComputedProperty(fp::color, nullptr).toString()), "red");
    EXPECT_EQ(uncle->getComputedProperty(fp::font_style, nullptr).getNameValue(), name::italic);
    // Not inherited: the piece's text would not show it, and a background belongs to the box as a whole.
    EXPECT_FALSE(uncle->hasComputedProperty(fp::background_color));
}

// `odd` has a display that yields no model, and this carries down: `p` asks for a plain block and
// still gets none. The root element's model is named root although its sheet says block.
TEST(CssElement, ADescendantOfAnElementWithoutModelGetsNone)
{
    CssDocument doc;
    doc.sheet(u"doc { display: block } odd { display: flow } odd > p { display: block }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* odd = doc.add(root, u"odd");
    XcssElement* p = doc.add(odd, u"p");
    cascadeAll(root);
    EXPECT_EQ(odd->getDisplayModel(), nullptr);
    EXPECT_EQ(p->getDisplayModel(), nullptr);
    EXPECT_EQ(root->getDisplayModel()->getName(), name::root);
}

TEST(CssAnonymousBoxes, TablePartsGetTheParentsTheyLack)
{
    // The expected string is in the notation of shape(). An empty list of children stands for the
    // bare text `text`, and a child that begins with a space is a text node instead of an element.
    struct Case
    {
        const char* what;
        UnicodeString css;
        std::vector<const char16_t*> children; // of the root's child `box`
        const char* expected;                  // the box's children afterwards
    };
    // In the first case `c` lacks a row, the row lacks a group and the group lacks a table, so
    // three boxes are nested around it. In the third, the cell ranks below the rows before it, so
    // it does not join their group and gets a table of its own.
    const Case cases[] = {
        {"a cell in a block gets a row, a row group and a table",
         u"c { display: table-cell }",
         {u"c"},
         "[table: [table-row-group: [table-row: c]]]"},
        {"a cell under an inline takes its following siblings",
         u"box { display: inline } c { display: table-cell }",
         // The siblings taken along are not cells: their own cascade gives them one.
         {u"a", u"c", u"d", u"e"},
         "a [inline-table: [table-row-group: [table-row: c [table-cell: d e]]]]"},
        {"rows in a block share one group, up to a sibling of lower level",
         u"r { display: table-row } c { display: table-cell }",
         {u"r", u"r", u"r", u"c"},
         "[table: [table-row-group: r r r]] [table: [table-row-group: [table-row: c]]]"},
        {"a caption stays where it is", u"t { display: table-caption }", {u"t"}, "t"},
        {"bare text of a table is wrapped in a row, whose own cascade gives it a group and a cell",
         u"box { display: table }",
         {},
         "[table-row-group: [table-row: [table-cell: 'text']]]"},
        {"white space between rows stays and makes no cell",
         u"box { display: table } r { display: table-row }",
         {u"r", u" ", u"r"},
         "[table-row-group: r] _ [table-row-group: r]"},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        // The rule of the case comes after the common one. With equal specificity the later rule
        // wins, so a case can turn `box` into an inline or a table.
        doc.sheet(UnicodeString(u"doc, box { display: block } ") + c.css);
        XcssElement* root = doc.add(nullptr, u"doc");
        XcssElement* box = doc.add(root, u"box");
        if (c.children.empty())
            doc.text(box, u"text");
        for (const char16_t* child : c.children) {
            if (child[0] == u' ')
                doc.text(box, child);
            else
                doc.add(box, child);
        }
        // The walk has to start at the root, because an element below one without a display model
        // gets no model and so no boxes.
        cascadeAll(root);
        EXPECT_EQ(shape(box), c.expected) << c.what;
    }
}

// The caller has to go on from the top of the new boxes, not from the element it passed in. For a
// cell in a block the answer is the table, which now stands as the root's child where the cell
// was.
TEST(CssAnonymousBoxes, TheCascadeAnswersTheOutermostWrapper)
{
    CssDocument doc;
    doc.sheet(u"doc { display: block } c { display: table-cell }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* c = doc.add(root, u"c");
    // The parent is cascaded first, as the cell's own cascade needs a parent that has its display
    // model.
    root->applyCssRules(false, true);
    FObject* next = c->applyCssRules(false, true);
    ASSERT_NE(next, c);
    EXPECT_EQ(next->getParentNode(), root);
    EXPECT_EQ(zu_cast<XcssElement>(next)->getDisplayModel()->getName(), name::table);
}

TEST(CssAnonymousBoxes, RubyChildrenArePairedIntoBasesAndTexts)
{
    struct Case
    {
        std::vector<const char16_t*> children;
        const char* expected;
    };
    // A run of children that are not ruby texts shares one base, and a base with no text after it
    // gets an empty text box. In the last case the white space and the element with display none
    // are gone from the children.
    const Case cases[] = {
        {{u"a", u"b", u"rt"}, "[ruby-base: a b] rt"},
        {{u"a", u"b"}, "[ruby-base: a b] [ruby-text]"},
        {{u"a", u" ", u"rt", u"hidden"}, "[ruby-base: a] rt"},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(u"doc { display: block } ruby { display: ruby } rt { display: ruby-text } hidden { display: none }");
        XcssElement* root = doc.add(nullptr, u"doc");
        XcssElement* ruby = doc.add(root, u"ruby");
        for (const char16_t* child : c.children) {
            if (child[0] == u' ')
                doc.text(ruby, child);
            else
                doc.add(ruby, child);
        }
        // Only the root and the ruby element are cascaded, so the pairing has to come from the
        // cascade of the ruby element itself and not from that of its children. Where a new box
        // has no model yet, shape() reads its specified display.
        root->applyCssRules(false, true);
        ruby->applyCssRules(false, true);
        EXPECT_EQ(shape(ruby), c.expected);
    }
}

TEST(CssRefinement, TheFloatKeywordIsTheFirstFloatWordOrTheParents)
{
    struct Case
    {
        UnicodeString css;
        ZuName expected;
    };
    // An unknown word is skipped, and `inherit` followed by a float word gives way to that word:
    // both `foo left` and `inherit left` give left. Only where no float word is found does
    // `inherit` take the parent's keyword, here right. Without any float the move property
    // answers, and failing that the result is none.
    const Case cases[] = {
        {u"p { float: left }", name::left},
        {u"p { float: foo left }", name::left},
        {u"p { float: inherit left }", name::left},
        {u"doc { float: right } p { float: inherit }", name::right},
        {u"p { -zu-float-move: footnote }", name::footnote},
        {u"p { color: red }", name::none},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(c.css);
        XcssElement* root = doc.add(nullptr, u"doc");
        XcssElement* p = doc.add(root, u"p");
        cascadeAll(root);
        EXPECT_EQ(p->getFloatProperty(), c.expected) << utf8(c.css);
    }
}

TEST(CssRefinement, AKeptFloatKeywordFollowsAWriteToItsChainAndAMove)
{
    CssDocument doc;
    doc.sheet(u"doc { float: right } q { float: left } p { float: inherit }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* p = doc.add(root, u"p");
    XcssElement* q = doc.add(root, u"q");
    cascadeAll(root);
    // The keyword is asked twice so that the second answer can come from the kept one; the writes
    // below must then replace it.
    EXPECT_EQ(p->getFloatProperty(), name::right);
    EXPECT_EQ(p->getFloatProperty(), name::right);

    root->setComputedProperty(cssPropertyName(name::float_), ZuValue(ZuName(name::top)));
    EXPECT_EQ(p->getFloatProperty(), name::top);
    // A float written to `float_x` goes before the CSS float, so end hides the inherited top.
    // Writing none there does not mean no float: it opens the way back to the CSS float, and top
    // returns.
    p->setComputedProperty(fp::float_x, ZuValue(ZuName(name::end)));
    EXPECT_EQ(p->getFloatProperty(), name::end);
    p->setComputedProperty(fp::float_x, ZuValue(ZuName(name::none)));
    EXPECT_EQ(p->getFloatProperty(), name::top);

    // The move changes no store of `p`. Its `inherit` now refers to `q`, so the keyword kept for
    // the old parent has to be given up.
    q->appendChild(p);
    EXPECT_EQ(p->getFloatProperty(), name::left);
}

TEST(CssRefinement, AFloatKeywordOfTheElementsOwnStoresFollowsEachWriteToThem)
{
    CssDocument doc;
    doc.sheet(u"doc { float: right } p { float: left }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* p = doc.add(root, u"p");
    cascadeAll(root);
    const FPName cssFloat = cssPropertyName(name::float_);
    EXPECT_EQ(p->getFloatProperty(), name::left);

    // The element has a keyword of its own, so a write to its parent must leave the answer at
    // left.
    root->setComputedProperty(cssFloat, ZuValue(ZuName(name::top)));
    EXPECT_EQ(p->getFloatProperty(), name::left);
    p->setExplicitProperty(cssFloat, ZuValue(ZuName(name::right)));
    EXPECT_EQ(p->getFloatProperty(), name::right);
    // The explicit value took the place of the left from the sheet, so removing it does not bring
    // left back. Without `inherit` the parent's top isn't taken either, and the answer is none.
    p->removeExplicitProperty(cssFloat);
    EXPECT_EQ(p->getFloatProperty(), name::none);
    p->setExplicitProperty(fp::float_move, ZuValue(ZuName(name::footnote)));
    EXPECT_EQ(p->getFloatProperty(), name::footnote);
    // This sets the order of the sources: `float_x` goes before `float_move`, which is still
    // footnote here.
    p->setComputedProperty(fp::float_x, ZuValue(ZuName(name::end)));
    EXPECT_EQ(p->getFloatProperty(), name::end);
    // Inheriting reads the parent: its keyword is no longer the element's own.
    p->setComputedProperty(fp::float_x, ZuValue(ZuName(name::none)));
    p->removeExplicitProperty(fp::float_move);
    // Now the answer depends on the parent: it is the top written to the root above, and the next
    // write to the root must reach it too.
    p->setExplicitProperty(cssFloat, ZuValue(ZuName(name::inherit)));
    EXPECT_EQ(p->getFloatProperty(), name::top);
    root->setComputedProperty(cssFloat, ZuValue(ZuName(name::bottom)));
    EXPECT_EQ(p->getFloatProperty(), name::bottom);
}

TEST(CssRefinement, VerticalAlignPlacesCellContentAndPassesThroughElsewhere)
{
    struct Case
    {
        const char* value;
        const char* displayAlign;
        const char* relativeAlign;
        const char* alignmentBaseline; // what inline layout reads of the span
        const char* alignmentAdjust;
    };
    // A dash stands for a property with no specified value. The keyword middle becomes center for
    // the cell's content, top becomes before. A length such as 10% can't place the content, so the
    // cell falls back to auto with baseline alignment, while the span gets the 10% as its
    // adjustment.
    const Case cases[] = {{"middle", "center", "-", "middle", "auto"},
                          {"top", "before", "-", "before-edge", "auto"},
                          {"10%", "auto", "baseline", "auto", "10%"}};
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(UnicodeString(u"doc { display: block } td { display: table-cell; vertical-align: ") +
                  UnicodeString::fromUTF8(c.value) + u" } span { vertical-align: " + UnicodeString::fromUTF8(c.value) +
                  u" }");
        XcssElement* root = doc.add(nullptr, u"doc");
        doc.add(root, u"td");
        XcssElement* span = doc.add(root, u"span");
        cascadeAll(root);
        // The cell stands now inside the anonymous table boxes made around it.
        auto* td = zu_cast<XcssElement>(root->getFirstChild()->getFirstChild()->getFirstChild()->getFirstChild());
        // The four steps down from the root are table, row group, row and cell.
        ASSERT_NE(td, nullptr);
        td->refineCSSProperty();
        span->refine();
        EXPECT_EQ(specified(td, fp::display_align), c.displayAlign) << c.value;
        EXPECT_EQ(specified(td, fp::relative_align), c.relativeAlign) << c.value;
        EXPECT_EQ(specified(span, fp::display_align), "-") << c.value;
        EXPECT_EQ(utf8(span->getComputedProperty(fp::alignment_baseline, nullptr).toString()), c.alignmentBaseline)
            << c.value;
        EXPECT_EQ(utf8(span->getComputedProperty(fp::alignment_adjust, nullptr).toString()), c.alignmentAdjust)
            << c.value;
    }
}

// Both elements ask for a break after themselves. The block gives it to layout, while the inline
// span ends up without a specified value for it.
TEST(CssRefinement, PageBreaksReachLayoutOnlyFromBlocksAndRefiningTwiceChangesNothing)
{
    CssDocument doc;
    doc.sheet(u"doc { display: block } p { display: block; page-break-after: always; -zu-outline-level: 1 } "
              u"span { page-break-after: always }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* p = doc.add(root, u"p");
    XcssElement* span = doc.add(root, u"span");
    cascadeAll(root);
    p->refineCSSProperty();
    span->refineCSSProperty();
    EXPECT_EQ(utf8(p->getComputedProperty(fp::page_break_after, nullptr).toString()), "always");
    EXPECT_EQ(specified(span, cssProperty(name::page_break_after)), "-");
    // A bookmark level without a label takes the element's text as its title.
    EXPECT_EQ(specified(p, fp::outline_title), "initial");

    // Taking the title away makes a second pass visible: if refining ran again in full, the level
    // without a label would put `initial` back.
    p->removeExplicitProperty(fp::outline_title);
    p->refineCSSProperty();
    EXPECT_EQ(specified(p, fp::outline_title), "-");
}

// The properties the refinement names itself are read from each element's own store, whichever element met them
// first: every sheet below is refined on a fresh document, the element that has the property beside one that has not.
TEST(CssRefinement, ThePropertiesItNamesAreReadFromEachElement)
{
    struct Case
    {
        const char16_t* rule;
        FPName property;
        const char* expected;
    };
    // A label or a title of the author's own keeps the default title from being set. The crop
    // offset appears with the marks: 14mm is 14 / 25.4 * 72, about 39.685pt, and the further
    // digits are those of a single-precision number. An offset given in the sheet stays as
    // written, 5mm.
    const Case cases[] = {
        {u"-zu-outline-level: 1", fp::outline_title, "initial"},
        {u"-zu-outline-level: 1; bookmark-label: 'x'", fp::outline_title, "-"},
        {u"-zu-outline-level: 1; -zu-outline-title: 'y'", fp::outline_title, "y"},
        {u"marks: crop", fp::printer_marks, "crop"},
        {u"marks: crop", fp::crop_offset, "39.68503952026367pt"}, // 14mm
        {u"marks: crop; -zu-crop-offset: 5mm", fp::crop_offset, "5mm"},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(UnicodeString(u"doc { display: block } p, q { display: block } p { ") + c.rule + u" }");
        XcssElement* root = doc.add(nullptr, u"doc");
        XcssElement* q = doc.add(root, u"q");
        XcssElement* p = doc.add(root, u"p");
        cascadeAll(root);
        // `q`, which lacks the property, is refined both before and after `p`. Whatever the first
        // element met leaves behind must neither hide the property from `p` nor give it to `q`.
        for (XcssElement* element : {q, p, q})
            element->refineCSSProperty();
        EXPECT_EQ(specified(p, c.property), c.expected) << utf8(UnicodeString(c.rule));
        EXPECT_EQ(specified(q, c.property), "-") << utf8(UnicodeString(c.rule));
    }
}

TEST(CssNamedPages, PageNameStringsAndSelectorsSplitIntoNameAndPseudoClasses)
{
    std::vector<ZuName> pseudo;
    // The part before the first colon is the name, in its written case. The pseudo-classes are
    // collected in order and lower-cased, so LEFT equals left.
    EXPECT_EQ(XcssElement::parsePageName(ZuName(u"chapter:first:LEFT"), &pseudo), ZuName(u"chapter"));
    EXPECT_EQ(pseudo, (std::vector<ZuName>{name::first, name::left}));

    std::vector<std::vector<ZuName>> selectors;
    // Commas separate the selectors and the space after one is dropped. A selector that begins
    // with a colon has an empty name, and each entry puts the name first; the prefixed -zu-first
    // is read as first.
    XcssElement::parsePageNameSelector(u":left, index:-zu-first", selectors);
    ASSERT_EQ(selectors.size(), 2u);
    EXPECT_EQ(selectors[0], (std::vector<ZuName>{ZuName(), name::left}));
    EXPECT_EQ(selectors[1], (std::vector<ZuName>{ZuName(u"index"), name::first}));

    EXPECT_TRUE(XcssElement::isWhiteSpaceString(u" \t\r\n\f"));
    // A no-break space is content, so text made of it must not be treated as empty.
    EXPECT_FALSE(XcssElement::isWhiteSpaceString(u"\u00A0"));
    EXPECT_EQ(XcssElement::getOddOrEven(4), name::even);
    EXPECT_EQ(XcssElement::getOddOrEven(7), name::odd);
}

TEST(CssNamedPages, TheDeepestPageValueOnThePathOfFirstContentStartsTheSubtree)
{
    struct Case
    {
        const char16_t* leadingText; // before the inner element; null for none
        const char* expected;        // the element found
    };
    // White space before the inner element does not count as content, so the search goes on to `p`
    // and its page `narrow`. Real words come first on the page themselves, so the search stops at
    // the section with `wide`.
    const Case cases[] = {{nullptr, "p"}, {u"  \n", "p"}, {u"words", "section"}};
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(u"doc { display: block } section { display: block; page: wide } p { display: block; page: narrow }");
        XcssElement* root = doc.add(nullptr, u"doc");
        XcssElement* section = doc.add(root, u"section");
        if (c.leadingText)
            doc.text(section, c.leadingText);
        doc.add(section, u"p");
        ZuName first;
        // Nothing has been cascaded here: the search has to work out the page values by itself,
        // before the elements have display models.
        XcssElement* found = XcssElement::getFirstPageName(section, &first);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(utf8(found->getLocalName().toString()), c.expected);
        EXPECT_EQ(first, ZuName(c.expected == std::string("p") ? u"narrow" : u"wide"));
        // The search leaves no display model behind.
        EXPECT_TRUE(section->getFirstChild()->isText() ||
                    zu_cast<XcssElement>(section->getLastChild())->needDisplayModel());
    }
}

// The value is kept as a list of all three words. The auto page of the root is the name just
// before the closing auto, so `A B auto` gives B.
TEST(CssNamedPages, APageValueEndingInAutoNamesTheRootsAutoPage)
{
    CssDocument doc;
    doc.sheet(u"doc { display: block } p { display: block; page: A B auto }");
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* p = doc.add(root, u"p");
    cascadeAll(root);
    p->refine_pageProperty();
    EXPECT_EQ(p->getPageNames(), (std::vector<ZuName>{ZuName(u"A"), ZuName(u"B"), name::auto_}));
    EXPECT_EQ(XcssElement::getRootAutoPageName(p), ZuName(u"B"));
    // A change of page name breaks the page before the element.
    EXPECT_EQ(specified(p, cssProperty(name::page_break_before)), "always");
    EXPECT_EQ(XcssElement::getPageNameWithIncCount(p, true, ZuName(), 1), ZuName(u":blank"));
}

TEST(CssNamedPages, DocumentOrderNumbersADeepTreeWithoutRecursion)
{
    CssDocument doc;
    XcssElement* root = doc.add(nullptr, u"doc");
    // One stack frame for each level could exhaust the stack at this depth, so the numbering has
    // to walk the tree in a loop.
    constexpr int depth = 100000;
    // Built from the bottom up: appending below a deep element costs its depth.
    ZuPtr<ZuElement> chain = doc.document->createElementNS(ZuName(), ZuName(), name::div);
    // The first element made ends up at the bottom. The raw pointer stays good because the chain,
    // and later the tree, holds the element.
    auto* deepest = zu_cast<XcssElement>(chain.get());
    for (int i = 1; i < depth; ++i) {
        ZuPtr<ZuElement> parent = doc.document->createElementNS(ZuName(), ZuName(), name::div);
        // The old chain must be appended before `chain` is given the new parent; otherwise the
        // assignment could release the last reference to it. The loop starts at 1 because one
        // element exists already, which makes `depth` elements in all.
        parent->appendChild(chain.get());
        chain = parent;
    }
    root->appendChild(chain.get());
    XcssElement* sibling = doc.add(root, u"aside");
    // Numbers are given in document order from 0 at the root: the chain takes 1 to 100000, so the
    // deepest element has 100000 and the sibling after the chain 100001.
    root->setupNumberForSort();
    EXPECT_EQ(root->getDocumentOrder(), 0);
    EXPECT_EQ(deepest->getDocumentOrder(), depth);
    EXPECT_EQ(sibling->getDocumentOrder(), depth + 1);
    // The page-name search descends the same depth in a loop.
    EXPECT_EQ(XcssElement::getFirstPageName(root, nullptr), nullptr);
}

} // namespace
} // namespace GyrEngine::testing_css
