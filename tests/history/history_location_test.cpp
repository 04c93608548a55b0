#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include <string>
#include <vector>

#include "history/history_location.h"
#include "history/history_store.h"
#include "history/postgres_database.h"
#include "history/sql_database.h"
#include "history_backends.h"
#include "stat_fixture.h"

namespace ornexa {
namespace {

TEST(HistoryLocationTest, ALocationThatKeepsNothingIsRefusedWithItsReason) {
    struct Case {
        std::string location;
        std::string reason; // a part of the reason; empty when the location keeps what it is given
    };
    const std::vector<Case> cases{
        {"", "is empty"},
        {"   ", "is empty"},
        {":memory:", "in memory"},
        {"file:u.db?mode=memory", "in memory"},
        {"file:u.db?cache=shared&mode=memory", "in memory"},
        {"file:u.db?mode=%6demory", "in memory"},
        {"file::memory:", "in memory"},
        {"file:%3Amemory%3A?cache=shared", "in memory"},
        {"file:/tmp/u.db?vfs=memdb", "in memory"},
        {"file:", "names no file"},
        {"file:?mode=rwc", "names no file"},
        {"file://localhost?mode=rwc", "names no file"},
        {"file://localhost#x", "names no file"},
        {"history.db", ""},
        {"/var/lib/ornexa/:memory:", ""},
        {"file:u.db", ""},
        {"file:u.db?mode=rwc", ""},
        {"file:///tmp/u.db?cache=shared", ""},
        {"file:u.db#mode=memory", ""},
        {"postgresql://host/db", ""},
        {"host=db1 dbname=history", ""},
    };
    for (const auto& [location, reason] : cases) {
        const auto refused = UnkeptHistoryReason(location);
        if (reason.empty()) {
            EXPECT_FALSE(refused) << location << ": " << refused.value_or("");
            continue;
        }
        ASSERT_TRUE(refused) << location;
        EXPECT_NE(refused->find(reason), std::string::npos) << *refused;
        EXPECT_NE(refused->find("keep"), std::string::npos) << *refused;
        // Nothing is opened, nothing created: the store's opening gives the same reason.
        try {
            OpenSqlDatabase(location);
            ADD_FAILURE() << "opened " << location;
        } catch (const SqlError& e) {
            EXPECT_EQ(e.what(), *refused);
        }
    }
}

TEST(HistoryLocationTest, AKeywordConnectionStringIsAServerNeverAFile) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"host=db1 dbname=history", true},
        {"  dbname = history", true},
        {"service=team", true},
        {"postgres://db1/history", true},
        {"postgresql:///history?host=/run/postgresql", true},
        {"history.db", false},
        {"./host=db1", false},
        {"/tmp/a=b.db", false},
        {"1host=db1", false},
        {"file:u.db?mode=rwc", false},
    };
    for (const auto& [location, server] : cases) {
        EXPECT_EQ(IsPostgresLocation(location), server) << location;
    }
}

struct MaskCase {
    const char* what;
    std::string location;
    std::string message;
    std::string masked;
};

