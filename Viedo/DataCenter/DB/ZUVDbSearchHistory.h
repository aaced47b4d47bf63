#pragma once
// The texts the user searched for, newest first, one row per text. Each
// row keeps the text's Latin transliteration without tone marks
// (searchlike), so typing "mao" finds an earlier search for "猫". Rows of
// table ZUVDbSearchHistory: desc, time (device clock, seconds since 1970),
// searchlike. An object of this class is also one row.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "NSDate.h"

class ZUVDbSearchHistory : public ZUVBaseDAO {
public:
    static std::shared_ptr<ZUVDbSearchHistory> create() { return createObject<ZUVDbSearchHistory>(); }

    // The whole history for a null-like keyword; otherwise the searches
    // whose transliteration contains the keyword's ("%" and "_" in it match
    // anything, Latin letters in any case). Newest first.
    static std::vector<std::string> searchHistory(const std::optional<std::string>& keyword);
    // Records a search, or moves an earlier one with the same text to the
    // top; a null-like text records nothing.
    static void insertSearchHistory(const std::optional<std::string>& text);
    // Deletes the entry; YES for a null-like text.
    static bool deleteSearchHistory(const std::optional<std::string>& text);

    // Mandarin to toneless pinyin, Latin letters kept ("猫" -> "mao").
    static std::string transliteration(const std::string& text);

    std::string desc;
    NSDate time;
    std::string searchlike;
};
