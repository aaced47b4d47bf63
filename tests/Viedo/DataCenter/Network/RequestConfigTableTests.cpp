#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Network/RequestConfigTable.h"
#include "PropertyList.h"
#include "QuavelTest.h"

namespace {

class RequestConfigTableTest : public QuavelTest {
protected:
    std::string tableFile(const std::string& name, const Json& table) {
        std::string path = sandboxHome() + "/" + name;
        EXPECT_TRUE(PropertyList::writeFile(path, table));
        return path;
    }
};

const Json kTable = {{"GetHomePage", {{"url", "/GetHomePage"}}}, {"BuyVideo", {{"post", true}, {"url", "/BuyVideo"}}}};

TEST_F(RequestConfigTableTest, ATableReadAheadIsTakenOnceAsReadAndAReadNobodyBeganIsDoneByTheTaker) {
    std::string path = tableFile("RequestConfig.plist", kTable);

    // The worker read it: the taker gets that read, though the file changed since.
    RequestConfigTable::readAhead(path);
    runUntilIdle();
    tableFile("RequestConfig.plist", Json::object());
    EXPECT_EQ(RequestConfigTable::take(path), kTable);
    EXPECT_EQ(RequestConfigTable::take(path), Json::object()) << "taken once; later takes read the file";

    // No worker has begun (global jobs wait for the loop here): the taker reads.
    tableFile("RequestConfig.plist", kTable);
    RequestConfigTable::readAhead(path);
    EXPECT_EQ(RequestConfigTable::take(path), kTable);
    runUntilIdle();  // the queued job finds the read done
}

TEST_F(RequestConfigTableTest, AnotherFileOrOneWithoutADictionaryIsReadAsItIs) {
    std::string first = tableFile("first.plist", kTable);
    std::string second = tableFile("second.plist", {{"GetUserCoins", {{"url", "/GetUserCoins"}}}});
    RequestConfigTable::readAhead(first);
    runUntilIdle();
    EXPECT_EQ(RequestConfigTable::take(second), Json({{"GetUserCoins", {{"url", "/GetUserCoins"}}}}));
    EXPECT_TRUE(RequestConfigTable::take(sandboxHome() + "/missing.plist").is_null());
    EXPECT_TRUE(RequestConfigTable::take(tableFile("list.plist", Json::array({1, 2}))).is_null());
}

}  // namespace
