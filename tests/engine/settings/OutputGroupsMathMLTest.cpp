// The MathML option group: parameters read into a cleared library object, variant fonts, operator dictionaries.
#include "TestFolder.h"
#include "Utf8.h"
#include "common/ZuError.h"
#include "common/ZuFileGate.h"
#include "engine/Errors.h"
#include "settings/MathMLSettings.h"
#include "settings/QmSettings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace GyrEngine;
using ZuCommonNS::ZuPtr;
namespace fs = std::filesystem;

namespace {

// Reads the element into a container the caller holds, changing only the options it names; relative references
// resolve against base.
void loadInto(QmSettings& settings, const std::string& element, const UnicodeString& base = u"file:///opt/options/")
{
    // Wrapping in a root element also lets a test pass several mathml-settings elements in one
    // load.
    std::istringstream in("<formatter-config>" + element + "</formatter-config>");
    // False asks for no reset, so clearing of earlier parameters comes from the element. The base
    // decides where a relative src is looked up.
    settings.loadSettings(in, false, base);
}

// A new container with the element read into it.
ZuPtr<QmSettings> load(const std::string& element, const UnicodeString& base = u"file:///opt/options/")
{
    ZuPtr<QmSettings> settings = ZuCommonNS::makeZu<QmSettings>();
    loadInto(*settings, element, base);
    return settings;
}

// Cuts from the MathML start tag to that of the SVG group, which has to follow it in the saved
// text. A missing MathML element makes substr throw.
std::string savedMathML(const QmSettings& settings)
{
    std::ostringstream out;
    settings.saveSettings(out);
    std::string text = out.str();
    auto start = text.find("<mathml-settings");
    return text.substr(start, text.find("<svg-settings") - start);
}

// Looks the name up to get its index in the parameter array. The lookup result is dereferenced
// unchecked, so the name must be one the library knows. An unset parameter comes back as an empty
// string.
std::string parameter(const QmSettings& settings, std::u16string_view name)
{
    const auto& library = settings.getGroup<MathMLSettings>()->members();
    return utf8(
        library.parameters[static_cast<std::size_t>(*ZuMathMLNS::ZuMathMLSettings::findParameter(name))].toString());
}

TEST(MathMLGroup, ParametersReplaceWhatAnEarlierElementSet)
{
    // A newly constructed group has no parameter values; the defaults arrive with init.
    MathMLSettings fresh;
    EXPECT_TRUE(fresh.members().parameters[0].isNull());
    fresh.init();
    EXPECT_EQ(utf8(fresh.members().parameters[0].toString()), "0.71");

    // underLineOffset ends up in fracLineUnderGap, so 1pt is found there. overLineOffset likewise
    // stands for fracLineOverGap, but the element also gives that one directly, and 0.3em wins
    // over 0.2em. Scriptsizemultiplier is ignored because of its capital letter: parameter names
    // are case-sensitive.
    auto settings = load(R"(<mathml-settings scriptminsize="6pt" overLineOffset="0.2em" fracLineOverGap="0.3em"
                                             underLineOffset="1pt" miColor="blue" Scriptsizemultiplier="2"
                                             mathDisplay="block"/>)");
    EXPECT_EQ(parameter(*settings, u"scriptminsize"), "6pt");
    EXPECT_EQ(parameter(*settings, u"fracLineOverGap"), "0.3em");
    EXPECT_EQ(parameter(*settings, u"fracLineUnderGap"), "1pt");
    // Empty rather than a default: reading an element clears the library object first, and the
    // misspelt name put nothing back.
    EXPECT_EQ(parameter(*settings, u"scriptsizemultiplier"), "");
    EXPECT_EQ(savedMathML(*settings),
              R"(<mathml-settings scriptminsize="6pt" fracLineOverGap="0.3em" fracLineUnderGap="1pt" )"
              R"(miColor="blue" mathDisplay="block"/>)"
              "\n");

    // Two elements in one load behave like two loads. The second clears thinLine before it sets
    // thickLine.
    loadInto(*settings, R"(<mathml-settings thinLine="1px"/><mathml-settings thickLine="2px"/>)");
    EXPECT_EQ(savedMathML(*settings), "<mathml-settings thickLine=\"2px\"/>\n");
    // An empty element clears everything and is saved without attributes, so defaults do not come
    // back.
    loadInto(*settings, "<mathml-settings/>");
    EXPECT_EQ(savedMathML(*settings), "<mathml-settings/>\n");
}

TEST(MathMLGroup, VariantFonts)
{
    // The second bold element replaces the first together with its entries, so "Old" is lost.
    // Unknown variants are dropped, and so is "prefix". An element without mathvariant sets the
    // default font. Inside a variant, an entry without a family, an unknown child and an entry
    // with an unreadable range are skipped.
    auto settings = load(R"(<mathml-settings>
        <variant-font mathvariant="bold" fontfamily="Old"><font-entry fontfamily="Old" script="Grek"/></variant-font>
        <variant-font mathvariant="bold" fontfamily="Serif Bold" center-shift="0">
          <font-entry fontfamily="Greek Bold" script="Grek" unicode-range="U+0391-03A9" scale="1.1" largeop="true"/>
          <font-entry script="Latn"/><other fontfamily="X"/>
          <font-entry fontfamily="Bad" unicode-range="nonsense"/>
        </variant-font>
        <variant-font mathvariant="bogus" fontfamily="Lost"/>
        <variant-font mathvariant="prefix" fontfamily="Lost too"/>
        <variant-font fontfamily="Default Family"/>
        <variant-font mathvariant="italic"><font-entry fontfamily="Italic" unicode-range="U+41-5A"/></variant-font>
        </mathml-settings>)");
    // The Greek entry had both a script and a range, and is saved as two entries that repeat its
    // family, scale and largeop. Ranges lose their leading zeros, so U+0391-03A9 becomes
    // U+391-3A9. The default font comes first although it was given after bold, and a center-shift
    // of 0 counts as set.
    EXPECT_EQ(savedMathML(*settings),
              "<mathml-settings>\n"
              "<variant-font fontfamily=\"Default Family\"/>\n"
              "<variant-font mathvariant=\"bold\" fontfamily=\"Serif Bold\" center-shift=\"0\">\n"
              "<font-entry script=\"Grek\" fontfamily=\"Greek Bold\" scale=\"1.1\" largeop=\"true\"/>"
              "<font-entry unicode-range=\"U+391-3A9\" fontfamily=\"Greek Bold\" scale=\"1.1\" largeop=\"true\"/>"
              "</variant-font>\n"
              "<variant-font mathvariant=\"italic\">\n"
              "<font-entry unicode-range=\"U+41-5A\" fontfamily=\"Italic\"/></variant-font></mathml-settings>\n");
}

class DictionaryFiles : public TestFolder
{
protected:
    void write(const std::string& name, const std::string& xml) { writeFile(name, xml); }
    // The base names a file in the folder, as the last path segment is replaced when a reference
    // is resolved: ops.xml becomes m_folder/ops.xml. No options.xml has to exist.
    UnicodeString base() const { return UnicodeString::fromUTF8("file://" + m_folder.string() + "/options.xml"); }
};

TEST_F(DictionaryFiles, InlineEntriesAndFiles)
{
    write("ops.xml", R"(<operator-dictionary><entry operator="+" form="infix" lspace="4pt"/></operator-dictionary>)");
    write("none.xml", "<operator-dictionary/>");
    // The first dictionary yields one record, since the entry without an operator is dropped;
    // x:stretchy is accepted despite its prefix. A blank src counts as none, so the inline "|"
    // entry is read. A real src is trimmed and takes precedence, which is why "ignored" never
    // appears.
    auto settings = load(R"(<mathml-settings>
        <operator-dictionary><entry operator=" ∑ " form="prefix" largeop="true" x:stretchy="false" xmlns:x="urn:x"
                                    lspace="  "/><entry priority=""/></operator-dictionary>
        <operator-dictionary src=" "><entry operator="|" fence="true" form="unknown"/></operator-dictionary>
        <operator-dictionary src=" ops.xml "><entry operator="ignored"/></operator-dictionary>
        <operator-dictionary src="none.xml"/>
        </mathml-settings>)",
                         base());
    const auto& records = settings->getGroup<MathMLSettings>()->members().operatorDictionaries;
    // The four records are ∑, "|", the "+" from ops.xml and one that merely keeps the name of the
    // empty none.xml. ASSERT stops the test here because the lines below index the list.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(utf8(records[0].op), "∑");
    // An attribute holding nothing but spaces counts as not given.
    EXPECT_TRUE(records[0].lspace.isNull());
    EXPECT_EQ(utf8(records[2].source), "ops.xml");
    // An entry read from a file carries both its own values and the name of its source.
    EXPECT_EQ(utf8(records[2].lspace.toString()), "4pt");
    EXPECT_EQ(utf8(records[3].source), "none.xml");
    // Records without a source are gathered into a single inline dictionary. Those from files are
    // written back as a src reference, not as entries, so the file stays the place where they are
    // kept. The unknown form value is not saved.
    EXPECT_EQ(savedMathML(*settings), "<mathml-settings>\n<operator-dictionary>\n"
                                      "<entry operator=\"∑\" form=\"prefix\" stretchy=\"false\" largeop=\"true\"/>\n"
                                      "<entry operator=\"|\" fence=\"true\"/></operator-dictionary>\n"
                                      "<operator-dictionary src=\"ops.xml\"/>\n<operator-dictionary src=\"none.xml\"/>"
                                      "</mathml-settings>\n");
}

