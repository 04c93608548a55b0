#include <gtest/gtest.h>

#include <QAction>
#include <QSettings>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/history_service.h"
#include "app/history_window.h"
#include "scripted_services.h"
#include "stat_fixture.h"

namespace {

// The History Database dialog answered with locations that must not become the history.
class HistoryDatabaseDialogTest : public ::testing::Test {
protected:
    HistoryDatabaseDialogTest() {
        QSettings().clear();
        history.SetLocation(location);
        EXPECT_TRUE(history.Open().Ok());
    }

    void Choose(HistoryWindow& window, const std::string& answer) {
        ui.texts = {answer};
        window.findChild<QAction*>(QStringLiteral("actHistoryDatabase"))->trigger();
    }

    ornexa::test::TempDir dir;
    std::string location = (dir.Path() / "history.db").string();
    ScriptedServices ui;
    HistoryService history;
};

TEST_F(HistoryDatabaseDialogTest, AHistoryThatKeepsNothingIsRefusedAndTheHistoryStays) {
    HistoryWindow window(history, ui, {});
    const std::vector<std::pair<std::string, QString>> cases{
        {"", QStringLiteral("is empty")},
        {" ", QStringLiteral("is empty")},
        {":memory:", QStringLiteral("in memory")},
        {"file:u.db?mode=memory", QStringLiteral("in memory")},
        {"file:?cache=shared", QStringLiteral("names no file")},
    };
    for (const auto& [answer, reason] : cases) {
        Choose(window, answer);
        EXPECT_FALSE(window.OpeningDatabase()) << answer; // refused before anything is opened
        EXPECT_EQ(history.Location(), location);
        EXPECT_TRUE(window.StatusText().contains(reason)) << window.StatusText().toStdString();
        EXPECT_TRUE(window.StatusText().contains(QStringLiteral("the history stays at"))) << answer;
        EXPECT_TRUE(window.StatusText().contains(QString::fromStdString(location))) << answer;
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("history/location")).toString().toStdString(), location);
}

TEST_F(HistoryDatabaseDialogTest, AServerThatCannotBeReachedShowsNoPasswordAndMakesNoFile) {
    HistoryWindow window(history, ui, {});
    for (const std::string answer :
         {"postgresql://me:s3cret@127.0.0.1:1/h", "postgres://me@127.0.0.1:1/h?password=s3cret",
          "host=127.0.0.1 port=1 user=me password=s3cret dbname=h"}) {
        Choose(window, answer);
        ASSERT_TRUE(window.OpeningDatabase()) << answer;
        EXPECT_TRUE(window.StatusText().contains(QStringLiteral("***"))) << window.StatusText().toStdString();
        EXPECT_FALSE(window.StatusText().contains(QStringLiteral("s3cret")));
        QTRY_VERIFY(!window.OpeningDatabase());
        EXPECT_EQ(history.Location(), location);
        EXPECT_TRUE(window.StatusText().contains(QStringLiteral("Cannot connect to the history server")))
            << window.StatusText().toStdString();
        EXPECT_FALSE(window.StatusText().contains(QStringLiteral("s3cret"))) << window.StatusText().toStdString();
        EXPECT_FALSE(std::filesystem::exists(answer));
    }
}

TEST_F(HistoryDatabaseDialogTest, APasswordTypedIntoTheLocationServesThisRunAndIsNeverSaved) {
    for (const auto& [typed, saved] : std::vector<std::pair<std::string, std::string>>{
             {"postgresql://me:s3cret@db1/h", "postgresql://me@db1/h"},
             {"postgres://me@db1/h?password=s3cret&sslmode=require", "postgres://me@db1/h?sslmode=require"},
             {"host=db1 user=me password=s3cret dbname=h", "host=db1 user=me dbname=h"},
         }) {
        history.SetLocation(typed);
        EXPECT_EQ(history.Location(), typed) << "this run connects with what was typed";
        EXPECT_EQ(QSettings().value(QStringLiteral("history/location")).toString().toStdString(), saved);
        EXPECT_EQ(HistoryService().Location(), saved) << "the next run reads no password";
    }
    history.SetLocation(location);
    EXPECT_EQ(QSettings().value(QStringLiteral("history/location")).toString().toStdString(), location);
}

} // namespace
