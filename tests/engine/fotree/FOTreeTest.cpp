/*
 * Parses short FO documents and checks the tree that comes out: the errors reported, the numbers
 * given to objects, the list of link destinations and the map from ids to objects. A test builds
 * its text, hands it to parseFO and reaches the tree, the root object and the errors through the
 * ParsedFO it gets back. Objects are mostly borrowed as raw pointers, so they are good only while
 * the tree or another reference keeps them alive.
 */
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/TextFO.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// The line numbers tested below are counted from the content's own newlines, so the wrapper must
// not put a line break before the content.
std::string fo(const std::string& rootAttributes, const std::string& content)
{
    return std::string("<fo:root") + foNamespaces + rootAttributes + ">" + inFlow(content) + "</fo:root>";
}

// Order and repeats are kept, so comparing the result with a one-element vector also checks that
// nothing else was reported.
std::vector<std::uint32_t> codesOf(const std::vector<ZuError>& errors)
{
    std::vector<std::uint32_t> codes;
    codes.reserve(errors.size());
    for (const ZuError& error : errors)
        codes.push_back(error.getCode());
    return codes;
}

} // namespace

TEST(FOTreeFactory, ARootOtherThanFoRootIsReportedOnceAndStillBuilt)
{
    // The fo:inline below the wrong root must bring no second error of its own.
    ParsedFO parsed = parseFO(std::string("<fo:block") + foNamespaces + "><fo:inline/></fo:block>");
    auto errors = parsed.takeErrors();
    // Stops the test on a mismatch, because errors[0] is read next and an empty vector has no such
    // element.
    ASSERT_EQ(codesOf(errors), std::vector<std::uint32_t>{toCode(QmEngineErrorCode::NotGiven)});
    EXPECT_NE(errors[0].getMessage().indexOf(u"fo:root"), -1);
    ASSERT_NE(parsed.root(), nullptr);
    EXPECT_EQ(parsed.root()->getFOName(), ZuName(name::block));

    // A root from another namespace gives the same single error but no root object. The document
    // element still exists, so having a document does not imply that root() is non-null.
    ParsedFO foreign = parseFO(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)");
    EXPECT_EQ(codesOf(foreign.takeErrors()), std::vector<std::uint32_t>{toCode(QmEngineErrorCode::NotGiven)});
    EXPECT_EQ(foreign.root(), nullptr);
    EXPECT_NE(foreign.tree()->getDocumentElement(), nullptr);
}

TEST(FOTreeFactory, UnknownElementsAreReportedWithTheirLine)
{
    ParsedFO parsed = parseFO(fo("", "\n<fo:bogus><fo:block/></fo:bogus>\n\n<kzn:bogus/>"));
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::UnknownElement));
    EXPECT_EQ(errors[0].getMessage(), UnicodeString(u"Unknown FO element: 'bogus'."));
    EXPECT_EQ(errors[0].getLineNumber(), 2);
    EXPECT_EQ(errors[1].getCode(), toCode(QmEngineErrorCode::UnknownExtensionElement));
    EXPECT_NE(errors[1].getMessage().indexOf(u"'kzn:bogus'"), -1);
    EXPECT_EQ(errors[1].getLineNumber(), 4);

    // The unknown XSL-FO element is gone with its subtree; the extension one stays as a placeholder.
    EXPECT_EQ(findFO(parsed, name::block), nullptr);
    // Both unknown elements share the local name, so the namespace check below tells which of them
    // was found.
    FObject* placeholder = findFO(parsed, ZuName(u"bogus"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getNamespaceUri(), ZuName(name::ns_extensions));
}

