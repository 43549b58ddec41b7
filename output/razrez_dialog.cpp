// The cut-section dialog's model: two grids over a copy of the two lists.
#include "output/razrez_dialog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "output/cut_sections.h"
#include "platform/string_table.h"

namespace {

constexpr int kStrHeadY = 11200;  // "Разрез", "Y (м)", "Xн (м)", "Xк (м)"
constexpr int kStrHeadX = 11204;  // then "Разрез" and "X (м)", "Yн (м)", "Yк (м)" from 11205
constexpr int kStrRazrez = 11200;

// The text after leading blanks and without trailing blanks; empty when nothing is left.
std::string Trimmed(const std::string& text) {
    std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    std::size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

void Heads(Grid& grid, int base) {
    grid.SetCellText(1, 0, Str(kStrRazrez));
    for (int c = 2; c <= 4; ++c) grid.SetCellText(c, 0, Str(base + c - 1));
}

}  // namespace

long ParseRazrezInt(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return 0;
    return v;
}

float ParseRazrezReal(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) return 0.0f;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || !(v == v) || v > 1e30 || v < -1e30) return 0.0f;
    return static_cast<float>(v);
}

RazrezDialogModel::RazrezDialogModel() : gridY_(4, kMaxRazrez), gridX_(4, kMaxRazrez) {
    if (gRazrezAtY) std::memcpy(y_.data(), gRazrezAtY, sizeof(RAZREZ) * kMaxRazrez);
    if (gRazrezAtX) std::memcpy(x_.data(), gRazrezAtX, sizeof(RAZREZ) * kMaxRazrez);
    Heads(gridY_, kStrHeadY);
    Heads(gridX_, kStrHeadX);
    Fill(gridY_, y_.data());
    Fill(gridX_, x_.data());
}

void RazrezDialogModel::Fill(Grid& grid, const RAZREZ* list) {
    char text[64];
    for (int row = 1; row <= kMaxRazrez; ++row) {
        const RAZREZ& r = list[row - 1];
        std::snprintf(text, sizeof text, "%d", r.number);
        grid.SetCellText(1, row, text);
        const float values[3] = {r.coord, r.start, r.end};
        for (int c = 0; c < 3; ++c) {
            std::snprintf(text, sizeof text, "%g", values[c]);
            grid.SetCellText(c + 2, row, text);
        }
    }
}

void RazrezDialogModel::Read(const Grid& grid, RAZREZ* list) const {
    for (int row = 1; row <= kMaxRazrez; ++row) {
        RAZREZ& r = list[row - 1];
        const long n = ParseRazrezInt(grid.CellText(1, row));
        r.number =
            n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : static_cast<int32_t>(n));
        r.coord = ParseRazrezReal(grid.CellText(2, row));
        r.start = ParseRazrezReal(grid.CellText(3, row));
        r.end = ParseRazrezReal(grid.CellText(4, row));
    }
}

bool RazrezDialogModel::Accept(WindowRef owner) {
    Read(gridY_, y_.data());
    Read(gridX_, x_.data());
    if (!gRazrezAtY || !gRazrezAtX) return false;
    // The check reads the project's lists: the copy goes there for it and the old lists come
    // back when it finds a fault.
    std::array<RAZREZ, kMaxRazrez> oldY{}, oldX{};
    std::memcpy(oldY.data(), gRazrezAtY, sizeof(RAZREZ) * kMaxRazrez);
    std::memcpy(oldX.data(), gRazrezAtX, sizeof(RAZREZ) * kMaxRazrez);
    std::memcpy(gRazrezAtY, y_.data(), sizeof(RAZREZ) * kMaxRazrez);
    std::memcpy(gRazrezAtX, x_.data(), sizeof(RAZREZ) * kMaxRazrez);
    if (CheckRazrezCoords(owner) == 0) return true;
    std::memcpy(gRazrezAtY, oldY.data(), sizeof(RAZREZ) * kMaxRazrez);
    std::memcpy(gRazrezAtX, oldX.data(), sizeof(RAZREZ) * kMaxRazrez);
    return false;
}
