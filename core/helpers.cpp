// Shared helpers: strings, boxes, printer choice, rounding, number lists and number parsing.
#include "core/helpers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/memory.h"
#include "core/string_table.h"
#include "platform/paths.h"

// Turns looked-up strings, program paths and typed numbers into checked values for the rest of the
// program, and shows boxes. LoadStr and GetProgramPath write into the fixed buffers below, so they
// share their result with every earlier caller. The printf-style boxes hand their arguments to one
// formatter, and FatalBox goes through them before it ends the program. ParseNumberList drives a
// reader that cuts text into tokens, marks each number in a table and then collects the marks, so
// the output is ascending without a sort. The strict parsers report failure through an error byte,
// because 0 is also a valid result.
char gStrBuf[512];
char gPathBuf[kMaxPath];
WindowRef gMsgOwner = nullptr;
std::uint8_t gMenuState[100];
std::unique_ptr<PrinterSettings> gPrinterDevMode;

namespace {

// Copies at most size - 1 bytes of text and a NUL into buffer.
void CopyCut(char* buffer, std::size_t size, const char* text) {
    std::size_t n = std::strlen(text);
    // size must be at least 1: with 0 the subtraction wraps to a huge limit and nothing is cut.
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// vsnprintf uses up args, so each caller starts its own va_list, ends it after this call and does
// not read from it again.
int ShowFormatted(WindowRef owner, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    GetUi().MessageBox(owner, text, "", BoxIcon::Stop, BoxButtons::Ok);
    return 0;
}

}  // namespace

// A missing string leaves gStrBuf untouched, still holding an earlier text; test the returned
// pointer, not the buffer.
char* LoadStr(int id) {
    const char* text = FindString(id);
    if (!text) return nullptr;
    CopyCut(gStrBuf, sizeof gStrBuf, text);
    return gStrBuf;
}

std::string PathForMessage(std::string_view path) {
    if (path.size() <= kMessagePathBytes) return std::string(path);
    constexpr std::string_view kGap = "...";
    // The end names the file: it keeps the larger part.
    constexpr std::size_t kHead = (kMessagePathBytes - kGap.size()) / 3;
    // With 120 bytes in all, the gap takes 3, the head 117 / 3 = 39 and the tail the remaining 78,
    // so a shortened path is exactly 120 bytes long.
    constexpr std::size_t kTail = kMessagePathBytes - kGap.size() - kHead;
    std::string shown(path.substr(0, kHead));
    shown += kGap;
    shown += path.substr(path.size() - kTail);
    return shown;
}

char* GetProgramPath(const char* fileName) {
    std::string path = ProgramFolder();
    // A null fileName counts as an empty one.
    path += FileNamePart(fileName ? fileName : "");
    CopyCut(gPathBuf, sizeof gPathBuf, path.c_str());
    return gPathBuf;
}

// The owner is read at the time of the call, so a value put into gMsgOwner affects only the boxes
// that follow.
int MsgBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowFormatted(gMsgOwner, format, args);
    va_end(args);
    return 0;
}

int MsgBoxNoOwner(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowFormatted(nullptr, format, args);
    va_end(args);
    return 0;
}

int MsgBoxOwner(WindowRef owner, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowFormatted(owner, format, args);
    va_end(args);
    return 0;
}

// With fewer than four lines the caller must close the list with nullptr, since nothing else tells
// the loop where the arguments end. A null first line reads no further arguments and shows an
// empty box.
void FatalBox(const char* line, ...) {
    const char* lines[4] = {line, nullptr, nullptr, nullptr};
    int count = line ? 1 : 0;
    va_list args;
    va_start(args, line);
    while (count > 0 && count < 4) {
        const char* next = va_arg(args, const char*);
        if (!next) break;
        lines[count++] = next;
    }
    va_end(args);
    // The lines are arguments of constant formats, so percent signs inside them are shown as they
    // are.
    switch (count) {
        case 0:
            MsgBoxNoOwner("%s", "");
            break;
        case 1:
            MsgBoxNoOwner("%s", lines[0]);
            break;
        case 2:
            MsgBoxNoOwner("%s\n%s", lines[0], lines[1]);
            break;
        case 3:
            MsgBoxNoOwner("%s\n%s\n%s", lines[0], lines[1], lines[2]);
            break;
        default:
            MsgBoxNoOwner("%s\n%s\n%s\n%s ", lines[0], lines[1], lines[2], lines[3]);
            break;
    }
    // The header declares FatalBox as noreturn, so control must not come back from this call.
    EndProgram(1);
}

// The text is not a format: percent signs need no doubling here, unlike in MsgBox. A null text or
// a missing caption string becomes an empty one.
int ErrorBox(WindowRef owner, const char* text) {
    char body[512];
    char caption[512];
    CopyCut(body, sizeof body, text ? text : "");
    const char* error = FindString(10000);
    CopyCut(caption, sizeof caption, error ? error : "");
    return GetUi().MessageBox(owner, body, caption, BoxIcon::Stop, BoxButtons::Ok);
}

