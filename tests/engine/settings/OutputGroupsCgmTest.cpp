// The CGM option group: library options replaced by each element, line styles, ACI files and their order.
#include "TestFolder.h"
#include "Utf8.h"
#include "common/ZuFileGate.h"
#include "settings/CgmSettings.h"
#include "settings/QmSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace GyrEngine;
using ZuCommonNS::ZuPtr;
namespace fs = std::filesystem;

namespace {

// Reads the element into a container the caller holds, changing only the options it names.
void loadInto(QmSettings& settings, const std::string& element)
{
    // The fragment is wrapped in a root element so the parser gets a complete document. An empty
    // string is then still well-formed input.
    std::istringstream in("<formatter-config>" + element + "</formatter-config>");
    // The second argument is the reset flag. Passing false asks for no reset of the container, so
    // what disappears between two loads in these tests is the work of the element itself.
    settings.loadSettings(in, false, u"file:///opt/options/");
}

// A new container with the element read into it.
ZuPtr<QmSettings> load(const std::string& element)
{
    ZuPtr<QmSettings> settings = ZuCommonNS::makeZu<QmSettings>();
    loadInto(*settings, element);
    return settings;
}

// Cuts the CGM part out of the saved text, from its own start tag up to the start tag of the text
// group. It relies on that group being written next. Without a CGM element find gives npos and
// substr throws.
std::string savedCgm(const QmSettings& settings)
{
    std::ostringstream out;
    settings.saveSettings(out);
    std::string text = out.str();
    auto start = text.find("<cgm-settings");
    return text.substr(start, text.find("<text-settings") - start);
}

// Hands out a mutable reference from a const container so that tests can call setters and init
// through it. The pointer is dereferenced unchecked, so the group has to exist.
CgmSettings& cgm(const QmSettings& settings)
{
    return *settings.getGroup<CgmSettings>();
}

// A folder of ACI files that lives as long as the test.
class AciFiles : public TestFolder
{
protected:
    void SetUp() override
    {
        // The base runs first because both subfolders are made below the m_folder it provides.
        // They are siblings, so a limit set to one excludes the other.
        TestFolder::SetUp();
        fs::create_directories(m_folder / "inside");
        fs::create_directories(m_folder / "outside");
    }
    // The environment belongs to the whole process, and gtest runs TearDown after a failed test
    // too. A variable left set would point later tests at this test's file.
    void TearDown() override
    {
        ::unsetenv("WebCGM_ACI_File");
        TestFolder::TearDown();
    }
    // Returns the path as a string, ready to go into an attribute or the environment variable.
    std::string write(const std::string& relative, const std::string& items)
    {
        return writeFile(relative, "<aci>" + items + "</aci>").string();
    }
    // An empty result means either that no items are held or that the named item is not among
    // them.
    std::string itemOf(const QmSettings& settings, const char16_t* name)
    {
        const auto* items = cgm(settings).members().getApplicationConfigurableItems();
        return items ? utf8(items->getItem(name).toString()) : std::string();
    }
};

TEST(CgmGroup, EachElementReplacesTheLibraryOptions)
{
    // With no element read, saving still writes library defaults such as the mitre limit, while
    // options without a value, such as aci, are left out.
    auto settings = load("");
    std::string fresh = savedCgm(*settings);
    EXPECT_NE(fresh.find(R"(output-text="false")"), std::string::npos);
    EXPECT_NE(fresh.find(R"(default-mitre-limit="32767")"), std::string::npos);
    EXPECT_EQ(fresh.find("aci="), std::string::npos);
    EXPECT_EQ(fresh.find("highlight-color"), std::string::npos);

    // Attributes are saved in the group's own order, not the order given here, and "yes" is kept
    // as written. The default mitre limit is gone because the element did not name it.
    loadInto(*settings, R"(<cgm-settings highlight-color="red" fallback-font="Arial" output-text="yes">
              <line-style index="1" pattern="4 2"/><line-style index="2" line-cap="round"/></cgm-settings>)");
    EXPECT_TRUE(cgm(*settings).isOutputText());
    EXPECT_EQ(savedCgm(*settings),
              "<cgm-settings output-text=\"yes\" highlight-color=\"red\" fallback-font=\"Arial\">\n"
              "<line-style index=\"1\" pattern=\"4 2\"/>\n<line-style index=\"2\" line-cap=\"round\"/>"
              "</cgm-settings>\n");

    // The colour, the font and both line styles vanish although the reset flag is false: a new
    // element starts from nothing.
    loadInto(*settings, R"(<cgm-settings output-text="false"/>)");
    EXPECT_FALSE(cgm(*settings).isOutputText());
    EXPECT_EQ(savedCgm(*settings), "<cgm-settings output-text=\"false\"/>\n");
    cgm(*settings).setOutputText(true);
    EXPECT_TRUE(cgm(*settings).isOutputText());
}

TEST_F(AciFiles, TheEnvironmentsFileComesFirstAndTheAttributesSecond)
{
    std::string fromEnvironment = write("inside/env.aci", R"(<item name="background" value="white"/>)");
    std::string fromOptions = write("inside/doc.aci", R"(<item name="text-scale" value="1.5"/>)");
    // The container exists before the variable is set. The file is read when a cgm-settings
    // element is loaded, so the first check still finds nothing.
    auto settings = load("");
    ::setenv("WebCGM_ACI_File", fromEnvironment.c_str(), 1);
    EXPECT_EQ(itemOf(*settings, u"background"), ""); // no element loaded yet

    // An element without attributes is enough to bring in the environment's file.
    loadInto(*settings, "<cgm-settings/>");
    EXPECT_EQ(itemOf(*settings, u"background"), "white");

    // The variable is still set, so both files apply in this load, and the one named by the
    // attribute has the last word.
    loadInto(*settings, "<cgm-settings aci=\"" + fromOptions + "\"/>");
    EXPECT_EQ(itemOf(*settings, u"text-scale"), "1.5");
    EXPECT_EQ(itemOf(*settings, u"background"), ""); // the second file replaced the first's items
    EXPECT_NE(savedCgm(*settings).find("aci=\"" + fromOptions + "\""), std::string::npos);

    // A reset keeps the path.
    cgm(*settings).init();
    EXPECT_EQ(utf8(cgm(*settings).getAciPath()), fromOptions);

    // A missing file and a file with another root element both report false, whereas an empty path
    // counts as success because there is nothing to load.
    EXPECT_FALSE(cgm(*settings).loadAci(UnicodeString::fromUTF8((m_folder / "missing.aci").string())));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before loadAci opens it.
    std::ofstream(m_folder / "inside/bad.aci") << "<other/>";
    EXPECT_FALSE(cgm(*settings).loadAci(UnicodeString::fromUTF8((m_folder / "inside/bad.aci").string())));
    EXPECT_TRUE(cgm(*settings).loadAci(UnicodeString()));
}

TEST_F(AciFiles, ADocumentReadsOnlyTheFilesItsLimitAllows)
{
    // Both files define the same item with different values, so the value found at the end tells
    // which file was read.
    std::string inside = write("inside/ok.aci", R"(<item name="a" value="1"/>)");
    std::string outside = write("outside/secret.aci", R"(<item name="a" value="2"/>)");
    // doc.fo is never created. Its location alone sets the limit, which is the inside folder and
    // what lies below it.
    ZuCommonNS::ZuUri document(UnicodeString::fromUTF8((m_folder / "inside/doc.fo").string()));
    // The limit holds for the lifetime of this object, so it needs a name: an unnamed temporary
    // would end before the first loadAci.
    ZuCommonNS::ZuFileGate::Scope scope(
        ZuCommonNS::ZuFileAccess(ZuCommonNS::ZuFileAccessMode::DescendantOrSelf, document));
    CgmSettings group;
    EXPECT_FALSE(group.loadAci(UnicodeString::fromUTF8(outside)));
    EXPECT_TRUE(group.loadAci(UnicodeString::fromUTF8(inside)));
    EXPECT_EQ(utf8(group.members().getApplicationConfigurableItems()->getItem(u"a").toString()), "1");
}

} // namespace
