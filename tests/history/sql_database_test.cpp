// Both backends behind SqlDatabase answer alike: values come back as they went in, ExecuteMany and
// transactions keep all or nothing, and a refusal is a SqlError in the database's words.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "history/postgres_database.h"
#include "history/sql_database.h"
#include "history_backends.h"
#include "report/latin1.h"

namespace ornexa {
namespace {

using test::TestBackend;

class SqlDatabaseTest : public testing::TestWithParam<TestBackend> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("ornexa-sql-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        db_ = OpenSqlDatabase(test::FreshLocation(GetParam(), folder_));
        db_->ExecuteScript("CREATE TABLE t (i BIGINT, d DOUBLE PRECISION, s TEXT);"
                           "CREATE TABLE u (k INTEGER PRIMARY KEY)");
    }
    void TearDown() override {
        db_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::int64_t Count(const std::string& table) {
        return std::get<std::int64_t>(db_->Query("SELECT count(*) FROM " + table).at(0).at(0));
    }

    std::filesystem::path folder_;
    std::unique_ptr<SqlDatabase> db_;
};

TEST_P(SqlDatabaseTest, ValuesComeBackAsTheyWentIn) {
    const std::vector<SqlRow> rows{
        {std::int64_t{1}, std::numeric_limits<std::int64_t>::max(), 0.1, std::string("it's '?' here")},
        {std::int64_t{2}, std::numeric_limits<std::int64_t>::min(), 1e300, std::monostate{}},
        {std::int64_t{3}, std::int64_t{0}, -2.5e-300, Latin1ToUtf8("M\xfcller \xe9t\xe9 \xa7")},
        {std::int64_t{4}, std::monostate{}, std::monostate{}, std::string()},
    };
    db_->ExecuteScript("CREATE TABLE v (n BIGINT, i BIGINT, d DOUBLE PRECISION, s TEXT)");
    for (const SqlRow& row : rows) {
        db_->Query("INSERT INTO v VALUES (?, ?, ?, ?)", row);
    }
    EXPECT_EQ(db_->Query("SELECT n, i, d, s FROM v ORDER BY n"), rows);
    // A `?` inside a literal is text, not a parameter.
    const auto literal = db_->Query("SELECT '?', s FROM v WHERE n = ?", {std::int64_t{1}});
    EXPECT_EQ(literal, (std::vector<SqlRow>{{std::string("?"), std::string("it's '?' here")}}));
}

TEST_P(SqlDatabaseTest, ExecuteManyStoresEveryRow) {
    std::vector<SqlParams> rows;
    for (std::int64_t k = 0; k < 2500; ++k) { // more than one pipeline batch
        rows.push_back({k});
    }
    db_->ExecuteMany("INSERT INTO u VALUES (?)", rows);
    EXPECT_EQ(Count("u"), 2500);
    EXPECT_EQ(db_->Query("SELECT max(k) FROM u").at(0).at(0), SqlValue{std::int64_t{2499}});
}

TEST_P(SqlDatabaseTest, AFailedRowInATransactionLeavesNothing) {
    std::vector<SqlParams> rows;
    for (std::int64_t k = 0; k < 2500; ++k) {
        rows.push_back({k});
    }
    rows.push_back({std::int64_t{1700}});
    {
        SqlTransaction transaction(*db_);
        EXPECT_THROW(db_->ExecuteMany("INSERT INTO u VALUES (?)", rows), SqlError);
    }
    EXPECT_EQ(Count("u"), 0);
    // The connection goes on working after the refusal.
    db_->Query("INSERT INTO u VALUES (?)", {std::int64_t{5}});
    EXPECT_EQ(Count("u"), 1);
}

TEST_P(SqlDatabaseTest, RollbackLeavesNothing) {
    db_->Begin();
    db_->Query("INSERT INTO t VALUES (?, ?, ?)", {std::int64_t{1}, 2.0, std::string("x")});
    db_->Rollback();
    EXPECT_EQ(Count("t"), 0);
}

TEST_P(SqlDatabaseTest, SchemaVersionIsZeroUntilSet) {
    EXPECT_EQ(db_->SchemaVersion(), 0);
    db_->Begin();
    db_->SetSchemaVersion(3);
    db_->Commit();
    EXPECT_EQ(db_->SchemaVersion(), 3);
    db_->Begin();
    db_->SetSchemaVersion(4);
    db_->Rollback();
    EXPECT_EQ(db_->SchemaVersion(), 3);
}

TEST_P(SqlDatabaseTest, ARefusalIsASqlErrorInTheDatabasesWords) {
    try {
        db_->Query("SELECT * FROM missing_table");
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("missing_table"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SqlDatabaseTest, testing::ValuesIn(test::BackendsUnderTest()), test::BackendName);

TEST(PostgresDatabaseTest, NoServerListeningGivesCannotConnectWithoutThePassword) {
    for (const std::string uri : {"postgresql://me:s3cretpw@127.0.0.1:1/x?sslmode=disable",
                                  "postgresql://me@127.0.0.1:1/x?password=s3cretpw&sslmode=disable",
                                  "postgres://me:s3cret%70w@127.0.0.1:1/x"}) {
        try {
            OpenPostgresDatabase(uri);
            FAIL() << "connected to " << uri;
        } catch (const SqlError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("Cannot connect to the history server postgres")) << message;
            EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
        }
    }
}

TEST(PostgresDatabaseTest, LocationLeavesThePasswordOut) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"postgresql://me:pw@host:5432/db", "postgresql://me@host:5432/db"},
        {"postgresql://me@host/db?password=pw&sslmode=require", "postgresql://me@host/db?sslmode=require"},
        {"postgresql://host/db?password=pw", "postgresql://host/db"},
        {"postgresql:///db?host=/tmp/a&port=5", "postgresql:///db?host=/tmp/a&port=5"},
    };
    for (const auto& [uri, location] : cases) {
        EXPECT_EQ(PostgresLocation(uri), location) << uri;
    }
}

} // namespace
} // namespace ornexa
