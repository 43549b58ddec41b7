// Lists of element numbers as the engineer types them ("1-5 8 10 r 20 5").
#pragma once

#include <cstdint>

// Error bits of ParseNumberList (bit n of errors[0]).
enum : std::uint8_t {
    kListNotInteger = 1 << 0,  // an item is not an integer
    kListSyntax = 1 << 1,      // a list starting with r/R/-, a bad range end or step
    kListEmpty = 1 << 2,       // the list yields no number
    kListBackward = 1 << 3,    // a range whose end is below its start
    kListOutOfRange = 1 << 4,  // a number outside 1..max
    kListRepeated = 1 << 5,    // a number given twice
};

// Reads a list of element numbers separated by blanks or ';': "a-b" is a..b, "a r b s" is a, a+s,
// ... up to b. The numbers found go to `numbers` in ascending order (room for `max`) and their
// count to *count; errors[0] gets the error bits. Returns 1 when bit 0..3 is set, -1 when only
// bit 4 or 5 is, else 0. A step below 1 is a syntax error.
int ParseNumberList(const char* text, std::uint16_t max, std::uint16_t* count,
                    std::uint16_t* numbers, std::uint8_t* errors);
