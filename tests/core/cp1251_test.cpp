// The CP1251 conversion and the compiled-in string table.
#include <gtest/gtest.h>

#include "platform/cp1251.h"
#include "platform/string_table.h"

TEST(Cp1251, RoundTripsEveryDefinedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        // CP1251 assigns no character to 0x98, so the round trip promises nothing for it. Starting
        // at 1 keeps the zero byte out.
        if (b != 0x98) all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, KnownLetters) {
    struct Case {
        const char* utf8;
        const char* cp1251;
    } cases[] = {
        {"Ошибка", "\xCE\xF8\xE8\xE1\xEA\xE0"},
        {"Ёё№", "\xA8\xB8\xB9"},
        {"«»—°", "\xAB\xBB\x97\xB0"},
        {"A∅", "A?"},
    };
    // A character without a CP1251 code becomes one question mark, however many UTF-8 bytes it
    // takes: the empty-set sign has three.
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");  // truncated sequence
}

TEST(StringTable, FindsByIdInCp1251) {
    ASSERT_NE(FindString(10000), nullptr);
    EXPECT_STREQ(FindString(10000), "\xCE\xF8\xE8\xE1\xEA\xE0");
    EXPECT_EQ(FindString(-12345), nullptr);
}
