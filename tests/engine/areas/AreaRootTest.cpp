// The area root's registries: colour profiles, punctuation spacing, hyphenation dictionaries.
#include "AreaFixtures.h"
#include "common/QmLang.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// The pointer is borrowed from the fixture, which has to outlive it.
AreaRoot* rootOf(AreaFixture& f)
{
    return ZuCommonNS::zu_cast<AreaRoot>(f.root.get());
}

TEST(AreaRoot, TheFirstColourProfileOfANameWinsAndTheFileNameHasNoHash)
{
    AreaFixture f;
    AreaRoot* root = rootOf(f);
    ZuName profile(u"#A");
    EXPECT_TRUE(root->addColorProfile(profile, ZuValue(u"first")));
    EXPECT_FALSE(root->addColorProfile(profile, ZuValue(u"second")));
    EXPECT_EQ(utf8(root->getColorProfileRoot(profile).toString()), "first");
    EXPECT_TRUE(root->getColorProfileRoot(ZuName(u"#B")).isNull());
    // Without an array the call only counts, so a caller can size its array first, as the block's
    // query below does with one entry.
    EXPECT_EQ(root->getColorProfileNamesRoot(nullptr), 1);
    ZuValue trait = root->getTrait(fp::color_profile);
    // In the trait the profile is filed under its name with the hash replaced by an underscore:
    // `#A` becomes `_A`.
    EXPECT_TRUE(trait.hasNamedItem(ZuName(u"_A")));
    EXPECT_EQ(utf8(trait.getNamedItem(ZuName(u"_A")).toString()), "first");

    // An area below the root answers from the root's registry, for the names as well as for the
    // values.
    Area* block = f.add(name::Block, f.page(1));
    ZuName names[1];
    EXPECT_EQ(block->getColorProfileNames(names), 1);
    EXPECT_EQ(names[0], profile);
    EXPECT_EQ(utf8(block->getColorProfile(profile).toString()), "first");
    EXPECT_EQ(block->getColorProfile(ZuName()), root->getColorProfile(ZuName()));
}

TEST(AreaRoot, ProfilesReadFromAFileAreRegisteredWithTheirHashBack)
{
    AreaFixture f;
    AreaRoot* root = rootOf(f);
    // The attribute is the trait's local name, a dot and the stored profile name. Both underscores
    // of `_P_1` turn back into hashes, so the profile is looked up as `#P#1`.
    ZuName attribute(fp::color_profile.getLocalName().toString() + u"._P_1");
    root->setAttributeEx({}, {}, attribute, u"{.:srgb;rendering-intent:perceptual}");
    ZuValue profile = root->getColorProfileRoot(ZuName(u"#P#1"));
    ASSERT_TRUE(profile.isCompound());
    // The entry written with the key `.` is read back under the empty name.
    EXPECT_EQ(utf8(profile.getNamedItem(ZuName()).toString()), "srgb");
    EXPECT_EQ(utf8(profile.getNamedItem(ZuName(u"rendering-intent")).toString()), "perceptual");
}

TEST(AreaRoot, ADeclaredLanguageReplacesTheSettingsAndWhiteSpaceTakesNothing)
{
    AreaFixture f;
    AreaRoot* root = rootOf(f);
    ZuCommonNS::QmLang japanese(u"ja");
    root->setSpaceStartPunctuation(japanese, u' ', ZuValue(ZuLength(3.0f)));
    EXPECT_TRUE(root->hasEUSpaceInfo(japanese));
    root->setSpaceEndPunctuation(japanese, u'\u3001', ZuValue(ZuLength(2.0f)));
    // A second value for the same language and character is ignored: 2 stays in force, not 5.
    root->setSpaceEndPunctuation(japanese, u'\u3001', ZuValue(ZuLength(5.0f)));
    Area* text = f.add(name::Text, f.page(1));
    EXPECT_FLOAT_EQ(root->getSpaceEndPunctuation(japanese, u'\u3001', text), 2.0f);
    // The space was not recorded: the declared language answers what no value converts to.
    EXPECT_TRUE(std::isnan(root->getSpaceStartPunctuation(japanese, u' ', text)));
}

TEST(AreaRoot, ARootReadFromAFileHasNoPageMakerAndDropsTheCurrentPage)
{
    AreaFixture f;
    // The manager is null for a root built this way, so code that takes it from a root has to
    // allow for that.
    EXPECT_EQ(rootOf(f)->getRootManager(), nullptr);
    EXPECT_EQ(rootOf(f)->getAreaName(), name::AreaRoot);
    EXPECT_FALSE(rootOf(f)->canHaveBackground());
}

} // namespace
