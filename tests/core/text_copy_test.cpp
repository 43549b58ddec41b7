// Copying a text into a fixed field: the room, the limit, a text without its NUL, the zeroed rest.
#include "core/text_copy.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CopyText, RoomAndLimit) {
    struct Case {
        const char* text;
        std::size_t limit;
        const char* expected;
    } cases[] = {
        {"A-I", 100, "A-I"},       // fits
        {"A-III", 100, "A-III"},   // exactly room - 1
        {"A-IIIv", 100, "A-III"},  // one byte too long: cut, still NUL-terminated
        {"A-III", 3, "A-I"},       // the limit is below the room
        {"", 100, ""},             // empty
        {nullptr, 100, ""},        // no text: an empty field
    };
    for (const Case& c : cases) {
        char field[6];
        std::memset(field, 'x', sizeof field);
        const std::size_t n = CopyText(field, c.text, c.limit);
        EXPECT_STREQ(field, c.expected) << (c.text ? c.text : "null") << " limit " << c.limit;
        EXPECT_EQ(n, std::strlen(c.expected));
        for (std::size_t i = n; i < sizeof field; ++i) EXPECT_EQ(field[i], '\0') << i;
    }
}

TEST(CopyText, TextWithoutItsNulIsReadOnlyUpToTheRoom) {
    // The source ends right after its five bytes: a read past them would leave the buffer (and
    // the address sanitizer build reports it).
    char* bytes = new char[5];
    std::memcpy(bytes, "ABCDE", 5);
    char field[6] = {};
    EXPECT_EQ(CopyText(field, bytes, 5), 5u);
    EXPECT_STREQ(field, "ABCDE");
    char small[4];
    EXPECT_EQ(CopyText(small, sizeof small, bytes), 3u);
    EXPECT_STREQ(small, "ABC");
    delete[] bytes;
}

TEST(CopyText, FieldOfNoRoomIsLeftAlone) {
    char c = 'x';
    EXPECT_EQ(CopyText(&c, 0, "text"), 0u);
    EXPECT_EQ(c, 'x');
}

}  // namespace
