// The files a later launch reads back from the sandbox, as a damaged disk
// or a hand edit may leave them: the input is written as the user defaults
// file and as the keychain file. Every typed read of every stored key
// answers without failing, and after a change is written through, what was
// read before reads the same from the rewritten files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "JsonParsing.h"
#include "Keychain.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"

namespace {

// The keys the file names, and a few the app uses.
std::vector<std::string> keysOf(const Json& file) {
    std::vector<std::string> keys = {"token", "LoginUid", "pushRegistrationId"};
    if (file.is_object())
        for (const auto& [key, entry] : file.items()) keys.push_back(key);
    return keys;
}

void readEveryWay(const NSUserDefaults& defaults, const std::string& key) {
    (void)defaults.stringForKey(key);
    (void)defaults.integerForKey(key);
    (void)defaults.doubleForKey(key);
    (void)defaults.boolForKey(key);
    (void)defaults.dataForKey(key);
    (void)defaults.dateForKey(key);
    (void)defaults.arrayForKey(key);
    (void)defaults.dictionaryForKey(key);
}

void checkDefaults(const Json& file) {
    const auto keys = keysOf(file);
    std::vector<std::pair<Json, std::optional<std::vector<uint8_t>>>> before;
    {
        auto defaults = NSUserDefaults::create();
        FUZZ_CHECK(defaults, "user defaults refuse a file");
        for (const auto& key : keys) {
            readEveryWay(*defaults, key);
            before.emplace_back(defaults->objectForKey(key), defaults->dataForKey(key));
        }
        defaults->setObject("written", "fuzz.change");
    }
    auto again = NSUserDefaults::create();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "fuzz.change") continue;
        FUZZ_CHECK(again->objectForKey(keys[i]) == before[i].first, "a stored value changed when the file was rewritten");
        FUZZ_CHECK(again->dataForKey(keys[i]) == before[i].second, "stored bytes changed when the file was rewritten");
    }
    FUZZ_CHECK(again->stringForKey("fuzz.change") == "written", "a change was not written through");
}

// The items a keychain file names, by their attributes as the file gives them.
std::vector<KeychainAttributes> itemsOf(const Json& file) {
    std::vector<KeychainAttributes> items = {Keychain::deviceIdentifierItem()};
    if (!file.is_object() || !file.contains("items") || !file["items"].is_array()) return items;
    for (const Json& entry : file["items"]) {
        if (!entry.is_object()) continue;
        auto text = [&](const char* name) {
            auto it = entry.find(name);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        items.push_back({text("service"), text("account"), text("generic"), text("label"), text("description"),
                         text("accessGroup")});
    }
    return items;
}

void checkKeychain(const Json& file) {
    const auto items = itemsOf(file);
    std::vector<std::optional<std::vector<uint8_t>>> before;
    KeychainAttributes changed;
    changed.service = "fuzz";
    changed.account = "change";
    {
        auto keychain = Keychain::create();
        FUZZ_CHECK(keychain, "the keychain refuses a file");
        for (const auto& item : items) {
            before.push_back(keychain->findItem(item));
            (void)keychain->propertyListValue(item);
        }
        keychain->setItem(changed, {1, 2, 3});
    }
    auto again = Keychain::create();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == changed) continue;
        FUZZ_CHECK(again->findItem(items[i]) == before[i], "a keychain item changed when the file was rewritten");
    }
    FUZZ_CHECK(again->findItem(changed) == std::vector<uint8_t>({1, 2, 3}), "a keychain change was not written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Json file = JsonParsing::parse(text);
    if (NSFileManager::writeAtomically(NSUserDefaults::filePath(), text, 0600)) checkDefaults(file);
    if (NSFileManager::writeAtomically(Keychain::filePath(), text, 0600)) checkKeychain(file);
    FuzzEnvironment::finishInput();
    return 0;
}
