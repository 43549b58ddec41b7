// Lists of element numbers as the engineer types them ("1-5 8 10 r 20 5").
#include "core/number_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/number_parsing.h"

namespace {

// Reads the next token of an element-number list. Blanks are skipped first. A delimiter (one of
// `delimiters`) is consumed and returned with the token holding it; a word runs up to the next
// delimiter, which stays, and 0 is returned. At the end of the text the token is empty and 0 is
// returned, again at every further call.
char NextToken(const char* text, std::size_t length, std::size_t& position, const char* delimiters,
               std::string& token) {
    token.clear();
    while (position < length && text[position] == ' ') ++position;
    if (position >= length) return 0;
    char c = text[position];
    if (std::strchr(delimiters, c)) {
        ++position;
        token.assign(1, c);
        return c;
    }
    while (position < length && !std::strchr(delimiters, text[position])) {
        token += text[position++];
    }
    return 0;
}

// A range end or a step: the word read as a double and truncated to an integer.
bool ReadBound(const std::string& word, long long& value) {
    std::uint8_t error = 0;
    double v = ParseDouble(word.c_str(), &error);
    if (error) return false;
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    value = static_cast<long long>(v);
    return true;
}

class NumberListReader {
public:
    NumberListReader(const char* text, std::uint16_t max, std::uint8_t& errors)
        : text_(text), length_(std::strlen(text)), max_(max), errors_(errors), seen_(max + 1) {}

    // Scans the list; false when the scan finished early (nothing is collected then).
    bool Scan() {
        std::string token;
        for (;;) {
            // The start of an item.
            char d = NextToken(text_, length_, position_, "rR-; ", token);
            if (d == 'r' || d == 'R' || d == '-') {
                errors_ |= kListSyntax;
                return false;
            }
            if (d == ';') continue;
            if (token.empty()) return true;
            // Steps 3 to 7: one item, possibly followed at once by the next one's number.
            for (;;) {
                Outcome outcome = Item(token);
                if (outcome == Outcome::Finish) return false;
                if (outcome == Outcome::End) return true;
                if (outcome == Outcome::NextItem) break;
                // Outcome::Word: token holds the next item's first number.
            }
        }
    }

    std::uint16_t Collect(std::uint16_t* numbers) const {
        std::uint16_t count = 0;
        for (std::size_t i = 1; i <= max_; ++i) {
            if (seen_[i]) numbers[count++] = static_cast<std::uint16_t>(i);
        }
        return count;
    }

private:
    enum class Outcome { Finish, End, NextItem, Word };

    // One item that starts with the word in `token`.
    Outcome Item(std::string& token) {
        std::uint8_t error = 0;
        int first = ParseInt(token.c_str(), &error);
        if (error) {
            errors_ |= kListNotInteger;
            return Outcome::Finish;
        }
        if (first < 1 || first > max_) {
            errors_ |= kListOutOfRange;
            return Outcome::NextItem;
        }
        if (seen_[first]) {
            errors_ |= kListRepeated;
            return Outcome::NextItem;
        }
        seen_[first] = 1;

        char d = NextToken(text_, length_, position_, "rR;- ", token);
        if (d == 0) return token.empty() ? Outcome::End : Outcome::Word;
        if (d == ';') return Outcome::NextItem;

        // A range: its end runs up to the next blank.
        if (NextToken(text_, length_, position_, " ", token) != 0 || token.empty()) {
            errors_ |= kListSyntax;
            return Outcome::NextItem;
        }
        long long last = 0;
        if (!ReadBound(token, last)) {
            errors_ |= kListSyntax;
            return Outcome::Word;
        }
        long long step = 1;
        if (d == 'r' || d == 'R') {
            if (NextToken(text_, length_, position_, "; ", token) != 0 || token.empty()) {
                errors_ |= kListSyntax;
                return Outcome::Finish;
            }
            if (!ReadBound(token, step)) {
                errors_ |= kListSyntax;
                return Outcome::Word;
            }
            if (step < 1) {  // a walk that would never end
                errors_ |= kListSyntax;
                return Outcome::NextItem;
            }
        }
        Range(first, last, step);
        return Outcome::NextItem;
    }

    // Marks first + step, first + 2 step, ... up to last. Values past max only raise
    // the out-of-range bit, so the walk stops at max.
    void Range(long long first, long long last, long long step) {
        if (last < first) {
            errors_ |= kListBackward;
            return;
        }
        long long highest = first + (last - first) / step * step;
        if (highest > max_) errors_ |= kListOutOfRange;
        long long end = highest < max_ ? highest : max_;
        for (long long b = first + step; b <= end; b += step) {
            if (seen_[b]) {
                errors_ |= kListRepeated;
            } else {
                seen_[b] = 1;
            }
        }
    }

    const char* text_;
    std::size_t length_;
    std::size_t position_ = 0;
    std::uint16_t max_;
    std::uint8_t& errors_;
    std::vector<std::uint8_t> seen_;
};

}  // namespace

int ParseNumberList(const char* text, std::uint16_t max, std::uint16_t* count,
                    std::uint16_t* numbers, std::uint8_t* errors) {
    errors[0] = 0;
    NumberListReader reader(text ? text : "", max, errors[0]);
    if (reader.Scan()) {
        *count = reader.Collect(numbers);
        if (*count == 0) errors[0] |= kListEmpty;
    }
    if (errors[0] & (kListNotInteger | kListSyntax | kListEmpty | kListBackward)) return 1;
    if (errors[0] & (kListOutOfRange | kListRepeated)) return -1;
    return 0;
}
