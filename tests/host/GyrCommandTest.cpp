// The gyr command as a user runs it: exit statuses, the output file and the form of its messages.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome
{
    int status = -1;    // the exit status; -1 when the command died of a signal or timed out
    std::string errors; // what it wrote to standard error
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for each test, removed afterwards.
struct GyrCommand : ::testing::Test
{
    fs::path folder;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "gyr-host-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& text)
    {
        fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs gyr with `arguments`, giving it a minute before it counts as hung.
    Outcome run(const std::vector<std::string>& arguments)
    {
        fs::path errorsFile = folder / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> words{GYR_COMMAND};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, GYR_COMMAND, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        Outcome outcome;
        if (spawned != 0)
            return outcome;
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "gyr hung";
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.errors = readFile(errorsFile);
        return outcome;
    }
};

const char* const documentStart = R"(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format">
<fo:layout-master-set>
<fo:simple-page-master master-name="page" page-width="300pt" page-height="200pt" margin="20pt">
<fo:region-body/>
</fo:simple-page-master>
</fo:layout-master-set>
<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">
)";
const char* const documentEnd = "</fo:flow></fo:page-sequence></fo:root>\n";

std::string document(const std::string& flow)
{
    return documentStart + flow + documentEnd;
}

TEST_F(GyrCommand, UsageErrorsWriteNothingAndAnswerTwo)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"--no-such-option", "a.fo"}, {"a.fo", "--type", "PDF"}, {"a.fo", "-o"}}) {
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(outcome.errors.empty()) << ::testing::PrintToString(arguments);
    }
}

TEST_F(GyrCommand, AnInputThatCannotBeFormattedLeavesTheOutputUntouched)
{
    fs::path output = write("out.pdf", "the previous output");
    struct Case
    {
        const char* what;
        std::string input;
    };
    const Case cases[] = {
        {"missing input", (folder / "missing.fo").string()},
        {"malformed input", write("broken.fo", document("<fo:block>never closed")).string()},
    };
    for (const Case& c : cases) {
        Outcome outcome = run({c.input, "-o", output.string()});
        EXPECT_EQ(outcome.status, 2) << c.what;
        EXPECT_NE(outcome.errors.find(c.input), std::string::npos) << c.what << " names the input: " << outcome.errors;
        EXPECT_EQ(readFile(output), "the previous output") << c.what;
    }
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left.size(), 3u) << "no temporary file stays beside the output: " << ::testing::PrintToString(left);
}

TEST_F(GyrCommand, AMessageNamesFileLineAndColumnThenLevelCodeAndText)
{
    fs::path input = write("warn.fo", document("<fo:block\n   no-such-property=\"1\">Text</fo:block>\n"));
    Outcome outcome = run({input.string()});
    std::regex line("(^|\n)" + std::regex_replace(input.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                    R"(:10:\d+: warning 10754: Unknown property: 'no-such-property'\.\n)");
    EXPECT_TRUE(std::regex_search(outcome.errors, line)) << outcome.errors;
}

TEST_F(GyrCommand, ADocumentWithWarningsBecomesAPdfOfItsPagesAndAnswersZero)
{
    fs::path input = write("page.fo", document("<fo:block no-such-property=\"1\">Hello</fo:block>"));
    fs::path output = folder / "page.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    std::string pdf = readFile(output);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    std::regex page(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 300 200 ]"), std::string::npos) << "the page has the master's size";
}

} // namespace