TEST_F(DictionaryFiles, AFileOfAnotherKindIsRefused)
{
    // Well-formed XML, so the refusal rests on the root element and not on a parse error.
    write("wrong.xml", "<dictionary/>");
    // A try block is used instead of EXPECT_THROW because the code and the message of the error
    // are checked as well.
    try {
        load(R"(<mathml-settings thinLine="1px"><operator-dictionary src="wrong.xml"/></mathml-settings>)", base());
        FAIL() << "no error";
    } catch (const ZuCommonNS::ZuError& error) {
        EXPECT_EQ(error.getCode(), toCode(QmEngineErrorCode::InvalidOperatorDictionary));
        // The message holds the resolved path, not the src as it was written.
        EXPECT_NE(utf8(error.getMessage()).find(m_folder.string() + "/wrong.xml"), std::string::npos);
    }
}

TEST_F(DictionaryFiles, ADocumentReadsOnlyTheDictionariesItsLimitAllows)
{
    fs::create_directories(m_folder / "doc");
    write("doc/ops.xml", R"(<operator-dictionary><entry operator="+"/></operator-dictionary>)");
    write("secret.xml", R"(<operator-dictionary><entry operator="-"/></operator-dictionary>)");
    // doc.fo need not exist; its folder becomes the limit. secret.xml lies one level above and is
    // therefore outside.
    ZuCommonNS::ZuUri document(UnicodeString::fromUTF8((m_folder / "doc/doc.fo").string()));
    ZuCommonNS::ZuFileGate::Scope scope(
        ZuCommonNS::ZuFileAccess(ZuCommonNS::ZuFileAccessMode::DescendantOrSelf, document));
    UnicodeString documentBase = UnicodeString::fromUTF8("file://" + (m_folder / "doc/doc.fo").string());
    auto settings = load(R"(<mathml-settings><operator-dictionary src="ops.xml"/></mathml-settings>)", documentBase);
    EXPECT_EQ(settings->getGroup<MathMLSettings>()->members().operatorDictionaries.size(), 1u);
    // From the doc folder the reference resolves to m_folder/secret.xml. A dictionary beyond the
    // limit raises an error and is not quietly skipped, unlike an ACI file, where loadAci returns
    // false.
    EXPECT_THROW(loadInto(*settings, R"(<mathml-settings><operator-dictionary src="../secret.xml"/></mathml-settings>)",
                          documentBase),
                 ZuCommonNS::ZuError);
    // The failed load may leave the list in some partial state, so the check is limited to the
    // forbidden entry being absent. It also holds for an empty list.
    for (const auto& record : settings->getGroup<MathMLSettings>()->members().operatorDictionaries)
        EXPECT_NE(utf8(record.op), "-");
}

TEST(MathMLGroup, AChildLoadsIntoItsOwnCopy)
{
    auto root = load(R"(<mathml-settings thinLine="1px"><variant-font fontfamily="A"/></mathml-settings>)");
    // The child is built from the root's pointer. Declared second, it is destroyed first, so the
    // root outlives it.
    ZuPtr<QmSettings> child(new QmSettings(root.get()));
    loadInto(*child, R"(<mathml-settings thickLine="3px"/>)");
    // Loading into the child clears and fills the child's own copy: the root keeps thinLine and
    // does not see thickLine.
    EXPECT_EQ(parameter(*root, u"thinLine"), "1px");
    EXPECT_EQ(parameter(*root, u"thickLine"), "");
    EXPECT_EQ(parameter(*child, u"thickLine"), "3px");
    // The clearing in the child did not reach the root's fonts either.
    EXPECT_EQ(utf8(root->getGroup<MathMLSettings>()->members().fontSettings[0].getFamily()), "A");
}

} // namespace
