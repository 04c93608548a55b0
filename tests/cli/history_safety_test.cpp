#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/history_commands.h"
#include "run_report.h"
#include "sample_report.h"
#include "stat_fixture.h"
#include "stat_writer.h"

namespace ornexa {
namespace {

using test::RunReport;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Runs ornexa-report in `folder`, so that a file it would make there is seen.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    InFolder(InFolder&&) = delete;
    InFolder& operator=(InFolder&&) = delete;
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().filename());
    }
    return files;
}

TEST(OrnexaReportHistorySafety, AHistoryThatKeepsNothingIsRefusedWithTheReason) {
    const test::TempDir dir;
    const auto sta = dir.Write("a.sta", samplegen::StatisticsText(samplegen::BuildSampleReport(samplegen::SampleSeed)));
    const InFolder here(dir.Path());
    const std::vector<std::pair<std::string, std::string>> cases{
        {"''", "is empty"},
        {"':memory:'", "in memory"},
        {"'file:u.db?mode=memory'", "in memory"},
        {"'file:?cache=shared'", "names no file"},
    };
    for (const auto& [location, reason] : cases) {
        for (const std::string& command :
             std::vector<std::string>{" --import " + sta.string(), " --list", " --compare 1 2"}) {
            const std::string arguments = "--history " + location;
            const auto run = RunReport(arguments + command, true);
            EXPECT_EQ(run.exitCode, 2) << location << command << ": " << run.out;
            EXPECT_NE(run.out.find(reason), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("imported"), std::string::npos) << run.out;
        }
    }
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::filesystem::path>{"a.sta"});
}

TEST(OrnexaReportHistorySafety, APasswordOnTheCommandLineIsWarnedOfOnceAndNeverShown) {
    const test::TempDir dir;
    const auto sta = dir.Write("a.sta", samplegen::StatisticsText(samplegen::BuildSampleReport(samplegen::SampleSeed)));
    const InFolder here(dir.Path());
    for (const std::string location :
         {"'postgresql://me:s3cret@127.0.0.1:1/h'", "'postgresql://me@127.0.0.1:1/h?password=s3cret&connect_timeout=2'",
          "'host=127.0.0.1 port=1 user=me password=s3cret dbname=h'",
          "\"host=127.0.0.1 port=1 password='s3cret x' dbname=h\""}) {
        const auto run = RunReport("--history " + location + " --import " + sta.string(), true);
        EXPECT_EQ(run.exitCode, 1) << location << ": " << run.out;
        EXPECT_NE(run.out.find("cannot open the history"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("s3cret"), std::string::npos) << run.out;
        EXPECT_EQ(Count(run.out, "warning: the password written in --history"), 1U) << run.out;
    }
    // A keyword string is a server: no file named after it, none holding its password.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::filesystem::path>{"a.sta"});

    const auto noPassword = RunReport("--history 'host=127.0.0.1 port=1 dbname=h' --list", true);
    EXPECT_EQ(noPassword.exitCode, 1);
    EXPECT_EQ(noPassword.out.find("warning"), std::string::npos) << noPassword.out;
}

TEST(OrnexaReportHistorySafety, ThePasswordFileMustBeTheOwnersAlone) {
    const test::TempDir dir;
    using std::filesystem::perms;
    struct Case {
        std::string content;
        perms mode;
        std::string password; // empty when refused
        std::string reason;
    };
    const std::vector<Case> cases{
        {"s3cret\n", perms::owner_read | perms::owner_write, "s3cret", ""},
        {"s3cret", perms::owner_read, "s3cret", ""},
        {"s 3\tx\r\n", perms::owner_read | perms::owner_write, "s 3\tx", ""},
        {"two\n\n", perms::owner_read, "two\n", ""},
        {"s3cret\n", perms::owner_read | perms::owner_write | perms::group_read, "", "chmod 600"},
        {"s3cret\n", perms::owner_read | perms::others_read, "", "chmod 600"},
        {"s3cret\n", perms::owner_read | perms::group_write, "", "chmod 600"},
        {"\n", perms::owner_read, "", "is empty"},
    };
    int number = 0;
    for (const Case& c : cases) {
        const auto file = dir.Write("pw" + std::to_string(++number), c.content);
        std::filesystem::permissions(file, c.mode);
        const auto read = cli::ReadPasswordFile(file);
        EXPECT_EQ(read.value.value_or(""), c.password) << number;
        EXPECT_NE(read.FaultText().find(c.reason), std::string::npos) << number << ": " << read.FaultText();
        if (!c.password.empty()) {
            EXPECT_TRUE(read.FaultText().empty()) << read.FaultText();
        }
    }
    EXPECT_NE(cli::ReadPasswordFile(dir.Path() / "missing").FaultText().find("not there"), std::string::npos);
    EXPECT_NE(cli::ReadPasswordFile(dir.Path()).FaultText().find("not a regular file"), std::string::npos);

    const auto open = dir.Write("open", "s3cret\n");
    std::filesystem::permissions(open, perms::owner_read | perms::owner_write | perms::others_read);
    const auto refused =
        RunReport("--history 'host=127.0.0.1 port=1 dbname=h' --list --history-password-file " + open.string(), true);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.out.find("chmod 600"), std::string::npos) << refused.out;

    const auto kept = dir.Write("kept", "s3cret\n");
    std::filesystem::permissions(kept, perms::owner_read | perms::owner_write);
    const auto sqlite =
        RunReport("--history " + (dir.Path() / "h.db").string() + " --list --history-password-file " + kept.string());
    EXPECT_EQ(sqlite.exitCode, 2);
    EXPECT_EQ(RunReport("--list --history-password-file " + kept.string()).exitCode, 2);
    EXPECT_EQ(RunReport("--history 'host=127.0.0.1 port=1 dbname=h' --list --history-password-file ''").exitCode, 2);
    const auto server =
        RunReport("--history 'host=127.0.0.1 port=1 dbname=h' --list --history-password-file " + kept.string(), true);
    EXPECT_EQ(server.exitCode, 1) << server.out;
    EXPECT_EQ(server.out.find("warning"), std::string::npos) << server.out;
}

} // namespace
} // namespace ornexa
