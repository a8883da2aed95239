// Resolving property names: plain, vendor-prefixed, qualified and compound names, attributes by namespace, the
// prefix fix of CSS elements, and the names derived from a property.
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "properties/FPNames.h"
#include "properties/FPPrefix.h"

#include <gtest/gtest.h>
#include <string>

namespace GyrEngine {
namespace {

using namespace FPNameHelper;
namespace name = ZuCommonNS::name;

// Makes names that are prefixed, qualified or misspelt, for which a constant is not at hand.
ZuName n(const char16_t* text)
{
    return ZuName(UnicodeString(text));
}

// Converts a name to UTF-8 so that a failed check prints something readable. toUTF8String appends
// to the string it is given and returns it, so the string has to start empty.
std::string text(ZuName name)
{
    std::string out;
    return name.toString().toUTF8String(out);
}

// A property without a record still answers every question, with neutral values, so callers may
// query it before checking isResolved().
TEST(PropertyTableResolution, TheEmptyNameResolvesToNothing)
{
    FPName property;
    EXPECT_FALSE(property.init(ZuName(), false, FPName::RESOLVE_ANY));
    EXPECT_FALSE(property.isResolved());
    EXPECT_EQ(property.getLocalName(), ZuName());
    EXPECT_EQ(property.getType(), FP_COMMON);
    EXPECT_EQ(property.getFlags(), 0U);
    EXPECT_TRUE(property.getInitialValue().isNull());
    EXPECT_FALSE(property.takesEnumToken(name::auto_));
}

TEST(PropertyTableResolution, UnknownNamesStayUnresolved)
{
    // The unknown names cover a plain one, a qualified one, one with the engine's prefix, and a
    // real property name with extra text at its end.
    for (const char16_t* unknown : {u"foo", u"bogus-property", u"fo:bogus", u"-zu-nothing", u"font-size-x"}) {
        SCOPED_TRACE(text(n(unknown)));
        FPName property;
        EXPECT_FALSE(property.init(n(unknown), false, FPName::RESOLVE_ANY));
        EXPECT_FALSE(property.isResolved());
        // The asked name outlives the failure, so a caller can still say what could not be found.
        EXPECT_EQ(property.getAskedName(), n(unknown));
    }
}

struct Resolution
{
    const char16_t* asked;
    // Decides which record wins when a name exists both in XSL-FO and in CSS.
    bool cssFirst;
    // A set of vocabularies joined with the or operator; a name outside the chosen ones stays
    // unresolved.
    int flags;
    // The record is compared and not the whole name, since the same record can be reached under
    // several prefixes.
    const FPName* expected; // nullptr: unresolved
    ZuName prefix;          // what getPrefix() answers: the explicit prefix, else the kind's
};

TEST(PropertyTableResolution, NamesFindTheirRecords)
{
    // The table below stores the address of this name, so it has to be declared first and live as
    // long as the table.
    const FPName cssBreakBefore(name::break_before, true);
    // The rows are grouped by the rule they show. An empty prefix as the expected answer means
    // that getPrefix() itself has to be empty.
    const Resolution cases[] = {
        // A kind-7 name resolves plainly and with the engine's vendor prefix.
        {u"padding-before", true, FPName::RESOLVE_ANY, &fp::padding_before, FPPrefix::EXTENSION_CSS},
        {u"-zu-padding-before", true, FPName::RESOLVE_ANY, &fp::padding_before, FPPrefix::EXTENSION_CSS},
        // The engine's prefix reaches XSL-FO-only properties, and the XML lang attribute with the XML prefix.
        {u"-zu-keep-together", true, FPName::RESOLVE_CSS, &fp::keep_together, FPPrefix::EXTENSION_CSS},
        {u"-kzn-keep-together", true, FPName::RESOLVE_CSS, &fp::keep_together, FPPrefix::EXTENSION_CSS},
        {u"-zu-lang", true, FPName::RESOLVE_CSS, &fp::xml_lang, FPPrefix::XML},
        // A foreign vendor prefix resolves through the CSS kinds and is remembered, resolved or not.
        {u"-moz-break-before", true, FPName::RESOLVE_ANY, &cssBreakBefore, n(u"-moz-")},
        {u"-moz-no-such-thing", true, FPName::RESOLVE_ANY, nullptr, n(u"-moz-")},
        // The prefix word fo selects the XSL-FO lookup between underscores too; css and epub the CSS one.
        {u"_fo_keep-together", true, FPName::RESOLVE_CSS, &fp::keep_together, FPPrefix::FO},
        {u"-fo-break-before", true, FPName::RESOLVE_CSS, &fp::break_before, FPPrefix::FO},
        {u"-epub-break-before", true, FPName::RESOLVE_CSS, &cssBreakBefore, FPPrefix::CSS},
        {u"-css-break-before", true, FPName::RESOLVE_CSS, &cssBreakBefore, FPPrefix::CSS},
        // Compound and qualified names resolve to their main property.
        {u"keep-together.within-page", false, FPName::RESOLVE_ANY, &fp::keep_together, ZuName()},
        {u"space-before.optimum", true, FPName::RESOLVE_ANY, &fp::space_before, ZuName()},
        {u"fo:font-size", false, FPName::RESOLVE_FO, &fp::font_size, ZuName()},
        // The vocabularies: a CSS-only name is not found as XSL-FO, an internal one only when asked for.
        {u"break-inside", false, FPName::RESOLVE_FO, nullptr, ZuName()},
        {u"untreated-text", false, FPName::RESOLVE_FO | FPName::RESOLVE_CSS, nullptr, ZuName()},
        {u"untreated-text", false, FPName::RESOLVE_INTERNAL, &fp::untreated_text, FPPrefix::INTERNAL},
        // An extension name is found in XSL-FO only when extension names are allowed.
        {u"tab-width", false, FPName::RESOLVE_FO, nullptr, ZuName()},
        {u"tab-width", false, FPName::RESOLVE_FO | FPName::RESOLVE_EXTENSION, &fp::tab_width, FPPrefix::EXTENSION_CSS},
    };
    // The second round meets the answers that resolution remembered from the first.
    for (int round = 0; round < 2; ++round)
        for (const Resolution& c : cases) {
            // Marks the round as well as the name, so a failure shows whether a first lookup or a
            // remembered answer was wrong.
            SCOPED_TRACE(text(n(c.asked)) + (round ? " (remembered)" : ""));
            FPName property;
            const bool found = property.init(n(c.asked), c.cssFirst, c.flags);
            EXPECT_EQ(found, c.expected != nullptr);
            // Compares addresses in the table of records, which tells two records of the same name
            // apart. An unresolved name stands on the first entry.
            EXPECT_EQ(&property.getDef(), c.expected ? &c.expected->getDef() : &s_fpdefs[0]);
            // Also checked for unresolved names, because a foreign vendor prefix must survive a
            // failed lookup.
            EXPECT_EQ(text(property.getPrefix()), text(c.prefix));
            // The asked name keeps its prefix and any component, so "space-before.optimum" is not
            // shortened to its main property.
            EXPECT_EQ(property.getAskedName(), n(c.asked));
        }
}

TEST(PropertyTableResolution, CssFirstPicksTheCssTwin)
{
    // One local name leads to two records here, and only the second argument chooses between them.
    EXPECT_EQ(FPName(name::writing_mode).getType(), FP_FO);
    EXPECT_EQ(FPName(name::writing_mode, true).getType(), FP_CSS);
    // The property may be given as a name value or as a text value, and both follow the same
    // preference.
    EXPECT_EQ(FPName(ZuValue(name::overflow), true).getType(), FP_CSS);
    EXPECT_EQ(FPName(ZuValue(UnicodeString(u"overflow")), false).getType(), FP_FO);
}

struct Attribute // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
{
    ZuName ns;
    const char16_t* local;
    bool cssFirst;
    // A null pointer means that the attribute must be refused.
    const FPName* expected;
    // An empty prefix on an accepted row means that the record's own prefix is expected.
    ZuName prefix;
};

TEST(PropertyTableResolution, AttributesResolveByNamespace)
{
    // The CSS record is built by hand because the rows for the CSS namespace must reach it and not
    // the XSL-FO one.
    const FPName cssBorderCollapse(name::border_collapse, true);
    // The same local name can be accepted in one namespace and refused in another: tab-width fails
    // without a namespace but resolves in the extension namespace.
    const Attribute cases[] = {
        {ZuName(), u"font-size", false, &fp::font_size, ZuName()},
        {name::ns_fo, u"font-size", false, &fp::font_size, FPPrefix::FO},
        // A CSS-only or extension property is no plain XSL-FO attribute.
        {ZuName(), u"break-inside", false, nullptr, ZuName()},
        {name::ns_fo, u"break-inside", false, nullptr, ZuName()},
        {ZuName(), u"tab-width", false, nullptr, ZuName()},
        {name::ns_extensions, u"tab-width", false, &fp::tab_width, FPPrefix::EXTENSION},
        // A CSS-only extension attribute is found in its CSS form once the XSL-FO attempt failed.
        {name::ns_extensions, u"link", false, &fp::link, FPPrefix::EXTENSION_CSS},
        {name::ns_extensions, u"nothing-here", false, nullptr, ZuName()},
        {name::ns_xml, u"lang", false, &fp::xml_lang, FPPrefix::XML},
        {name::ns_xml, u"id", false, &fp::xml_id, FPPrefix::XML},
        {name::ns_internal, u"untreated-text", false, &fp::untreated_text, FPPrefix::INTERNAL},
        // The CSS namespace holds the CSS-valid kinds; an XSL-FO-only one stands only with the FO prefix.
        {name::ns_css, u"border-collapse", true, &cssBorderCollapse, FPPrefix::CSS},
        {name::ns_css, u"keep-together", true, nullptr, ZuName()},
        {name::ns_css, u"-fo-keep-together", true, &fp::keep_together, FPPrefix::FO},
        // Any other namespace must be the resolved property's own.
        {name::ns_svg, u"font-size", false, nullptr, ZuName()},
    };
    for (const Attribute& c : cases) {
        SCOPED_TRACE(text(c.ns) + " " + text(n(c.local)));
        FPName property;
        // The returned flag has to agree with the record: true for a resolved attribute, false for
        // a refused one.
        EXPECT_EQ(property.construct(c.ns, n(c.local), c.cssFirst), c.expected != nullptr);
        EXPECT_EQ(&property.getDef(), c.expected ? &c.expected->getDef() : &s_fpdefs[0]);
        // Rows that leave the prefix empty fall back to the record's own, so only rows reached
        // under another prefix have to name it.
        if (c.expected)
            EXPECT_EQ(property.getPrefix(), c.prefix.isEmpty() ? c.expected->getPrefix() : c.prefix);
        else
            EXPECT_EQ(property.getAskedName(), ZuName()) << "a refused attribute leaves the empty FPName";
    }
}

TEST(PropertyTableResolution, TheXmlIdKeepsItsQualifiedName)
{
    // Both properties have the local name id, so only the qualified form returned by toName()
    // keeps them apart as keys.
    EXPECT_EQ(fp::xml_id.toName(), name::xml_id);
    EXPECT_EQ(fp::id.toName(), name::id);
    EXPECT_NE(fp::xml_id, fp::id);
    EXPECT_EQ(fp::xml_lang.getQName(), name::xml_lang);
    EXPECT_EQ(fp::xml_lang.getNamespaceUri(), name::ns_xml);
    // The qualified name of an extension property carries no prefix; its namespace is told only by
    // getNamespaceUri().
    EXPECT_EQ(fp::tab_width.getQName(), name::tab_width);
    EXPECT_EQ(fp::tab_width.getNamespaceUri(), name::ns_extensions);
    // A standard XSL-FO property belongs to no namespace, which is the empty name.
    EXPECT_EQ(fp::font_size.getNamespaceUri(), ZuName());
}

TEST(PropertyTableResolution, CssElementsStoreUnderTheirNamespaces)
{
    struct Fix
    {
        const FPName* property;
        // The prefix expected on a CSS element; an empty one means that fixPrefix must leave it
        // alone.
        ZuName prefix;
    };
    // The second round finds the twins that the first one looked up.
    for (int round = 0; round < 2; ++round) {
        // Names the round, because a twin is looked up in the first one and found again in the
        // second.
        SCOPED_TRACE(round);
        for (const Fix& c : {Fix{&fp::font_size, FPPrefix::CSS}, Fix{&fp::padding_before, FPPrefix::EXTENSION_CSS},
                             Fix{&fp::tab_width, FPPrefix::EXTENSION_CSS}, Fix{&fp::keep_together, FPPrefix::FO},
                             Fix{&fp::untreated_text, ZuName()}}) {
            SCOPED_TRACE(text(c.property->getLocalName()));
            // fixPrefix changes the name in place, so both cases work on copies and leave the
            // shared fp constant as it was.
            FPName onXslObject = *c.property;
            onXslObject.fixPrefix(false);
            EXPECT_EQ(onXslObject.getPrefix(), c.property->getPrefix());
            FPName onCssElement = *c.property;
            onCssElement.fixPrefix(true);
            EXPECT_EQ(text(onCssElement.getPrefix()), text(c.prefix.isEmpty() ? c.property->getPrefix() : c.prefix));
            // For these properties only the prefix may change; the record and the asked name stay
            // the same.
            EXPECT_EQ(&onCssElement.getDef(), &c.property->getDef());
            EXPECT_EQ(onCssElement.getAskedName(), c.property->getAskedName());
        }
        // An XSL-FO record with a CSS twin moves to the twin.
        FPName writingMode = fp::writing_mode;
        // Here the record itself changes from the XSL-FO one to the CSS one, while the local name
        // remains writing-mode.
        writingMode.fixPrefix(true);
        EXPECT_EQ(writingMode.getType(), FP_CSS);
        EXPECT_EQ(writingMode.getPrefix(), FPPrefix::CSS);
        EXPECT_EQ(writingMode.getLocalName(), name::writing_mode);
    }
}

// storedAttribute must give the same namespace and local name as fixPrefix followed by the two
// getters, but without altering the property it is called on.
TEST(PropertyTableResolution, TheStoredAttributeIsThatOfTheFixedName)
{
    // Builds a property through its namespace, so the list can hold one record under a prefix
    // other than that of its fp constant.
    const auto named = [](ZuName namespaceUri, ZuName local, bool cssFirst) {
        FPName property;
        property.construct(namespaceUri, local, cssFirst);
        return property;
    };
    // Names of one record under each prefix, records with and without a CSS twin, XML and extension names.
    const FPName properties[] = {
        fp::font_size, fp::padding_before, fp::tab_width, fp::keep_together, fp::writing_mode, fp::xml_lang, fp::id,
        fp::untreated_text, named(name::ns_css, name::float_, true), named(name::ns_extensions, name::float_, true),
        named(name::ns_fo, name::keep_together, false), named(name::ns_css, name::writing_mode, true),
        // fixPrefix leaves the prefix of an XML or engine name as it stands.
        FPName(&fp::xml_lang.getDef(), FPPrefix::EXTENSION_CSS, ZuName()),
        FPName(&fp::untreated_text.getDef(), FPPrefix::EXTENSION_CSS, ZuName())};
    // The second round reads what the first worked out.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const FPName& property : properties) {
            SCOPED_TRACE(text(property.getQName()));
            // Both kinds of element are asked of the same property, so an answer remembered for
            // one must not be returned for the other.
            for (const bool onCss : {false, true}) {
                // The expected answer is worked out on a copy, and the original is then asked
                // directly.
                FPName fixed = property;
                fixed.fixPrefix(onCss);
                const FPName::StoredAttribute stored = property.storedAttribute(onCss);
                EXPECT_EQ(text(stored.namespaceUri), text(fixed.getNamespaceUri())) << onCss;
                EXPECT_EQ(text(stored.localName), text(fixed.getLocalName())) << onCss;
            }
        }
    }
}

