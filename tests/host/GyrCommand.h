// The gyr command as the host tests run it: a temporary folder per test, documents written into it, and the
// built command run on them with its exit status and standard error.
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace GyrHostTest {

namespace fs = std::filesystem;

struct Outcome
{
    int status = -1;    // the exit status; -1 when the command died of a signal or timed out
    std::string errors; // what it wrote to standard error
};

inline std::string readFile(const fs::path& path)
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
    std::vector<std::string> environment; // "NAME=value" settings the command runs with besides the tests' own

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

    // Where the command's standard error goes.
    enum class Errors
    {
        ToFile,       // kept, and answered in the outcome
        ToClosedPipe, // a pipe whose reader has gone, as when the output was piped into `head`
    };

    // Runs gyr with `arguments`, giving it a minute before it counts as hung.
    Outcome run(const std::vector<std::string>& arguments, Errors errors = Errors::ToFile)
    {
        fs::path errorsFile = folder / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int pipeEnds[2] = {-1, -1};
        if (errors == Errors::ToClosedPipe && ::pipe(pipeEnds) == 0) {
            ::close(pipeEnds[0]);
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        }
        std::vector<std::string> words{GYR_COMMAND};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** setting = environ; *setting; ++setting)
            envp.push_back(*setting);
        for (std::string& setting : environment)
            envp.push_back(setting.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, GYR_COMMAND, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipeEnds[1] >= 0)
            ::close(pipeEnds[1]);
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

inline const char* const documentStart = R"(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format">
<fo:layout-master-set>
<fo:simple-page-master master-name="page" page-width="300pt" page-height="200pt" margin="20pt">
<fo:region-body/>
</fo:simple-page-master>
</fo:layout-master-set>
<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">
)";
inline const char* const documentEnd = "</fo:flow></fo:page-sequence></fo:root>\n";

inline std::string document(const std::string& flow)
{
    return documentStart + flow + documentEnd;
}

} // namespace GyrHostTest
