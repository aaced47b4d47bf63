/*
 * Exercises the SQLite wrapper against a real database file: binding and reading values,
 * transactions, statement caching, error reporting and access from several threads. Each test
 * reaches the connection through a queue, which passes it to a block, and most checks are made
 * inside that block or through a helper that brings one text value out. Cursors are read and
 * dropped within the block that opened them. Second connections on the same path show what was
 * really written and which locks are held.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "QuavelTest.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "Sandbox.h"

namespace {

using ::testing::HasSubstr;

class SQLiteTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        path = Sandbox::documentsPath() + "/Database/test.db";
        // SQLite creates a missing database file but not a missing folder, so the folder has to
        // exist before the queue opens the path.
        std::filesystem::create_directories(Sandbox::documentsPath() + "/Database");
        queue = SQLiteDatabaseQueue::create(path);
        ASSERT_TRUE(queue);
        // The file stays real; only the waits for the disk after each commit go.
        queue->inDatabase([](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate("PRAGMA synchronous = OFF")); });
    }

    // The first column of the first row of a query, as text.
    std::optional<std::string> firstText(const std::string& sql, const SQLiteValues& values = {}) {
        // Stays empty when the query fails, when it yields no row and when the value is NULL. A
        // test that must tell these apart has to open its own cursor. The text is copied out
        // before the cursor goes away at the end of the block.
        std::optional<std::string> text;
        queue->inDatabase([&](SQLiteDatabase& db) {
            auto rows = db.executeQuery(sql, values);
            if (rows && rows->next()) text = rows->textForColumnIndex(0);
        });
        return text;
    }

    std::string path;
    std::shared_ptr<SQLiteDatabaseQueue> queue;
};

TEST_F(SQLiteTest, WritesAFileAndReadsRowsByNameAndIndex) {
    queue->inDatabase([](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE IF NOT EXISTS ZUVDbBarItem "
                                     "(vtid INTEGER PRIMARY KEY NOT NULL,name text,sortindex INTEGER)"));
        EXPECT_TRUE(db.executeUpdate("INSERT INTO ZUVDbBarItem (vtid,name,sortindex) VALUES (?,?,?)",
                                     {3, "搞笑", 1}));
        // An INTEGER PRIMARY KEY column is the row id itself in SQLite, so the id reported is the
        // vtid that was bound.
        EXPECT_EQ(db.lastInsertRowId(), 3);
        // Five billion does not fit in 32 bits, so this row shows that the full width survives
        // both binding and reading. Its null name serves the NULL checks further down.
        EXPECT_TRUE(db.executeUpdate("INSERT INTO ZUVDbBarItem (vtid,name,sortindex) VALUES (?,?,?)",
                                     {int64_t{5000000000}, nullptr, 2}));
        // Both rows change, giving the count of 2. The sort indexes become 2 and 3, so vtid 3 is
        // still read first below.
        EXPECT_TRUE(db.executeUpdate("UPDATE ZUVDbBarItem SET sortindex = sortindex + 1"));
        EXPECT_EQ(db.changes(), 2);
    });
    // The connection is closed before the file is opened again, so the rows read next come from
    // the file and not from this connection's state.
    queue->close();

    // A second connection on the same file sees what the first wrote.
    auto reopened = SQLiteDatabaseQueue::create(path);
    ASSERT_TRUE(reopened);
    reopened->inDatabase([](SQLiteDatabase& db) {
        auto rows = db.executeQuery("select * from ZUVDbBarItem where vtid > ? order by sortindex", {0});
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->columnCount(), 3);
        EXPECT_EQ(rows->columnName(1), "name");
        EXPECT_EQ(rows->textForColumn("name"), std::nullopt) << "read before the first row";

        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->int64ForColumn("vtid"), 3);
        EXPECT_EQ(rows->int32ForColumn("VTID"), 3) << "names are case-insensitive";
        EXPECT_EQ(rows->textForColumnIndex(1), "搞笑");
        EXPECT_EQ(rows->textForColumn("sortindex"), "2") << "an integer reads as text";
        EXPECT_EQ(rows->doubleForColumnIndex(2), 2.0);

        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->int64ForColumn("vtid"), 5000000000);
        EXPECT_TRUE(rows->columnIsNull(1));
        // A NULL value and an unknown column name give the same empty answer from every typed
        // getter, so a caller cannot tell them apart this way.
        for (auto name : {"name", "nosuchcolumn"}) {
            EXPECT_EQ(rows->textForColumn(name), std::nullopt) << name;
            EXPECT_EQ(rows->int32ForColumn(name), std::nullopt) << name;
            EXPECT_EQ(rows->int64ForColumn(name), std::nullopt) << name;
            EXPECT_EQ(rows->doubleForColumn(name), std::nullopt) << name;
        }
        // Indexes outside the three columns, on either side, answer empty rather than reaching
        // SQLite's undefined behaviour for them.
        EXPECT_EQ(rows->textForColumnIndex(7), std::nullopt);
        EXPECT_EQ(rows->textForColumnIndex(-1), std::nullopt);

        // Stepping past the last row closes the cursor without an explicit close, and reads after
        // that are empty.
        EXPECT_FALSE(rows->next());
        EXPECT_TRUE(rows->isClosed()) << "the cursor closes at the end";
        EXPECT_EQ(rows->int64ForColumnIndex(0), std::nullopt);
    });
}

// Each case is bound into an untyped column, then checked twice: for the storage class SQLite
// reports and for the text it reads back as. New kinds of value need only a new row in the table.
TEST_F(SQLiteTest, ValuesBindByTheNumberTextDateNullRule) {
    struct Case {
        const char* name;
        SQLiteValue value;
        // The name SQLite's typeof gives. For NULL that is the text "null", so the lookup still
        // returns a value.
        const char* storedAs;
        const char* readAsText;  // nullptr: NULL
    };
    // Some rows are pairs that must stay apart: 42 and 3.0 differ in storage class, the text "12"
    // is not turned into a number, and empty text is not NULL. The largest unsigned JSON number
    // has all 64 bits set, and SQLite integers are signed, so it reads back as -1.
    const Case cases[] = {
        {"int", 42, "integer", "42"},
        {"negative int64", int64_t{-5000000000}, "integer", "-5000000000"},
        {"unsigned", uint64_t{7}, "integer", "7"},
        {"bool", true, "integer", "1"},
        {"double", 2.5, "real", "2.5"},
        {"whole double", 3.0, "real", "3.0"},
        {"text", "猫 cat", "text", "猫 cat"},
        {"numeric text", std::string("12"), "text", "12"},
        {"empty text", std::string(), "text", ""},
        {"date", SQLiteValue::date(1465963200.5), "real", "1465963200.5"},
        {"null", nullptr, "null", nullptr},
        {"null text pointer", static_cast<const char*>(nullptr), "null", nullptr},
        {"absent optional", std::optional<std::string>(), "null", nullptr},
        {"present optional", std::optional<int64_t>(9), "integer", "9"},
        {"JSON integer", SQLiteValue::fromJson(Json::parse("5")), "integer", "5"},
        {"JSON real", SQLiteValue::fromJson(Json::parse("5.0")), "real", "5.0"},
        {"JSON big unsigned", SQLiteValue::fromJson(Json::parse("18446744073709551615")), "integer", "-1"},
        {"JSON bool", SQLiteValue::fromJson(Json(false)), "integer", "0"},
        {"JSON text", SQLiteValue::fromJson(Json("x")), "text", "x"},
        {"JSON null", SQLiteValue::fromJson(Json()), "null", nullptr},
        {"blob", SQLiteValue::blob({0, 1, 2}), "blob", nullptr},
    };
    queue->inDatabase([&](SQLiteDatabase& db) {
        // No declared type, so every value keeps the storage class it was bound with.
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE anything (name text, value)"));
        for (const auto& c : cases)
            EXPECT_TRUE(db.executeUpdate("INSERT INTO anything VALUES (?,?)", {c.name, c.value})) << c.name;
    });
    for (const auto& c : cases) {
        EXPECT_EQ(firstText("SELECT typeof(value) FROM anything WHERE name = ?", {c.name}), c.storedAs) << c.name;
        // Blobs skip the text comparison, so the null in that row's last field is not an
        // expectation. Their bytes are compared at the end instead.
        if (std::string(c.storedAs) == "blob") continue;
        auto text = firstText("SELECT value FROM anything WHERE name = ?", {c.name});
        // A null pointer cannot be compared as text, so NULL is expected as an empty optional.
        if (c.readAsText) EXPECT_EQ(text, c.readAsText) << c.name;
        else EXPECT_EQ(text, std::nullopt) << c.name;
    }
    queue->inDatabase([](SQLiteDatabase& db) {
        auto rows = db.executeQuery("SELECT value FROM anything WHERE name = 'blob'");
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->bytesForColumnIndex(0), (std::vector<uint8_t>{0, 1, 2}));
    });
}

TEST_F(SQLiteTest, ARealInATextColumnIsStoredAsTextAndReadsBack) {
    // A quarter is exact in binary, so the value can survive the trip through decimal text and
    // still compare equal.
    double when = 1465963200.25;
    queue->inDatabase([&](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate(
            "CREATE TABLE ZUVDbVtidRefresh (vtid INTEGER PRIMARY KEY NOT NULL,time text NOT NULL)"));
        // The column is declared text, so SQLite's affinity turns the bound real into text when
        // storing it. Numeric getters convert it back, and the integer one drops the fraction.
        ASSERT_TRUE(db.executeUpdate("INSERT INTO ZUVDbVtidRefresh (vtid,time) VALUES (?,?)",
                                     {7, SQLiteValue::date(when)}));
        auto rows = db.executeQuery("select time, typeof(time) as kind from ZUVDbVtidRefresh where vtid = ? ",
                                    {7});
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->textForColumn("kind"), "text");
        EXPECT_EQ(rows->textForColumn("time"), "1465963200.25");
        EXPECT_EQ(rows->doubleForColumn("time"), when);
        EXPECT_EQ(rows->int64ForColumn("time"), 1465963200);
    });
}

// The return value says whether the transaction was committed. The block asks for a rollback by
// setting its flag, and otherwise returning from it commits.
TEST_F(SQLiteTest, TransactionsCommitOnReturnAndRollBackOnRequest) {
    queue->inDatabase([](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)")); });

    EXPECT_TRUE(queue->inTransaction([](SQLiteDatabase& db, bool&) {
        EXPECT_TRUE(db.isInTransaction());
        db.executeUpdate("INSERT INTO t VALUES (?)", {1});
        db.executeUpdate("INSERT INTO t VALUES (?)", {2});
    }));
    EXPECT_FALSE(queue->inTransaction([](SQLiteDatabase& db, bool& rollback) {
        db.executeUpdate("INSERT INTO t VALUES (?)", {3});
        db.executeUpdate("DELETE FROM t WHERE v = ?", {1});
        // Undoes both the insert of 3 and the delete of 1, which is why 1 is still present and 3
        // absent in the "1,2,5" read below.
        rollback = true;
    }));
    // A failing statement inside does not stop the others or the commit.
    EXPECT_TRUE(queue->inTransaction([](SQLiteDatabase& db, bool&) {
        EXPECT_FALSE(db.executeUpdate("INSERT INTO missing VALUES (?)", {4}));
        EXPECT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?)", {5}));
    }));
    // The inner query sorts first so the joined text has a predictable order.
    EXPECT_EQ(firstText("SELECT group_concat(v) FROM (SELECT v FROM t ORDER BY v)"), "1,2,5");
    queue->inDatabase([](SQLiteDatabase& db) { EXPECT_FALSE(db.isInTransaction()); });

    // A transaction that only reads locks the file for reading alone.
    auto reader = SQLiteDatabase::create(path);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(queue->inTransaction([&](SQLiteDatabase& db, bool&) {
        // The read comes first so that the transaction has taken its lock by the time the other
        // connection tries. An exclusive lock here would make the reader's query fail.
        ASSERT_TRUE(db.executeQuery("SELECT count(*) FROM t")->next());
        auto rows = reader->executeQuery("SELECT count(*) FROM t");
        ASSERT_TRUE(rows && rows->next()) << reader->lastErrorMessage();
        EXPECT_EQ(rows->int32ForColumnIndex(0), 3);
    }));
}

// The statement count shows the reuse, and the rows show that neither bindings nor position leak
// from one use to the next.
TEST_F(SQLiteTest, CachedStatementsAreReusedWithFreshBindings) {
    const std::string insert = "INSERT INTO t (v) VALUES (?)";
    const std::string select = "SELECT v FROM t WHERE v >= ? ORDER BY v";
    queue->inDatabase([&](SQLiteDatabase& db) {
        db.setShouldCacheStatements(true);
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)"));
        // Four runs of the same text with different values share one statement, so the count below
        // is two with the CREATE.
        for (int v = 1; v <= 4; ++v) ASSERT_TRUE(db.executeUpdate(insert, {v}));
        EXPECT_EQ(db.cachedStatementCount(), 2u) << "the table statement and one insert";

        // Two cursors of the same query open at once each get a statement.
        auto all = db.executeQuery(select, {1});
        // The first cursor is still open, so its statement cannot be rebound without disturbing
        // it. A second one is prepared for the same text, and both are kept after closing: two
        // from before plus two selects make four.
        auto upper = db.executeQuery(select, {3});
        ASSERT_TRUE(all && upper);
        ASSERT_TRUE(all->next() && upper->next());
        EXPECT_EQ(all->int32ForColumnIndex(0), 1);
        EXPECT_EQ(upper->int32ForColumnIndex(0), 3);
        ASSERT_TRUE(all->next());
        EXPECT_EQ(all->int32ForColumnIndex(0), 2);
        all->close();
        upper->close();
        EXPECT_EQ(db.cachedStatementCount(), 4u);

        // A reused statement starts from the first row with the new values.
        auto again = db.executeQuery(select, {4});
        ASSERT_TRUE(again && again->next());
        EXPECT_EQ(again->int32ForColumnIndex(0), 4);
        EXPECT_FALSE(again->next());
        EXPECT_EQ(db.cachedStatementCount(), 4u);

        // Turning caching off empties the cache at once, and statements run afterwards are not
        // added to it.
        db.setShouldCacheStatements(false);
        EXPECT_EQ(db.cachedStatementCount(), 0u);
        EXPECT_TRUE(db.executeUpdate(insert, {9}));
        EXPECT_EQ(db.cachedStatementCount(), 0u);
    });
}

TEST_F(SQLiteTest, SQLGivenAsAPartOfALongerTextRunsThatPartOnly) {
    // The caller's text ends where the view ends, not at a terminating zero.
    const std::string text = "INSERT INTO t (v) VALUES (?); DROP TABLE t";
    // The view stops before the semicolon while the DROP statement follows directly in the same
    // buffer. Code that treated the view's data as a zero-terminated string would read on into it.
    const std::string_view insert = std::string_view(text).substr(0, text.find(';'));
    queue->inDatabase([&](SQLiteDatabase& db) {
        db.setShouldCacheStatements(true);
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v INTEGER)"));
        ASSERT_TRUE(db.executeUpdate(insert, {1}));
        // The same text arrives as a view, a string and a literal. The cache must compare contents
        // and not addresses, or the count would exceed the CREATE plus one insert.
        ASSERT_TRUE(db.executeUpdate(std::string(insert), SQLiteValues{2}));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", {3}));
        EXPECT_EQ(db.cachedStatementCount(), 2u) << "one insert, however its text was given";
    });
    auto count = firstText("SELECT count(*) FROM t");
    EXPECT_EQ(count, "3") << "the table is still there, with every row";
}

// A failing statement answers false, or a null cursor for a query, and leaves the reason in
// lastErrorMessage. The connection stays usable, so each failure is followed by further statements
// on it.
TEST_F(SQLiteTest, FailingStatementsAnswerFalseWithTheReason) {
    queue->inDatabase([](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (k INTEGER PRIMARY KEY NOT NULL, v text NOT NULL)"));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?,?)", {1, "a"}));

        EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?,?)", {1, "b"}));
        EXPECT_THAT(db.lastErrorMessage(), HasSubstr("UNIQUE constraint failed"));
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?,?)", {2, nullptr}));
        EXPECT_THAT(db.lastErrorMessage(), HasSubstr("NOT NULL"));
        // Too few or too many values are both refused. Left to itself, SQLite would treat an
        // unbound parameter as NULL.
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?,?)", {2}));
        EXPECT_THAT(db.lastErrorMessage(), HasSubstr("2 parameters, 1 values"));
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (?,?)", {2, "b", "extra"}));
        EXPECT_FALSE(db.executeUpdate("ALTER TABLE t ADD v text"));
        EXPECT_THAT(db.lastErrorMessage(), HasSubstr("duplicate column name"));
        // SQLite compiles blank text to no statement at all and reports no error, so the wrapper
        // has to turn this case into a failure itself.
        EXPECT_FALSE(db.executeUpdate("   "));
        EXPECT_EQ(db.executeQuery("SELEC * FROM t"), nullptr);
        EXPECT_THAT(db.lastErrorMessage(), HasSubstr("syntax error"));

        // Text that looks like SQL stays a value.
        EXPECT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?,?)", {3, "x'); DROP TABLE t; --"}));
        auto rows = db.executeQuery("SELECT count(*) FROM t");
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->int32ForColumnIndex(0), 2);
    });

    queue->close();
    // A closed queue still runs the block, but with a database that is not open. Blocks must
    // therefore be ready for failed updates and null cursors.
    queue->inDatabase([](SQLiteDatabase& db) {
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.executeUpdate("SELECT 1"));
        EXPECT_EQ(db.executeQuery("SELECT 1"), nullptr);
        EXPECT_EQ(db.lastErrorMessage(), "database is closed");
    });
    // With no open database there is nothing to commit, so the answer is false.
    EXPECT_FALSE(queue->inTransaction([](SQLiteDatabase&, bool&) {}));
}

TEST_F(SQLiteTest, APathThatCannotBeOpenedMakesNoQueue) {
    std::string notADatabase = Sandbox::documentsPath() + "/notes.txt";
    // SQLite opens a file without reading its header, so plain text is noticed only on the first
    // real access. Creating the queue has to make such an access to refuse this file.
    std::ofstream(notADatabase) << "these are not the pages of a database, only some words of plain text";
    // Three different failures: a folder that does not exist, a path that is itself a folder, and
    // a file that is not a database.
    const std::string impossible[] = {"/nonexistent-folder/inner/ZVideoDB.db", Sandbox::documentsPath(),
                                      notADatabase};
    for (const auto& bad : impossible) {
        EXPECT_EQ(SQLiteDatabaseQueue::create(bad), nullptr) << bad;
    }
}

// Six threads run twenty rounds each, alternating between the two ways into the queue, so a
// transaction can compete with a plain block as well as with another transaction. Overlap is
// looked for directly with a counter and indirectly through lost updates.
TEST_F(SQLiteTest, BlocksFromSeveralThreadsNeverOverlap) {
    queue->inDatabase([](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE counter (n INTEGER)"));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO counter VALUES (0)"));
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE log (thread INTEGER)"));
    });
    constexpr int kThreads = 6;
    constexpr int kRounds = 20;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it. The rest is captured
        // by reference, which holds only because the threads are joined before those locals go
        // away.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // A read followed by a write: lost updates show up if two blocks interleave.
                queue->inTransaction([&](SQLiteDatabase& db, bool&) {
                    // A block running alone raises the counter from 0 to 1. Any other result means
                    // another block had entered and not yet left. The flag is only ever set, so
                    // one overlap is remembered until the check after the join.
                    if (++inside != 1) overlapped = true;
                    auto rows = db.executeQuery("SELECT n FROM counter");
                    // A failed read gives -1, so the update would write 0 and the final total
                    // would fall short instead of the failure passing unnoticed.
                    int64_t n = rows && rows->next() ? rows->int64ForColumnIndex(0).value_or(-1) : -1;
                    if (rows) rows->close();
                    // Invites another thread in between the read and the write, where an
                    // interleaved block would cause a lost update.
                    std::this_thread::yield();
                    db.executeUpdate("UPDATE counter SET n = ?", {n + 1});
                    --inside;
                });
                queue->inDatabase([&](SQLiteDatabase& db) {
                    if (++inside != 1) overlapped = true;
                    db.executeUpdate("INSERT INTO log VALUES (?)", {t});
                    --inside;
                });
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
    // Six threads times twenty rounds is 120. Two blocks reading the same number would both write
    // the same successor and leave the total lower.
    EXPECT_EQ(firstText("SELECT n FROM counter"), std::to_string(kThreads * kRounds));
    EXPECT_EQ(firstText("SELECT count(*) FROM log"), std::to_string(kThreads * kRounds));
}

}  // namespace
