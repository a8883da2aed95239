// The option load and save mechanism, on a small group of its own.
#include "settings/OptionTable.h"

#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace GyrEngine;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuPtr;

namespace {

// One member or more for each kind of key in the table below. The initialisers do not all match
// the table's defaults: title starts empty while its default is none, and size starts without the
// default 10pt. A group therefore has to go through reset before it is loaded or saved.
struct SampleGroup
{
    bool embed = true;
    std::int32_t level = option::unsetInt;
    float ratio = 0.5f;
    float width = 1.0f;
    ZuName mode;
    UnicodeString title;
    // Has three states, because isSet is kept apart from value: not given, given as false, and
    // given as true.
    OptionFlag strict;
    std::vector<UnicodeString> items;
    ZuValue size;
    // The text as given is kept beside the parsed colour, so a word that is no colour can still be
    // written back unchanged.
    UnicodeString markText;
    ZuCommonNS::ZuColor mark;
    ZuCommonNS::QmLang lang;

    // Keeps only positive lengths.
    void setSize(const ZuValue& value)
    {
        // A refused value leaves the earlier one standing: after a reset, -3mm keeps 10pt.
        if (value.isAbsoluteLength() && value.getLengthValue() > 0)
            size = value;
    }
};

using Keys = OptionKeys<SampleGroup>;

// Built on the first call and shared by all tests. The order of the keys is the order in which
// attributes are saved, and the child elements follow them.
const OptionTable<SampleGroup>& sampleTable()
{
    // Has a name of its own because the table needs it twice: as the key itself and as the target
    // of the alias old-width.
    static const OptionKey<SampleGroup> width = Keys::lengthPt(u"width", &SampleGroup::width, 1.0f);
    static const OptionTable<SampleGroup> s_table(
        {
            Keys::boolean(u"embed", &SampleGroup::embed, true, Save::WhenFalse),
            Keys::integer(u"level", &SampleGroup::level, option::unsetInt, Save::WhenSet),
            Keys::ratio(u"ratio", &SampleGroup::ratio, 0.5f),
            width,
            Keys::alias(u"old-width", width),
            Keys::keyword(u"mode", &SampleGroup::mode, ZuName(), Save::WhenSet),
            Keys::text(u"title", &SampleGroup::title, u"none", Save::WhenNotDefault),
            Keys::flag(u"strict", &SampleGroup::strict),
            Keys::valueSetter(
                u"size", &SampleGroup::size, &SampleGroup::setSize, [] { return ZuValue(ZuLength(10.0f)); },
                Save::WhenNotDefault),
            Keys::colour(u"mark", &SampleGroup::markText, &SampleGroup::mark, u"", Save::WhenSet),
            Keys::language(u"lang", &SampleGroup::lang, ZuCommonNS::QmLang(), Save::Never),
        },
        {
            {u"item", [](SampleGroup& g, OptionElement& e) { g.items.push_back(e.attribute(u"value")); },
             [](const SampleGroup& g, OptionWriter& out) {
                 // An empty list writes nothing, so a group without items is saved as a single
                 // empty element.
                 for (const auto& item : g.items)
                     out.child(u"item", {{u"value", item}});
             },
             [](SampleGroup& g) { g.items.clear(); }},
        });
    return s_table;
}

// Loads the document element of `xml` into the group; answers the name of the element the parser stands on after.
std::string load(SampleGroup& group, const std::string& xml)
{
    std::istringstream in(xml);
    ZuPtr<ZuXmlParser> parser(new ZuXmlParser());
    // Namespaces are switched on so that x:level and x:item can be told from the plain names.
    parser->setFeature(ZuXmlParser::FEATURE_NAMESPACES);
    parser->parse(in, u"file:///options/");
    // Stops at the first start element of depth 2, so the group must sit inside a wrapper, as in
    // <r><sample/></r>.
    while (parser->next() != ZuXmlParser::EVENT_START_ELEMENT || parser->getDepth() != 2)
        ;
    // The parser must stand on the group's start element here, and the load reads on to the end of
    // that group.
    sampleTable().load(group, *parser, parser->getBaseUri());
    std::string after;
    while (!parser->isEnd())
        if (parser->next() == ZuXmlParser::EVENT_START_ELEMENT)
            return parser->getLocalName().toString().toUTF8String(after);
    return after;
}

std::string save(const SampleGroup& group)
{
    std::ostringstream out;
    ZuPtr<ZuXmlSerializer> serializer(new ZuXmlSerializer());
    // Without the declaration the expected texts can begin directly with the sample element.
    serializer->setFeature(ZuXmlSerializer::FEATURE_OMIT_DECLARATION);
    serializer->open(out);
    serializer->startDocument();
    sampleTable().save(group, *serializer, u"sample");
    serializer->endDocument();
    serializer->close();
    return out.str();
}

TEST(OptionTable, DefaultsWriteOnlyWhatTheirRulesAsk)
{
    SampleGroup group;
    sampleTable().reset(group);
    // ratio and width carry no save rule and are written even at their defaults. embed is true and
    // written when false, title and size equal their defaults, level, mode, strict and mark are
    // unset, and lang has the rule Never.
    EXPECT_EQ(save(group), "<sample ratio=\"50%\" width=\"1pt\"/>\n");
}

// The input gives its attributes in another order than the table, and the save puts them back in
// table order.
TEST(OptionTable, ReadsEveryConventionAndWritesItBackInTableOrder)
{
    SampleGroup group;
    sampleTable().reset(group);
    load(group, R"(<r><sample title="Book" strict="yes" mode="Fast" level="7" ratio="25%" old-width="2mm"
                   embed="no"><item value="a"/><item value="b"/></sample></r>)");
    EXPECT_FALSE(group.embed);
    EXPECT_EQ(group.level, 7);
    EXPECT_FLOAT_EQ(group.ratio, 0.25f);
    // 2mm is 2 / 25.4 * 72 = 5.669pt. It arrived under the older spelling old-width and is saved
    // as width.
    EXPECT_NEAR(group.width, 5.669f, 0.001f);
    EXPECT_EQ(group.mode.toString(), UnicodeString(u"Fast"));
    EXPECT_TRUE(group.strict.isSet() && group.strict.value);
    EXPECT_EQ(save(group), "<sample embed=\"false\" level=\"7\" ratio=\"25%\" width=\"5.6692915pt\" mode=\"Fast\" "
                           "title=\"Book\" strict=\"true\">\n<item value=\"a\"/>\n<item value=\"b\"/></sample>\n");

    SampleGroup again;
    sampleTable().reset(again);
    std::string first = save(group);
    load(again, "<r>" + first + "</r>");
    // The saved text uses the current key names and plain true and false, so a second pass has
    // nothing left to change.
    EXPECT_EQ(save(again), first);
}

TEST(OptionTable, InvalidValuesKeepOrFallBackAsTheirConventionSays)
{
    SampleGroup group;
    sampleTable().reset(group);
    load(group, R"(<r><sample embed="TRUE" width="-1mm" mode="12" strict="1"/></r>)");
    // The default is true, so an unknown word does not leave the option alone but sets it to
    // false.
    EXPECT_FALSE(group.embed);          // only the keywords true and yes are true
    EXPECT_FLOAT_EQ(group.width, 1.0f); // a negative length is refused
    EXPECT_TRUE(group.mode.isEmpty());  // a number is no keyword
    // The flag counts as given, with the value false, since 1 is not one of the true words.
    EXPECT_TRUE(group.strict.isSet() && !group.strict.value);
}

TEST(OptionTable, SettersColoursAndLanguages)
{
    SampleGroup group;
    sampleTable().reset(group);
    load(group, R"(<r><sample size="-3mm" mark=" red " lang="de-AT"/></r>)");
    EXPECT_EQ(group.size, ZuValue(ZuLength(10.0f))); // refused by the setter
    // The blanks around the word are trimmed before it is stored.
    EXPECT_EQ(group.markText, UnicodeString(u"red"));
    EXPECT_FALSE(group.mark.isInvalid());
    // The two-letter code de is written as the three-letter deu, and the region stays as it is.
    EXPECT_EQ(optionText::language(group.lang), UnicodeString(u"deu-AT"));
    // Loaded over the same group without a reset, so lang still holds its value; it is missing
    // from the saved text below because of its rule Never.
    load(group, R"(<r><sample size="12pt" mark="no-such-colour"/></r>)");
    EXPECT_EQ(save(group), "<sample ratio=\"50%\" width=\"1pt\" size=\"12pt\" mark=\"no-such-colour\"/>\n");
    // An unknown word does not fail the load: the colour takes this special value, and the saved
    // text still shows the word.
    EXPECT_EQ(group.mark, ZuCommonNS::ZuColor(ZuCommonNS::ZuColor::s_noColorWord));
}

TEST(OptionTable, LaterAttributesWinAndForeignOnesAreIgnored)
{
    SampleGroup group;
    sampleTable().reset(group);
    load(group, R"(<r xmlns:x="urn:x"><sample width="3pt" old-width="4pt" x:level="9" Level="8" unknown="1"/></r>)");
    // Both spellings write the same member, so the one that comes later in the element wins: 3pt,
    // then 4pt.
    EXPECT_FLOAT_EQ(group.width, 4.0f);
    // Neither x:level, which belongs to another namespace, nor Level, which differs in case,
    // reaches the key.
    EXPECT_TRUE(option::isUnset(group.level));
}

TEST(OptionTable, ChildLoopStopsAtTheGroupEndAndSkipsDeeperOrForeignElements)
{
    SampleGroup group;
    sampleTable().reset(group);
    std::string next = load(group, R"(<r xmlns:x="urn:x"><sample><item value="1"><item value="deep"/></item>
        <x:item value="foreign"/><other value="2"/><item value="3"/></sample><after/></r>)");
    // The inner item is skipped because it is not a direct child of the group; the prefixed one
    // and other have no handler.
    EXPECT_EQ(group.items, (std::vector<UnicodeString>{u"1", u"3"}));
    // The load read no further than the group's end tag, so the next sibling is still there for
    // the caller.
    EXPECT_EQ(next, "after");
}

// What the reference page of the option file lists: a default is shown whatever the save rule, an unset one is not
// set, an older spelling is marked as such, and child elements come last.
TEST(OptionTable, DescribesEveryKeyWithItsDefaultWhateverItsSaveRule)
{
    SampleGroup group;
    sampleTable().reset(group);
    std::map<std::string, std::string> described;
    std::vector<std::string> order;
    // The defaults are taken from the group passed in, so it must have been reset first.
    for (const OptionDescription& option : sampleTable().describe(group)) {
        std::string name;
        UnicodeString(option.name.data(), static_cast<int32_t>(option.name.size())).toUTF8String(name);
        order.push_back(name);
        std::string text;
        // The kind is looked at before the default, so aliases and elements get their marker
        // whatever default they carry.
        if (option.kind == OptionDescription::Kind::Alias)
            text = "alias";
        else if (option.kind == OptionDescription::Kind::Element)
            text = "element";
        else if (!option.defaultText)
            text = "unset";
        else
            option.defaultText->toUTF8String(text);
        described[name] = text;
    }
    // Child elements are described after the attributes, as they are when saving.
    EXPECT_EQ(order.back(), "item");
    const std::map<std::string, std::string> expected{
        {"embed", "true"},      {"level", "unset"}, {"ratio", "50%"},  {"width", "1pt"},
        {"old-width", "alias"}, {"mode", "unset"},  {"title", "none"}, {"strict", "unset"},
        {"size", "10pt"},       {"mark", "unset"},  {"lang", ""},      {"item", "element"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(described[name], text) << name;
}

} // namespace