TEST(PropertyTableResolution, ShorthandsOfLonghands)
{
    // Besides the obvious groups there are cross-vocabulary pairs, such as keep-with-next under
    // page-break-after and language under xml:lang. The size property is its own shorthand, and an
    // empty name means that there is none.
    const std::pair<const FPName*, ZuName> cases[] = {
        {&fp::font_weight, name::font},
        {&fp::line_height, name::font},
        {&fp::wrap_option, name::white_space},
        {&fp::baseline_shift, name::vertical_align},
        {&fp::pause_after, name::pause},
        {&fp::padding_left, name::padding},
        {&fp::background_color, name::background},
        {&fp::border_top_width, name::border},
        {&fp::margin_top, name::margin},
        {&fp::language, name::xml_lang},
        {&fp::keep_with_next, name::page_break_after},
        {&fp::break_before, name::page_break_before},
        {&fp::keep_together, name::page_break_inside},
        {&fp::border_color, name::border},
        {&fp::border_clip, name::border},
        {&fp::background_position, name::background},
        {&fp::size, name::size},
        {&fp::page_width, name::size},
        {&fp::relative_position, name::position},
        {&fp::border_separation, name::border_spacing},
        {&fp::text_indent, ZuName()},
        {&fp::script, ZuName()},
        {&fp::orphans, ZuName()},
    };
    for (const auto& [property, shorthand] : cases)
        EXPECT_EQ(text(property->getShorthandName()), text(shorthand)) << text(property->getLocalName());
    // Looked up with CSS preferred, unlike the fp constants in the table above.
    FPName listStyle(name::list_style_type, true);
    EXPECT_EQ(listStyle.getShorthandName(), name::list_style);
}

