#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "Keychain.h"
#include "NSFileManager.h"
#include "QuavelTest.h"
#include "TestFiles.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {
std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }


std::shared_ptr<Keychain> reloaded() {
    SingletonRegistry::reset();
    return Keychain::sharedKeychain();
}
}  // namespace

using KeychainTest = QuavelTest;

TEST_F(KeychainTest, ItemsAreFoundByAllTheirAttributesAndSurviveAReload) {
    auto keychain = Keychain::sharedKeychain();
    KeychainAttributes login{"com.quavel.app", "user-1", "", "", "", ""};
    KeychainAttributes other = login;
    other.account = "user-2";
    KeychainAttributes grouped = login;
    grouped.accessGroup = "shared";

    EXPECT_FALSE(keychain->findItem(login));
    EXPECT_FALSE(keychain->updateItem(login, bytes("x")));
    ASSERT_TRUE(keychain->addItem(login, bytes("token-1")));
    EXPECT_FALSE(keychain->addItem(login, bytes("again")));
    ASSERT_TRUE(keychain->addItem(other, bytes("token-2")));
    ASSERT_TRUE(keychain->addItem(grouped, bytes("token-3")));
    ASSERT_TRUE(keychain->updateItem(login, bytes("token-1b")));
    ASSERT_TRUE(keychain->deleteItem(other));
    EXPECT_FALSE(keychain->deleteItem(other));

    keychain = reloaded();
    EXPECT_EQ(keychain->findItem(login), bytes("token-1b"));
    EXPECT_EQ(keychain->findItem(grouped), bytes("token-3"));
    EXPECT_FALSE(keychain->findItem(other));
}

TEST_F(KeychainTest, TheFileIsOwnerOnlyWhateverWasThereBefore) {
    std::string path = Keychain::filePath();
    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string_view("{\"items\": []}"), 0644));
    ASSERT_TRUE(Keychain::sharedKeychain()->setItem({"s", "a", "", "", "", ""}, bytes("secret")));
    EXPECT_EQ(filePermissions(path), 0600u);
}

TEST_F(KeychainTest, SettingWhatAnItemHoldsWritesOnlyAFileThatDoesNotHoldItAsItShould) {
    // Each write puts a new file in place, so its inode tells writes apart.
    auto inode = [] {
        struct stat status {};
        return ::stat(Keychain::filePath().c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const KeychainAttributes token{"s", "token", "", "", "", ""};
    ASSERT_TRUE(Keychain::sharedKeychain()->setItem(token, bytes("secret")));
    auto written = inode();
    EXPECT_TRUE(Keychain::sharedKeychain()->setItem(token, bytes("secret")));
    EXPECT_TRUE(reloaded()->setItem(token, bytes("secret")));
    EXPECT_EQ(inode(), written) << "the same value, no write";
    EXPECT_TRUE(Keychain::sharedKeychain()->setItem(token, bytes("other")));
    EXPECT_NE(inode(), written);
    EXPECT_EQ(reloaded()->findItem(token), bytes("other"));

    // A file with an entry that cannot be read, or open to others, is
    // written again.
    std::string file = *NSFileManager::stringContentsAtPath(Keychain::filePath());
    ASSERT_TRUE(NSFileManager::writeAtomically(Keychain::filePath(),
                                               file.substr(0, file.size() - 2) + ",{\"value\":7}]}", 0600));
    written = inode();
    EXPECT_TRUE(reloaded()->setItem(token, bytes("other")));
    EXPECT_NE(inode(), written) << "an unreadable entry";
    EXPECT_EQ(NSFileManager::stringContentsAtPath(Keychain::filePath()), file);
    ASSERT_EQ(::chmod(Keychain::filePath().c_str(), 0644), 0);
    EXPECT_TRUE(reloaded()->setItem(token, bytes("other")));
    EXPECT_EQ(filePermissions(Keychain::filePath()), 0600u);
}

TEST_F(KeychainTest, TheDeviceIdentifierItemHoldsAnXmlPropertyList) {
    auto keychain = Keychain::sharedKeychain();
    auto item = Keychain::deviceIdentifierItem();
    EXPECT_EQ(item, (KeychainAttributes{"", "", "UUID", "", "", ""}));
    EXPECT_EQ(keychain->propertyListValue(item), Json::object());  // a fresh item

    ASSERT_TRUE(keychain->setPropertyListValue(item, "6F1C2C9E-0000-4000-8000-00000000ABCD"));
    auto raw = keychain->findItem(item);
    ASSERT_TRUE(raw);
    std::string text(raw->begin(), raw->end());
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("<string>6F1C2C9E-0000-4000-8000-00000000ABCD</string>"), std::string::npos);
    EXPECT_EQ(reloaded()->propertyListValue(item), "6F1C2C9E-0000-4000-8000-00000000ABCD");

    // std::vector<uint8_t> that are no property list read like a fresh item.
    ASSERT_TRUE(Keychain::sharedKeychain()->updateItem(item, bytes("not a plist")));
    EXPECT_EQ(Keychain::sharedKeychain()->propertyListValue(item), Json::object());
}

TEST_F(KeychainTest, APropertyListReadAgainFollowsEveryChangeOfItsItem) {
    auto keychain = Keychain::sharedKeychain();
    auto item = Keychain::deviceIdentifierItem();
    auto xml = [](const std::string& text) {
        return bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><string>" + text +
                     "</string></plist>\n");
    };
    ASSERT_TRUE(keychain->setPropertyListValue(item, "first"));
    EXPECT_EQ(keychain->propertyListValue(item), "first");
    EXPECT_EQ(keychain->propertyListValue(item), "first");  // read again, unchanged

    ASSERT_TRUE(keychain->setPropertyListValue(item, "second"));
    EXPECT_EQ(keychain->propertyListValue(item), "second");
    ASSERT_TRUE(keychain->updateItem(item, xml("third")));
    EXPECT_EQ(keychain->propertyListValue(item), "third");
    ASSERT_TRUE(keychain->setItem(item, xml("fourth")));
    EXPECT_EQ(keychain->propertyListValue(item), "fourth");
    ASSERT_TRUE(keychain->deleteItem(item));
    EXPECT_EQ(keychain->propertyListValue(item), Json::object());
    ASSERT_TRUE(keychain->addItem(item, xml("fifth")));
    EXPECT_EQ(keychain->propertyListValue(item), "fifth");

    // Another item keeps its own value.
    KeychainAttributes other{"s", "a", "", "", "", ""};
    ASSERT_TRUE(keychain->setPropertyListValue(other, "other"));
    EXPECT_EQ(keychain->propertyListValue(other), "other");
    EXPECT_EQ(keychain->propertyListValue(item), "fifth");
    EXPECT_EQ(reloaded()->propertyListValue(item), "fifth");
}

TEST_F(KeychainTest, ConcurrentWritersKeepEveryItem) {
    auto keychain = Keychain::sharedKeychain();
    constexpr int kThreads = 4, kItemsEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([keychain, t] {
            for (int i = 0; i < kItemsEach; ++i) {
                std::string account = std::to_string(t) + "-" + std::to_string(i);
                keychain->setItem({"svc", account, "", "", "", ""}, bytes(account));
                keychain->findItem({"svc", account, "", "", "", ""});
            }
        });
    for (auto& thread : threads) thread.join();

    keychain = reloaded();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kItemsEach; ++i) {
            std::string account = std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(keychain->findItem({"svc", account, "", "", "", ""}), bytes(account)) << account;
        }
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(Sandbox::libraryPath()),
              (std::vector<std::string>{"Caches", "Keychain.json", "Preferences"}));
}
