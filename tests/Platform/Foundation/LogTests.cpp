/*
 * Exercises the log's file output, level threshold and secret masking, from the logging call to
 * the text on disk. advance() moves the clock the log reads, so days pass at once and file names
 * and time stamps can be compared exactly. The log is shared state behind static calls: tests add
 * outputs, write lines and read the result back through logFiles() and contents(). The two tables
 * of masking cases call redactSecrets() directly, and the last test confirms that the same masking
 * happens on the way to a file.
 */
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Log.h"
#include "LogRedaction.h"
#include "QuavelTest.h"
#include "Sandbox.h"

namespace {

namespace fs = std::filesystem;

using LogTest = QuavelTest;

// Directory iteration has no defined order, hence the sort. The names carry date and time from the
// largest unit to the smallest, so name order is also age order: front() is the oldest file and
// back() the newest.
std::vector<std::string> logFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Log::logsFolder())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives an empty string when the file cannot be opened, so a check that some text is absent means
// little unless another check finds text in the same file.
std::string contents(const std::string& name) {
    std::ifstream in(Log::logsFolder() + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(LogTest, FilesRollEveryDayOfWallTimeAndTheNewestSevenAreKept) {
    Log::removeConsoleOutput();
    Log::addRollingFileOutput();
    Log::info("first message");
    // One second short of a full day, so the next message must still go to the file opened at
    // 04:00:00.
    advance(86399);
    Log::info("still the first day");
    ASSERT_EQ(logFiles(), std::vector<std::string>{"quavel-2016-06-15--04-00-00.log"});
    // A round moves the clock by 1 + 86399 seconds, so "day n" is written exactly n * 86400
    // seconds after the start. That makes ten files, dated the 15th to the 24th, and keeping seven
    // leaves the 18th to the 24th.
    for (int day = 1; day <= 9; ++day) {
        advance(1);  // the first message of a day starts its file
        Log::warning("day {}", day);
        advance(86399);
    }
    const auto files = logFiles();
    ASSERT_EQ(files.size(), 7u);
    EXPECT_EQ(files.front(), "quavel-2016-06-18--04-00-00.log");  // day 3
    EXPECT_EQ(files.back(), "quavel-2016-06-24--04-00-00.log");   // day 9
    EXPECT_NE(contents(files.front()).find("day 3"), std::string::npos);
    EXPECT_EQ(contents(files.front()).find("day 4"), std::string::npos);
    EXPECT_NE(contents(files.back()).find("[warning] day 9"), std::string::npos);
}

TEST_F(LogTest, ARelaunchContinuesTheNewestFileWhileItIsYoung) {
    Log::addRollingFileOutput();
    Log::info("before the relaunch");
    // Dropping the outputs and adding the file output again stands in for a new launch. The file
    // is then 3600 seconds old and is continued; after the next 86400 seconds it is 90000 seconds
    // old, and a second file is started.
    Log::reset();
    advance(3600);
    Log::addRollingFileOutput();
    Log::info("after the relaunch");
    ASSERT_EQ(logFiles().size(), 1u);
    EXPECT_NE(contents(logFiles()[0]).find("before the relaunch"), std::string::npos);
    EXPECT_NE(contents(logFiles()[0]).find("after the relaunch"), std::string::npos);

    Log::reset();
    advance(86400);
    Log::addRollingFileOutput();
    Log::info("a day later");
    EXPECT_EQ(logFiles().size(), 2u);
}

// The whole line of `text` holding `needle`; empty when none does.
std::string lineWith(const std::string& text, const std::string& needle) {
    std::size_t found = text.find(needle);
    if (found == std::string::npos) return {};
    // Searches backwards for the line break before the match. On the first line there is none, and
    // the line starts at 0.
    std::size_t start = text.rfind('\n', found);
    start = start == std::string::npos ? 0 : start + 1;
    // On a last line without a line break the search gives npos; npos - start is still at least as
    // long as the rest of the text, and substr stops at the end.
    return text.substr(start, text.find('\n', found) - start);
}

TEST_F(LogTest, LinesBeforeTheFirstFileOpensAreWrittenIntoIt) {
    Log::removeConsoleOutput();
    Log::info("early line 1");
    // The early lines are logged 0 and 2 seconds after the start and the file opens at 3, so a
    // line stamped when it is written out, not when it is logged, would show :03.000 and fail
    // below.
    advance(2);
    Log::warning("early line 2");
    Log::debug("below the level");
    Log::info("early token=s3cr3t");
    advance(1);
    Log::addRollingFileOutput();
    Log::info("after the file opened");
    Log::flush();
    ASSERT_EQ(logFiles().size(), 1u);
    // In order, each once, at their own times (the seconds show it in any
    // time zone); secrets masked as ever.
    const std::string text = contents(logFiles()[0]);
    EXPECT_NE(lineWith(text, "early line 1").find(":00.000] [quavel] [info] early line 1"), std::string::npos) << text;
    EXPECT_NE(lineWith(text, "early line 2").find(":02.000] [quavel] [warning] early line 2"), std::string::npos)
        << text;
    EXPECT_NE(lineWith(text, "after the file opened").find(":03.000]"), std::string::npos) << text;
    EXPECT_LT(text.find("early line 1"), text.find("early line 2"));
    EXPECT_LT(text.find("early line 2"), text.find("after the file opened"));
    // The second search starts one character after the first match, so npos here means that the
    // line was written once, not both at logging and at opening.
    EXPECT_EQ(text.find("early line 1", text.find("early line 1") + 1), std::string::npos);
    EXPECT_EQ(text.find("below the level"), std::string::npos);
    EXPECT_NE(text.find("early token=***"), std::string::npos);

    // A second file output starts with nothing from before it.
    const std::string otherFolder = Sandbox::temporaryDirectory() + "other-logs";
    Log::addRollingFileOutput(otherFolder);
    Log::info("into both");
    Log::flush();
    std::string otherText;
    for (const auto& entry : fs::directory_iterator(otherFolder)) {
        std::ifstream in(entry.path());
        otherText.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(otherText.find("early line"), std::string::npos);
    EXPECT_NE(otherText.find("into both"), std::string::npos);
}

TEST_F(LogTest, OnlyTheNewestEarlyLinesAreKept) {
    Log::removeConsoleOutput();
    for (int line = 1; line <= 1005; ++line) Log::info("early line #{}#", line);
    Log::addRollingFileOutput();
    Log::flush();
    const std::string text = contents(logFiles().at(0));
    EXPECT_EQ(text.find("#5#"), std::string::npos);
    EXPECT_NE(text.find("#6#"), std::string::npos);
    EXPECT_NE(text.find("#1005#"), std::string::npos);
}

TEST_F(LogTest, LevelsBelowTheThresholdReachNoOutput) {
    std::ostringstream captured;
    Log::removeConsoleOutput();
    // An in-memory output, so the threshold is checked on what an output receives and no file is
    // involved.
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(captured));
    Log::setLevel(LogLevel::Warning);
    Log::debug("debug line");
    Log::info("info line");
    Log::warning("warning line");
    Log::error("error {}", 7);
    EXPECT_EQ(captured.str().find("info line"), std::string::npos);
    EXPECT_EQ(captured.str().find("debug line"), std::string::npos);
    EXPECT_NE(captured.str().find("warning line"), std::string::npos);
    EXPECT_NE(captured.str().find("error 7"), std::string::npos);
    // Off lies above Error, so even an error is dropped.
    Log::setLevel(LogLevel::Off);
    Log::error("silenced");
    EXPECT_EQ(captured.str().find("silenced"), std::string::npos);
}

TEST_F(LogTest, AnEmptySecretDoesNotHideTheSecretFieldAfterIt) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // In the first row the value of token is missing and another key follows. Taking "reqkey:" as
    // that value would mask the key and leave 0123abcd readable, so a following secret key must be
    // seen as a key. In the last row uid is not a secret key, so "uid:" counts as the value of
    // token and the 7 stays.
    const std::vector<Case> cases{
        {"token: reqkey: 0123abcd", "token: reqkey: ***"},
        {"token= password=hunter2 uid=7", "token= password=*** uid=7"},
        {R"({\"token\": "pwd":"hunter2"})", R"({\"token\": "pwd":"***"})"},
        {"token=token=abc", "token=token=***"},
        // A value that only looks like a key is masked as usual.
        {R"({"token":"password","uid":7})", R"({"token":"***","uid":7})"},
        {"token: uid: 7", "token: *** 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(redactSecrets(c.text), c.expected) << c.text;
}

TEST_F(LogTest, SecretsAreMaskedWhereverTheAppWritesThem) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The rows pair a form of key and value with what must survive around it. Keys match in any
    // case as "Token" shows, but "tokenDuration" is a different key, and "token" as a value or a
    // plain word masks nothing. A masked string ends at its real closing quote, so x\"y goes
    // whole. In percent-escaped text the mask runs on to a plain space or &, which is why from%3D0
    // disappears along with X1.
    const std::vector<Case> cases{
        {"GET /qvapi/GetHomePage?cnt=20&token=a1b2c3&from=0", "GET /qvapi/GetHomePage?cnt=20&token=***&from=0"},
        {R"(body {"myuid":7,"token":"a1b2c3","pwd":"hunter2"})", R"(body {"myuid":7,"token":"***","pwd":"***"})"},
        {R"(Cookie: reqkey={"ts":1465963200,"cid":0,"sum":"9e107d9d372bb6826bd81d3542a419d6"}; other=1)",
         "Cookie: reqkey={***}; other=1"},
        {R"(record sign=0cc175b9c0f1b6a831c399e269772661&terminal=wkt_ios)", "record sign=***&terminal=wkt_ios"},
        {R"({"password" : "p a s s", "newPassword":"x\"y"})", R"({"password" : "***", "newPassword":"***"})"},
        {R"({"custom_dim":"{\"loginToken\":\"abc\",\"s0001\":1}"})",
         R"({"custom_dim":"{\"loginToken\":\"***\",\"s0001\":1}"})"},
        {"settings requestSignSalt: Xy7#q, appSecret='s3cr3t'", "settings requestSignSalt: ***, appSecret='***'"},
        {R"({"Token":12345,"tokenDuration":0.25,"type":"token"})", R"({"Token":***,"tokenDuration":0.25,"type":"token"})"},
        {"the token expired; password reset sent", "the token expired; password reset sent"},
        {"token=", "token="},
        // Array values go whole, whatever their texts hold.
        {R"({"token":["X"],"uid":7})", R"({"token":[***],"uid":7})"},
        {R"({"pwd":["a]b",{"c":"}"}],"uid":7})", R"({"pwd":[***],"uid":7})"},
        // The live partner's sign-in block of an avatar reply goes whole.
        {R"({"url":"u","yzb_login_sign":{"xuid":"x","sign":"s"}})", R"({"url":"u","yzb_login_sign":{***}})"},
        {R"({"custom_dim":"{\"token\":[\"X]\"],\"s\":1}"})", R"({"custom_dim":"{\"token\":[***],\"s\":1}"})"},
        // Percent-escaped once more, in either case of hex digits.
        {"url=https%3A%2F%2Fh%2Fx%3Ftoken%3DX1%26from%3D0 next", "url=https%3A%2F%2Fh%2Fx%3Ftoken%3D*** next"},
        {"q=%7B%22loginToken%22%3a%22abc%22%7D&e=1", "q=%7B%22loginToken%22%3a***&e=1"},
        {"the token%20expired", "the token%20expired"},
    };
    for (const auto& c : cases) EXPECT_EQ(redactSecrets(c.text), c.expected) << c.text;
}

TEST_F(LogTest, ATokenOrPasswordNeverReachesAFile) {
    Log::addRollingFileOutput();
    Log::info("login reply {}", R"({"uid":42,"token":"T0KEN-5ecret"})");
    // The key is in the format string and the value is an argument, so neither holds the secret
    // pair alone. Masking has to work on the finished line.
    Log::error("sign in failed for password={} uid=42", "hunter2");
    const std::string text = contents(logFiles().at(0));
    EXPECT_EQ(text.find("T0KEN-5ecret"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_NE(text.find(R"("token":"***")"), std::string::npos);
    EXPECT_NE(text.find("password=*** uid=42"), std::string::npos);
}

}  // namespace