TEST(PropertyTableResolution, CompoundAndVendorNamesComeApart)
{
    // The parts are joined with a dot. Without a second part the main name is returned as it is,
    // with no dot at its end.
    EXPECT_EQ(FPName::makeCompoundName(name::space_before, name::optimum), n(u"space-before.optimum"));
    EXPECT_EQ(FPName::makeCompoundName(name::space_before, ZuName()), name::space_before);
    EXPECT_EQ(FPName::getMainPartFromCompoundName(n(u"space-before.optimum")), name::space_before);
    EXPECT_EQ(FPName::getSubPartFromCompoundName(n(u"space-before.optimum")), name::optimum);
    // A leading dot leaves nothing for a main part, so the text counts as one simple name and has
    // no second part.
    EXPECT_EQ(FPName::getMainPartFromCompoundName(n(u".optimum")), n(u".optimum"));
    EXPECT_EQ(FPName::getSubPartFromCompoundName(n(u".optimum")), ZuName());
    // The vendor prefix may be set off by hyphens or underscores; a name without one comes back
    // whole.
    EXPECT_EQ(FPName::getLocalPartFromCssName(n(u"-moz-border-radius")), name::border_radius);
    EXPECT_EQ(FPName::getLocalPartFromCssName(n(u"_fo_keep-together")), name::keep_together);
    EXPECT_EQ(FPName::getLocalPartFromCssName(name::font_size), name::font_size);
    // The engine's own prefix is answered with its constant, while a foreign one is returned as
    // written, with both hyphens.
    EXPECT_EQ(FPName::getPrefixFromCssName(n(u"-zu-keep-together")), FPPrefix::EXTENSION_CSS);
    EXPECT_EQ(FPName::getPrefixFromCssName(n(u"-webkit-box-shadow")), n(u"-webkit-"));
    EXPECT_EQ(FPName::getPrefixFromCssName(name::font_size), ZuName());
    // One leading hyphen is not enough: without a second hyphen to close it there is no prefix.
    EXPECT_EQ(FPName::getPrefixFromCssName(n(u"-nothing")), ZuName());
}

