#pragma once
// The user defaults: typed values under text keys, kept in one JSON file in
// Library/Preferences.
//
// Every change is written through at once (atomically, see NSFileManager),
// so there is nothing pending to lose; setting a value the file already
// holds writes nothing; `synchronize` writes only when the file may not
// hold what is set (a write failed) and says whether the file is current. Reads are lenient the way the phone's are: an
// integer read of the text "12" answers 12, a bool read of "YES" answers
// true, and a missing key answers 0, NO, or an empty optional.
//
// In the file each key holds a one-member object naming the value's kind:
// {"value": <JSON>}, {"data": "<base64>"} or {"date": <seconds since 1970>}.
// A file that does not parse reads as empty defaults.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Json.h"
#include "NSObject.h"

class NSUserDefaults : public NSObject {
public:
    static std::shared_ptr<NSUserDefaults> standardUserDefaults();
    static std::shared_ptr<NSUserDefaults> create() { return createObject<NSUserDefaults>(); }
    bool init() override;

    // The file behind the standard defaults.
    static std::string filePath();

    // Null when missing. Data reads as its base64 text, a date as its number.
    Json objectForKey(const std::string& key) const;
    // Texts as they are, numbers and booleans as their text.
    std::optional<std::string> stringForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::optional<std::vector<uint8_t>> dataForKey(const std::string& key) const;
    // Seconds since 1970; only values stored as dates.
    std::optional<double> dateForKey(const std::string& key) const;
    std::optional<Json> arrayForKey(const std::string& key) const;
    std::optional<Json> dictionaryForKey(const std::string& key) const;

    // Setting null removes the key.
    void setObject(const Json& value, const std::string& key);
    void setInteger(int64_t value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void setData(const std::vector<uint8_t>& value, const std::string& key);
    void setDate(double secondsSince1970, const std::string& key);
    void removeObjectForKey(const std::string& key);

    bool synchronize();

private:
    // The stored entry of `key` ({"value": …}, {"data": …} or {"date": …}),
    // or null.
    Json entry(const std::string& key) const;
    // The value stored with setObject and the typed setters; null for a
    // missing key and for data and dates.
    Json storedValue(const std::string& key) const;
    void store(const std::string& key, Json entry);
    bool writeLocked() const;
    // The file's text of `json`.
    static std::string text(const Json& json);

    mutable std::mutex mutex_;
    Json entries_ = Json::object();
    // Whether the file holds `entries_`: read from it whole, or written
    // last without a failure.
    mutable bool fileCurrent_ = false;
};