int ErrorBoxId(WindowRef owner, int id) {
    const char* text = FindString(id);
    return ErrorBox(owner, text ? text : "");
}

// The returned pointer is borrowed: gPrinterDevMode keeps ownership, and the next successful
// choice destroys the settings it points to.
PrinterSettings* ChoosePrinter(WindowRef owner) {
    std::unique_ptr<PrinterSettings> chosen = GetUi().ChoosePrinter(owner);
    if (!chosen) return nullptr;
    gPrinterDevMode = std::move(chosen);
    return gPrinterDevMode.get();
}

void CenteredPosition(const RECT& reference, const RECT& window, std::int32_t& left,
                      std::int32_t& top) {
    std::int32_t refWidth = reference.right - reference.left;
    std::int32_t refHeight = reference.bottom - reference.top;
    std::int32_t width = window.right - window.left;
    std::int32_t height = window.bottom - window.top;
    // A window 300 wide over a reference from 100 to 900 gets left = 100 + (800 - 300) / 2 = 350.
    // A window wider than the reference gives a negative half and starts to the left of it.
    left = reference.left + (refWidth - width) / 2;
    top = reference.top + (refHeight - height) / 2;
    // Only the left and top edges are held at 0; a window may still reach past the right or bottom
    // of the reference.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
}

// Splits the length into whole steps and a leftover fraction, and mode decides whether the
// fraction earns one more step. For length 1.3 and step 0.5 the quotient is 2.6: mode 0 gives 1.0,
// modes 1 and 2 give 1.5.
void RoundToStep(float* length, int mode, float step) {
    // A zero step cannot be divided by, and infinities and NaN have no multiple to round to, so
    // the length stays as it is.
    if (step == 0.0f || !std::isfinite(*length) || !std::isfinite(step)) return;
    long double quotient = static_cast<long double>(*length) / step;
    long double n = std::trunc(quotient);
    // trunc cuts toward zero, so a negative quotient leaves a fraction of zero or below, which
    // passes neither threshold.
    long double fraction = quotient - n;
    switch (mode) {
        case 0:
            break;
        case 1:
            // Exactly half stays down: 1.25 with step 0.5 has the fraction 0.5 and becomes 1.0.
            if (fraction > 0.5L) n += 1;
            break;
        case 2:
            // The small margin keeps a length that lies a hair above a multiple, as float
            // arithmetic can leave it, from gaining a whole step.
            if (fraction > 0.0001L) n += 1;
            break;
        default:
            return;
    }
    *length = static_cast<float>(n * step);
}

// --- Element-number lists --------------------------------------------------------------------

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
    // c is never NUL here because position is below length; strchr would otherwise find the
    // terminator of delimiters and report a match. Nor is it a blank, so a blank among the
    // delimiters only ends words.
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
    // The clamp comes before the cast, since converting a double outside the range of long long is
    // undefined. It also keeps the sums in Range far from overflow.
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    value = static_cast<long long>(v);
    return true;
}

// Holds one pass over one list: Scan moves position_ forward and marks seen_, then Collect reads
// the marks. Error bits are ORed straight into the caller's byte, so one pass can report several
// kinds, and that byte must outlive the reader. seen_ has max + 1 slots so that a number is its
// own index; slot 0 stays unused.
class NumberListReader {
public:
    NumberListReader(const char* text, std::uint16_t max, std::uint8_t& errors)
        : text_(text), length_(std::strlen(text)), max_(max), errors_(errors), seen_(max + 1) {}