TEST(PropertyTableResolution, CssNamesOfTheVocabularies)
{
    // The XSL-FO prefix is written in CSS as the engine's vendor prefix, whereas the CSS prefix
    // and the empty one add nothing.
    EXPECT_EQ(FPName::makeCssName(FPPrefix::FO, name::keep_together), n(u"-zu-keep-together"));
    EXPECT_EQ(FPName::makeCssName(ZuName(), name::keep_together), name::keep_together);
    EXPECT_EQ(FPName::makeCssName(FPPrefix::CSS, name::font_size), name::font_size);
    EXPECT_EQ(FPName::makeCssName(n(u"-moz-"), name::border_radius), n(u"-moz-border-radius"));
    // Either of the engine's two prefixes is taken off. A foreign prefix belongs to the name and
    // stays, as -moz-box shows.
    EXPECT_EQ(FPName::makeCssBaseName(n(u"-zu-meta")), name::meta);
    EXPECT_EQ(FPName::makeCssBaseName(n(u"-kzn-meta")), name::meta);
    EXPECT_EQ(FPName::makeCssBaseName(name::block), name::block);
    EXPECT_EQ(FPName::makeCssBaseName(n(u"-moz-box")), n(u"-moz-box"));
    EXPECT_EQ(FPName::makeCssBaseName(ZuName()), ZuName());

    UnicodeString hyphens(u"-epub-hyphens");
    // Edits the string in place and returns true only when something was removed. The epub prefix
    // counts here as well, leaving "hyphens".
    EXPECT_TRUE(FPName::removeZuprefix(hyphens));
    EXPECT_EQ(hyphens, UnicodeString(u"hyphens"));
    // With no prefix left the call returns false and must not touch the text.
    EXPECT_FALSE(FPName::removeZuprefix(hyphens));
    EXPECT_EQ(hyphens, UnicodeString(u"hyphens"));

    // Foreign vendor names are recognised with a hyphen, with an underscore, or with no mark in
    // front, as in mso- and prince-.
    for (const char16_t* ignorable :
         {u"-moz-border-radius", u"_ms-filter", u"mso-line-height-rule", u"prince-anything"})
        EXPECT_TRUE(FPName::isIgnorableName(ignorable)) << text(n(ignorable));
    // Names that must not be dropped silently: the engine's own prefix, a custom property with two
    // hyphens, an underscore without a vendor, and a plain property.
    for (const char16_t* reported : {u"-zu-anything", u"--custom", u"_filter", u"color"})
        EXPECT_FALSE(FPName::isIgnorableName(reported)) << text(n(reported));
}

