// The network library is loaded on the first remote fetch: a library that cannot be loaded or fails to initialise
// makes every fetch fail with the reason it gave, and no transfer is begun.
#include "GyrCommand.h"

using namespace GyrHostTest;

TEST_F(GyrCommand, ANetworkLibraryThatCannotBeUsedIsReportedWithItsReasonOnEachFetch)
{
    fs::path unreadable = folder / "unreadable";
    fs::create_directory(unreadable);
    write("unreadable/libcurl.so.4", "not a library");
    struct Case
    {
        const char* what;
        std::string path; // the folder first on the library path
        std::string reason;
    } cases[] = {
        {"a file that is no library", unreadable.string(), (unreadable / "libcurl.so.4").string()},
        {"a library that fails to initialise", GYR_FAILING_CURL_DIR,
         "libcurl.so.4: initialisation refused by this library"},
    };
    fs::path input =
        write("remote.fo", document(R"x(<fo:block><fo:external-graphic src="url(http://127.0.0.1:1/a.png)"/>
<fo:external-graphic src="url(http://127.0.0.1:1/b.png)"/></fo:block>)x"));
    for (const Case& c : cases) {
        environment = {"LD_LIBRARY_PATH=" + c.path};
        Outcome outcome = run({input.string(), "-o", (folder / "remote.pdf").string()});
        const std::string& errors = outcome.errors;
        for (const char* image : {"a.png", "b.png"}) {
            std::size_t at = errors.find(std::string("Cannot read image: http://127.0.0.1:1/") + image);
            ASSERT_NE(at, std::string::npos) << c.what << ": " << errors;
            std::string line = errors.substr(at, errors.find('\n', at) - at);
            EXPECT_NE(line.find("Cannot load the network library libcurl.so.4"), std::string::npos)
                << c.what << ": " << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << c.what << ": " << line;
        }
        EXPECT_EQ(errors.find("Cannot start a network transfer"), std::string::npos) << c.what << ": " << errors;
    }
}