TEST(FOTreeFactory, ObjectsAreNumberedInCreationOrderTextIncluded)
{
    ParsedFO parsed = parseFO(fo("", "<fo:block>ab<fo:inline/></fo:block>"));
    FObject* root = parsed.root();
    FObject* block = firstInFlow(parsed);
    FObject* text = block->getFirstChildFO();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isA(TextFO::s_typeID));
    EXPECT_EQ(text->getText(), UnicodeString(u"ab"));
    // The root, the layout master set, the page sequence and the flow come first.
    EXPECT_EQ(root->getFoId(), 0);
    // Counting starts at 0 for the root, and the three objects after it take 1 to 3, which leaves
    // 4 for the block, 5 for its text and 6 for the inline.
    EXPECT_EQ(block->getFoId(), 4);
    EXPECT_EQ(text->getFoId(), 5);
    EXPECT_EQ(text->getNextSiblingFO()->getFoId(), 6);

    // A clone and an object made during formatting take fresh numbers.
    ZuPtr<ZuNode> clone = block->cloneNode(false);
    // cloneNode(false) leaves the children out, so the clone uses up one number and the next
    // object made gets 8.
    EXPECT_EQ(zu_cast<FObject>(clone.get())->getFoId(), 7);
    ZuPtr<GyrText::BidiElement> bidi = parsed.tree()->createBidiOverrideElement();
    ASSERT_NE(bidi, nullptr);
    EXPECT_EQ(zu_cast<FObject>(bidi.get())->getFoId(), 8);
    EXPECT_EQ(zu_cast<FObject>(bidi.get())->getFOName(), ZuName(name::bidi_override));
}

TEST(FOTreeLinks, DestinationsAreListedUnlessTrialOrSecondPass)
{
    ParsedFO parsed = parseFO(fo("", ""));
    FOTree* tree = parsed.tree();
    FContext context;
    // The result does not say whether a destination was listed: the empty one also returns true,
    // yet the list holds two entries after three calls.
    EXPECT_TRUE(tree->setLinkDestList(&context, u"#chapter"));
    EXPECT_TRUE(tree->setLinkDestList(&context, u"chapter"));
    EXPECT_TRUE(tree->setLinkDestList(&context, u""));
    ASSERT_EQ(tree->getLinkDestList().size(), 2u);
    EXPECT_EQ(tree->getLinkDestList()[1], ZuName(u"chapter"));

    // Trial layout is refused with false, while the second pass below returns true and still adds
    // nothing, so the size stays 2.
    context.m_dummyMode = true;
    EXPECT_FALSE(tree->setLinkDestList(&context, u"#other"));
    context.m_dummyMode = false;
    parsed.formatter->prepareTwoPassFormatting(2);
    EXPECT_TRUE(tree->setLinkDestList(&context, u"#other"));
    EXPECT_EQ(tree->getLinkDestList().size(), 2u);
    tree->clearLinkDestList();
    EXPECT_TRUE(tree->getLinkDestList().empty());
}

TEST(FOTreeIds, AnEntryNeverOutlivesItsObject)
{
    ParsedFO parsed = parseFO(fo("", R"(<fo:block/><fo:block/><fo:block id="c"/>)"));
    FOTree* tree = parsed.tree();
    FObject* first = firstInFlow(parsed);
    // Fetched while the first block is still in the tree, since its pointer is not usable after
    // the removal below.
    FObject* second = first->getNextSiblingFO();
    EXPECT_TRUE(tree->registerId(ZuName(u"a"), first));
    EXPECT_TRUE(tree->registerId(ZuName(u"b"), second));
    EXPECT_FALSE(tree->registerId(ZuName(u"a"), second)); // declared first by another object
    EXPECT_EQ(tree->getIdObject(ZuName(u"a")), first);

    first->getParentNode()->removeChild(first); // the last reference goes: the object dies
    EXPECT_EQ(tree->getIdObject(ZuName(u"a")), nullptr);
    EXPECT_EQ(tree->getIdObject(ZuName(u"b")), second);
    EXPECT_EQ(tree->getIdCount(), 1u);

    // An id the document declared is entered by refinement and leaves with its object, the others staying.
    FObject* declared = second->getNextSiblingFO();
    // The id attribute alone is not relied on for the map; the entry is checked only after
    // refine() has run.
    declared->refine();
    ASSERT_EQ(tree->getIdObject(ZuName(u"c")), declared);
    declared->getParentNode()->removeChild(declared);
    EXPECT_EQ(tree->getIdObject(ZuName(u"c")), nullptr);
    EXPECT_EQ(tree->getIdObject(ZuName(u"b")), second);

    // An object that outlives its document does not come back to the map.
    ZuPtr<FObject> kept(second);
    // The tree goes first and the object second, so the object's end must not reach into a map
    // that no longer exists. Nothing is asserted: the check is that both steps run through.
    parsed.formatter = nullptr;
    kept = nullptr;
}