TEST(PropertyTableResolution, CssKeywordsAreNormalised)
{
    // The keyword is passed by reference and rewritten on success, so the variable is checked
    // after each call and then set anew.
    ZuName keyword = n(u"BOLD");
    EXPECT_TRUE(fp::font_weight.normalizeCssEnumValue(keyword));
    EXPECT_EQ(keyword, name::bold);
    // Two changes happen at once here: the engine's prefix is removed and the letters become lower
    // case, giving paginate.
    keyword = n(u"-ZU-Paginate");
    EXPECT_TRUE(fp::background_repeat.normalizeCssEnumValue(keyword));
    EXPECT_EQ(keyword, name::paginate);
    keyword = n(u"Heavy");
    // A keyword the property does not know is refused and keeps its original capitals.
    EXPECT_FALSE(fp::font_weight.normalizeCssEnumValue(keyword));
    EXPECT_EQ(keyword, n(u"Heavy"));
}

TEST(PropertyTableResolution, ComponentsOfCompounds)
{
    // A space has a precedence and a conditionality besides its range, but no length component,
    // which belongs to compounds such as padding-before.
    EXPECT_TRUE(fp::space_before.takesComponent(name::precedence));
    EXPECT_TRUE(fp::space_before.takesComponent(name::conditionality));
    EXPECT_FALSE(fp::space_before.takesComponent(name::length));
    // The dimension has a range like the space above, but takes no precedence.
    EXPECT_TRUE(fp::block_progression_dimension.takesComponent(name::maximum));
    EXPECT_FALSE(fp::block_progression_dimension.takesComponent(name::precedence));
    EXPECT_TRUE(fp::padding_before.takesComponent(name::length));
    // The components here are directions, one value for each axis, and not parts of a range.
    EXPECT_TRUE(fp::border_separation.takesComponent(name::inline_progression_direction));
    EXPECT_TRUE(fp::keep_together.takesComponent(name::within_page));
    // A property that is not a compound takes no range component.
    EXPECT_FALSE(fp::font_size.takesComponent(name::minimum));
}

} // namespace
} // namespace GyrEngine