TEST(HistoryLocationTest, MessagesMaskThePasswordWhereItStandsAndNothingElse) {
    const std::vector<MaskCase> cases{
        {"user part", "postgresql://me:s3cret@db1/h", "cannot open postgresql://me:s3cret@db1/h: refused",
         "cannot open postgresql://me:***@db1/h: refused"},
        {"one letter in the user part", "postgresql://me:e@db1/h",
         "server postgresql://me:e@db1/h: the server said no; see me",
         "server postgresql://me:***@db1/h: the server "
         "said no; see me"},
        {"user part, another message", "postgresql://me:e@db1/h", "user me:e@db1 refused the password",
         "user me:***@db1 refused the password"},
        {"query parameter", "postgresql://me@db1/h?password=s3cret&sslmode=disable",
         "at postgresql://me@db1/h?password=s3cret&sslmode=disable: no",
         "at postgresql://me@db1/h?password=***&sslmode=disable: no"},
        {"one letter in the query", "postgresql://me@db1/h?sslmode=disable&password=d",
         "option password=d refused; sslmode=disable kept", "option password=*** refused; sslmode=disable kept"},
        {"keyword string", "host=db1 user=me password=s3cret dbname=h",
         "cannot open host=db1 user=me password=s3cret dbname=h: no",
         "cannot open host=db1 user=me password=*** "
         "dbname=h: no"},
        {"one letter keyword", "host=db1 password=b dbname=h", "host=db1 password=b dbname=h: bad host db1",
         "host=db1 password=*** dbname=h: bad host db1"},
        {"quoted keyword value", R"(host=db1 password = 'a b\'c' dbname=h)",
         R"(at host=db1 password = 'a b\'c' dbname=h; token "a b'c")",
         R"(at host=db1 password = *** dbname=h; token "***")"},
        {"percent-encoded", "postgresql://me:p%40ss@db1/h", R"(invalid percent-encoded token: "p%40ss")",
         R"(invalid percent-encoded token: "***")"},
        {"percent-encoded, decoded", "postgres://me@db1/h?password=p%40ss", R"(password "p@ss" refused for p@ss.com)",
         R"(password "***" refused for p@ss.com)"},
        {"no password", "postgresql://me@db1/h", "at postgresql://me@db1/h: no", "at postgresql://me@db1/h: no"},
        {"a file", "me:s@db1", "cannot open me:s@db1", "cannot open me:s@db1"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(MaskedPasswords(c.message, c.location), c.masked) << c.what;
    }
}

TEST(HistoryLocationTest, LocationsShowNoPassword) {
    const std::vector<std::tuple<std::string, std::string, std::string, bool>> cases{
        // location, masked, as the server's messages name it, carries a password
        {"postgresql://me:pw@db1/h", "postgresql://me:***@db1/h", "postgresql://me@db1/h", true},
        {"postgresql://db1/h?password=pw&port=5", "postgresql://db1/h?password=***&port=5", "postgresql://db1/h?port=5",
         true},
        {"host=db1 password=pw dbname=h", "host=db1 password=*** dbname=h", "host=db1 dbname=h", true},
        {"password='p w' host=db1", "password=*** host=db1", "host=db1", true},
        {"host=db1 password=", "host=db1 password=", "host=db1 password=", false},
        {"host=db1 dbname=h", "host=db1 dbname=h", "host=db1 dbname=h", false},
        {"postgresql://me@db1/h", "postgresql://me@db1/h", "postgresql://me@db1/h", false},
        // libpq reads the user part up to the first '@', over what also reads as a query with a password:
        // both are masked, as one.
        {"postgresql://u?password=qq:pw@db1/h", "postgresql://u?password=***", "postgresql://u", true},
    };
    for (const auto& [location, masked, named, carries] : cases) {
        EXPECT_EQ(MaskedLocation(location), masked) << location;
        EXPECT_EQ(PostgresLocation(location), named) << location;
        EXPECT_EQ(CarriesPassword(location), carries) << location;
    }
}

TEST(HistoryLocationTest, AKeywordStringThatCannotConnectCreatesNoFileAndShowsNoPassword) {
    const std::string location = "host=127.0.0.1 port=1 user=me password=x dbname=h connect_timeout=2";
    try {
        OpenSqlDatabase(location);
        FAIL() << "connected";
    } catch (const SqlError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("Cannot connect to the history server host=127.0.0.1")) << message;
        EXPECT_EQ(message.find("password"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(location));
}

// The test server's URI ("postgresql://postgres@/db?host=%2Ftmp%2Fx&port=5") as a keyword string.
std::string KeywordString(const std::string& uri) {
    const auto decoded = [](std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    const auto at = uri.find('@');
    const auto slash = uri.find('/', at);
    const auto query = uri.find('?', slash);
    std::string text = "user=" + uri.substr(uri.find("://") + 3, at - uri.find("://") - 3) +
                       " dbname=" + uri.substr(slash + 1, query - slash - 1);
    std::string_view rest = std::string_view(uri).substr(query + 1);
    while (!rest.empty()) {
        const std::string_view param = rest.substr(0, rest.find('&'));
        const auto equals = param.find('=');
        text += " " + std::string(param.substr(0, equals)) + "='" + decoded(param.substr(equals + 1)) + "'";
        rest.remove_prefix(std::min(rest.size(), param.size() + 1));
    }
    return text;
}

class HistoryLocationBackendTest : public testing::TestWithParam<test::TestBackend> {};

// A keyword string reaches the server a URI reaches; a file whose name looks like one, written as a path,
// stays a file.
TEST_P(HistoryLocationBackendTest, AKeywordStringOpensTheServerAndAPathStaysAFile) {
    const test::TempDir dir;
    std::string location = (dir.Path() / "host=db1 password=x.db").string();
    if (GetParam() == test::TestBackend::Postgres) {
        location = KeywordString(test::FreshLocation(GetParam(), dir.Path())) + " password = 'not needed'";
        ASSERT_TRUE(IsPostgresLocation(location)) << location;
    }
    const auto opened = HistoryStore::Open(location);
    ASSERT_TRUE(opened.Ok()) << opened.FaultText();
    EXPECT_EQ((*opened.value)->Location().find("not needed"), std::string::npos);
    const bool file = std::filesystem::exists(location);
    EXPECT_EQ(file, GetParam() == test::TestBackend::Sqlite) << location;
}

INSTANTIATE_TEST_SUITE_P(Backends, HistoryLocationBackendTest, testing::ValuesIn(test::BackendsUnderTest()),
                         test::BackendName);

} // namespace
} // namespace ornexa
