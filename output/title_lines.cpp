// Title lines: a project text broken at blanks into up to three lines.
#include "output/title_lines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/title_texts.h"
#include "output/load_results.h"

namespace {

// Each text takes one of three paths by its length L against the limit n: whole below n, broken
// near its middle up to 2n - 1, word-wrapped from 2n on. The form functions at the end feed
// project texts through SplitTitleIntoFields, which splits into local buffers and then copies to
// the fields.
constexpr std::size_t kLineBuffer = 52;

// Clips to n - 1 characters and to the buffer, and always terminates; n of 0 or less gives an
// empty line.
void Put(char* line, std::string_view text, int n) {
    const std::size_t room = std::min<std::size_t>(n > 0 ? n - 1 : 0, kLineBuffer - 1);
    const std::size_t len = std::min(text.size(), room);
    std::memcpy(line, text.data(), len);
    line[len] = '\0';
}

// Texts of 2n characters or more: word wrap into the lines allowed.
int WrapLines(std::string_view s, char* const lines[3], int n, int allowed) {
    const std::size_t width = n > 1 ? static_cast<std::size_t>(n - 1) : 0;
    int made = 0;
    std::string_view rest = s;
    while (made < allowed && (made == 0 || !rest.empty())) {
        if (made == allowed - 1 || rest.size() <= width) {
            Put(lines[made++], rest, n);
            break;
        }
        // The search includes index width itself: with n = 25 a blank at index 24 still gives a
        // full 24-character line.
        std::size_t cut = rest.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) {
            Put(lines[made++], rest.substr(0, width), n);
            rest.remove_prefix(width);
        } else {
            Put(lines[made++], rest.substr(0, cut), n);
            rest.remove_prefix(cut + 1);
        }
    }
    return made;
}

}  // namespace

void SplitText3Lines(const char* source, char* line1, char* line2, char* line3, int n, int* count) {
    // Paths that make fewer lines leave the others untouched, and SplitTitleIntoFields copies all
    // three.
    line1[0] = line2[0] = line3[0] = '\0';
    const std::string_view s(source ? source : "");
    const int L = static_cast<int>(s.size());
    if (L < n) {
        Put(line1, s, n + 1);
        *count = 1;
        return;
    }
    const int m = L / 2;
    if (m >= n) {
        char* const lines[3] = {line1, line2, line3};
        *count = WrapLines(s, lines, n, std::clamp(*count, 1, 3));
        return;
    }
    int k = m;
    while (s[k] != ' ' && k > 0) --k;
    if (k > 0) {
        Put(line1, s.substr(0, k), n + 1);
        const int r = L - k;
        if (r < n) {
            Put(line2, s.substr(k + 1, r - 1), n + 1);
            *count = 2;
        } else if (*count == 3) {
            int j = r / 2;
            while (k + j < L && s[k + j] != ' ' && j < n) ++j;
            Put(line2, s.substr(k + 1, std::min(j, n - 1)), n);
            Put(line3, s.substr(std::min(k + j, L)), n);
            *count = 3;
        } else {
            Put(line2, s.substr(k + 1), n);
            *count = 2;
        }
        return;
    }
    // No blank was found from the middle back to index 1, so the break is sought forward from the
    // start.
    k = 0;
    while (k < L && s[k] != ' ' && k < n) ++k;
    Put(line1, s.substr(0, k), n);
    Put(line2, s.substr(std::min(k + 1, L)), n);
    *count = 2;
}

void SplitTitleIntoFields(const char* source, int n, char* field1, char* field2, char* field3) {
    char line1[kLineBuffer], line2[kLineBuffer], line3[kLineBuffer];
    // Read as the number of lines allowed before it returns the number made.
    int count = 3;
    SplitText3Lines(source, line1, line2, line3, n, &count);
    if (count == 1) {
        std::strcpy(field1, line2);
        std::strcpy(field2, line1);
    } else {
        std::strcpy(field1, line1);
        std::strcpy(field2, line2);
    }
    std::strcpy(field3, line3);
}

void SplitShtamp3Titles() {
    SplitTitleIntoFields(gPrjText4, 51, gShtamp3.Text57, gShtamp3.Text58, gShtamp3.Text59);
    SplitTitleIntoFields(gPrjText3, 30, gShtamp3.Text60, gShtamp3.Text61, gShtamp3.Text62);
    SplitTitleIntoFields(gPrjText2, 25, gShtamp3.Text72, gShtamp3.Text73, gShtamp3.Text74);
}

// Same text and limit as in forms 3 and 5, so the breaks agree across the three.
void SplitShtamp4Title() {
    SplitTitleIntoFields(gPrjText2, 25, gShtamp4.Text76, gShtamp4.Text77, gShtamp4.Text78);
}

void SplitShtamp5Title() {
    SplitTitleIntoFields(gPrjText2, 25, gShtamp5.Text53, gShtamp5.Text54, gShtamp5.Text55);
}
