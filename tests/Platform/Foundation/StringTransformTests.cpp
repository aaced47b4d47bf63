#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "NSString+ComposedCharacters.h"
#include "NSString+Transform.h"

using namespace NSString_ComposedCharacters;
using namespace NSString_Transform;

TEST(StringTransform, LatinWithoutDiacriticsForSearching) {
    struct Case {
        const char* text;
        const char* latin;
    };
    for (auto [text, latin] : {
             Case{"猫", "mao"},
             Case{"猫Cat咪", "mao Cat mi"},
             Case{"北京 Beijing", "bei jing Beijing"},
             Case{"Café crème", "Cafe creme"},
             Case{"猫🇨🇳", "mao🇨🇳"},
             Case{"abc 123", "abc 123"},
             Case{"", ""},
         }) {
        EXPECT_EQ(latinWithoutDiacritics(text), latin) << text;
    }
}

TEST(StringTransform, TypedLatinComesOutAsTheTransformsWouldGiveIt) {
    // Letters, digits and blanks come through unchanged; punctuation next
    // to a letter gets a blank from the Mandarin transform, so text with
    // any goes through the transforms in full.
    std::string alphabet = " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> texts = {"ni hao", "EL", "  m4 ", alphabet, "ni!hao", "a[b]", "x,y", "Cat猫", "e\u0301"};
    for (char c : alphabet) texts.emplace_back(std::string("a") + c + "Z");
    for (const auto& text : texts) {
        std::string full = *stringByApplyingTransform(*stringByApplyingTransform(text, kMandarinToLatin), kStripDiacritics);
        EXPECT_EQ(latinWithoutDiacritics(text), full) << text;
    }
    EXPECT_EQ(latinWithoutDiacritics("ni!hao"), "ni! hao");
}

TEST(StringTransform, NamedTransformsAndUnknownOnes) {
    EXPECT_EQ(stringByApplyingTransform("猫咪", kMandarinToLatin), "māo mī");
    EXPECT_EQ(stringByApplyingTransform("ひらがな", kToLatin), "hiragana");
    EXPECT_EQ(stringByApplyingTransform("Ångström", kStripDiacritics), "Angstrom");
    EXPECT_EQ(stringByApplyingTransform("Moskva", "Cyrillic-Latin", true), "Москва");
    EXPECT_EQ(stringByApplyingTransform("猫", "No-Such-Transform"), std::nullopt);
}

TEST(ComposedCharacters, EmojiSequencesCountAsOneCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
        std::size_t units;
    };
    const Case cases[] = {
        {"flag", "🇨🇳", 1, 4},
        {"two flags", "🇨🇳🇺🇸", 2, 8},
        {"keycap", "1\uFE0F\u20E3", 1, 3},
        {"skin tone", "👍🏽", 1, 4},
        {"family", "👨\u200D👩\u200D👧\u200D👦", 1, 11},
        {"combining accent", "e\u0301", 1, 2},
        {"mixed", "a猫😀", 3, 4},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(composedCharacterCount(c.text), c.count) << c.name;
        EXPECT_EQ(UTF16::length(c.text), c.units) << c.name;
    }
}

TEST(ComposedCharacters, RangesAndEnumeration) {
    std::string text = "a🇨🇳1\uFE0F\u20E3";
    EXPECT_EQ(composedCharacterRanges(text),
              (std::vector<NSRange>{NSMakeRange(0, 1), NSMakeRange(1, 4), NSMakeRange(5, 3)}));
    EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, 3), NSMakeRange(1, 4));
    EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, 0), NSMakeRange(0, 1));
    EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, 99), NSMakeRange(8, 0));
    EXPECT_EQ(rangeOfComposedCharacterSequencesForRange(text, NSMakeRange(2, 4)), NSMakeRange(1, 7));
    EXPECT_EQ(rangeOfComposedCharacterSequencesForRange(text, NSMakeRange(0, NSNotFound)), NSMakeRange(0, 8));

    std::vector<std::string> seen;
    enumerateComposedCharacterSequences(text, [&](const std::string& sequence, NSRange range, bool& stop) {
        seen.push_back(sequence);
        EXPECT_EQ(UTF16::substring(text, range), sequence);
        stop = seen.size() == 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "🇨🇳"}));
}

TEST(StringTransform, SharedAcrossThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                if (latinWithoutDiacritics("猫Cat咪") != "mao Cat mi") ++wrong;
                if (composedCharacterCount("👍🏽🇨🇳") != 2) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}