    // Scans the list; false when the scan finished early (nothing is collected then).
    bool Scan() {
        std::string token;
        for (;;) {
            // Step 2: the start of an item.
            char d = NextToken(text_, length_, position_, "rR-; ", token);
            if (d == 'r' || d == 'R' || d == '-') {
                errors_ |= kListSyntax;
                return false;
            }
            // Extra semicolons are no error: "1;;2" gives 1 and 2.
            if (d == ';') continue;
            if (token.empty()) return true;
            // Steps 3 to 7: one item, possibly followed at once by the next one's number.
            for (;;) {
                // In "5 7" the search for a range sign after 5 already consumes 7, so Item hands
                // it back in token and the loop goes round without reading another one.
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
        // i is wider than max_, so the loop still ends when max is 65535; a 16-bit counter would
        // wrap to 0.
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
        // The start is marked before the reader knows whether a range follows, which is why Range
        // begins at first + step.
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
            // The rejected word is read next as an item's number, so "3-x" raises kListNotInteger
            // besides kListSyntax and ends the scan.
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
            // Steps are truncated first, so 0.5 arrives here as 0. Range divides by step and
            // relies on this check.
            if (step < 1) {  // a walk that would never end
                errors_ |= kListSyntax;
                return Outcome::NextItem;
            }
        }
        Range(first, last, step);
        return Outcome::NextItem;
    }

    // Step 7: marks first + step, first + 2 step, ... up to last. Values past max only raise
    // the out-of-range bit, so the walk stops at max.
    void Range(long long first, long long last, long long step) {
        if (last < first) {
            errors_ |= kListBackward;
            return;
        }
        // The last value the walk really hits, not the typed end: "3r10 2" gives 3 + 7 / 2 * 2 = 9
        // and marks 5, 7 and 9. With max 9 that raises no out-of-range bit although 10 was typed.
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
    // When Scan gives up, *count and numbers keep their old contents. An integer or syntax bit is
    // set in that case, so the result is 1 and callers must not read the two.
    if (reader.Scan()) {
        *count = reader.Collect(numbers);
        if (*count == 0) errors[0] |= kListEmpty;
    }
    // The graver bits are tested first, so a list with both kinds of error returns 1.
    if (errors[0] & (kListNotInteger | kListSyntax | kListEmpty | kListBackward)) return 1;
    if (errors[0] & (kListOutOfRange | kListRepeated)) return -1;
    return 0;
}

// For n = 10 this reads byte 1, bit 2. The caller must supply at least n / 8 + 1 bytes, as there
// is no length to check.
int IsBitSet(const std::uint8_t* bits, int n) { return (bits[n / 8] >> (n % 8)) & 1; }

void SetBit(std::uint8_t* bits, int n) { bits[n / 8] |= static_cast<std::uint8_t>(1u << (n % 8)); }

// --- Number fields and strict parsers --------------------------------------------------------

int ParseDlgNumber(const char* text, float* value) {
    float v = 0.0f;
    // "inf", "nan" and values beyond the float range are no number a field can hold.
    if (text && std::sscanf(text, "%g", &v) == 1 && std::isfinite(v)) {
        *value = v;
        // Text after the number is ignored: "12abc" gives 12, where ParseDouble would report an
        // error.
        return 1;
    }
    *value = 0.0f;
    return 0;
}

// "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06" and does not read back as
// the same value.
std::string FormatDlgNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

namespace {

const char* SkipSpaces(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

// Base-10 integer that must fill the whole rest of the text.
long long ParseWhole(const char* text, std::uint8_t* error, bool allowMinus) {
    const char* start = SkipSpaces(text ? text : "");
    *error = 1;
    // strtoll would accept the sign, so it is refused beforehand.
    if (!allowMinus && *start == '-') return 0;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, 10);
    // errno had to be cleared first: strtoll sets it on overflow but does not reset it on success.
    if (*end != '\0' || errno == ERANGE) return 0;
    // Without digits strtoll returns 0 and end stays at start, so an empty text passes the test
    // above. Asking for a leading '0' catches it, and turns away "+0" and "-0" as well.
    if (value == 0 && *start != '0') return 0;
    *error = 0;
    return value;
}

}  // namespace

double ParseDouble(const char* text, std::uint8_t* error) {
    const char* start = SkipSpaces(text ? text : "");
    *error = 0;
    if (*start == '\0') return 0.0;
    char* end = nullptr;
    double value = std::strtod(start, &end);
    // Text without a number leaves end at start, so this test catches it too; a value too large
    // for a double comes back infinite.
    if (*end != '\0' || !std::isfinite(value)) {
        *error = 1;
        return 0.0;
    }
    return value;
}

int ParseInt(const char* text, std::uint8_t* error) {
    long long value = ParseWhole(text, error, true);
    // After a failure ParseWhole returns 0, which is in range, so its error flag stands.
    if (value < INT_MIN || value > INT_MAX) {
        *error = 1;
        return 0;
    }
    return static_cast<int>(value);
}

unsigned ParseUnsigned(const char* text, std::uint8_t* error) {
    long long value = ParseWhole(text, error, false);
    // The test for negative values is still needed: strtoll skips tabs, so a minus sign behind a
    // tab gets past the check in ParseWhole.
    if (value < 0 || value > static_cast<long long>(UINT_MAX)) {
        *error = 1;
        return 0;
    }
    return static_cast<unsigned>(value);
}

// A picture that fits is passed on directly; a larger one is first cropped to its top left corner
// in a temporary bitmap.
void DrawBitmap(Dc& dc, const RECT& rect, const DcBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || rect.right <= 0 || rect.bottom <= 0) return;
    if (rect.right >= bitmap.width && rect.bottom >= bitmap.height) {
        dc.DrawBitmap(rect.left, rect.top, bitmap);
        return;
    }
    DcBitmap part;
    part.width = std::min(rect.right, bitmap.width);
    part.height = std::min(rect.bottom, bitmap.height);
    part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
    for (int y = 0; y < part.height; ++y) {
        // Source rows are bitmap.width apart even though only part.width pixels are taken: in a
        // picture 10 wide cropped to 6, row 2 starts at pixel 20 and gives pixels 20 to 25.
        auto row = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
        part.pixels.insert(part.pixels.end(), row, row + part.width);
    }
    dc.DrawBitmap(rect.left, rect.top, part);
}

// The order matters for overlaps: copying 3 bytes of "abcd" to one byte further on gives "aaaa",
// which memmove would not.
void CopyBytes(void* destination, const void* source, std::size_t n) {
    auto* d = static_cast<unsigned char*>(destination);
    const auto* s = static_cast<const unsigned char*>(source);
    for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
}
