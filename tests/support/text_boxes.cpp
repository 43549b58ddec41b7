// The boxes of the texts a sheet puts on a recording device, and their legibility faults.
#include "tests/support/text_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <tuple>

#include "platform/cp1251.h"
#include "tests/support/tree_folders.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

DeviceTextBox BoxAlong(const std::string& text, double x, double y, double left, double right,
                       double up, double down, double angle) {
    // Text space: u along the text, v up from the baseline; device y grows downward.
    const double c = std::cos(angle), s = std::sin(angle);
    DeviceTextBox b;
    b.text = text;
    const double uv[4][2] = {{left, -down}, {right, -down}, {right, up}, {left, up}};
    for (int i = 0; i < 4; ++i) {
        b.corners[i][0] = x + uv[i][0] * c - uv[i][1] * s;
        b.corners[i][1] = y - (uv[i][0] * s + uv[i][1] * c);
    }
    return b;
}

// How deep two convex quadrilaterals overlap: the least overlap of their projections on the
// edge normals of both (0 or less when apart).
double SharedDepth(const DeviceTextBox& a, const DeviceTextBox& b) {
    double depth = 1e300;
    for (const DeviceTextBox* q : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const double* p = q->corners[i];
            const double* r = q->corners[(i + 1) % 4];
            double nx = r[1] - p[1], ny = p[0] - r[0];
            const double n = std::hypot(nx, ny);
            if (n < 1e-9) continue;
            nx /= n;
            ny /= n;
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double pa = a.corners[k][0] * nx + a.corners[k][1] * ny;
                const double pb = b.corners[k][0] * nx + b.corners[k][1] * ny;
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            depth = std::min(depth, std::min(amax, bmax) - std::max(amin, bmin));
        }
    }
    return depth;
}

std::string Where(const DeviceTextBox& b) {
    char at[64];
    std::snprintf(at, sizeof at, "' at (%.0f, %.0f)", b.corners[0][0], b.corners[0][1]);
    return "'" + Cp1251ToUtf8(b.text) + at;
}

std::string AcceptedPath() {
    return (SourceFolder() / "tests" / "e2e" / "legibility_accepted.txt").string();
}

}  // namespace

double DeviceTextBox::Left() const {
    return std::min({corners[0][0], corners[1][0], corners[2][0], corners[3][0]});
}
double DeviceTextBox::Right() const {
    return std::max({corners[0][0], corners[1][0], corners[2][0], corners[3][0]});
}
double DeviceTextBox::Top() const {
    return std::min({corners[0][1], corners[1][1], corners[2][1], corners[3][1]});
}
double DeviceTextBox::Bottom() const {
    return std::max({corners[0][1], corners[1][1], corners[2][1], corners[3][1]});
}

void TextBoxDc::TextOut(int x, int y, const char* text, int count) {
    RecordingDc::TextOut(x, y, text, count);
    if (!text || count <= 0) return;
    std::string t(text, static_cast<size_t>(count));
    // Blanks at the ends take room but show nothing.
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const size_t last = t.find_last_not_of(' ');
    const int full = GetTextExtentPoint32(text, count).cx;
    const int lead = first ? GetTextExtentPoint32(text, static_cast<int>(first)).cx : 0;
    const int ink = GetTextExtentPoint32(text + first, static_cast<int>(last - first + 1)).cx;
    const TEXTMETRIC tm = GetTextMetrics();
    const unsigned align = GetTextAlign();
    double start = 0;
    if ((align & TA_CENTER) == TA_CENTER) {
        start = -full / 2.0;
    } else if (align & TA_RIGHT) {
        start = -full;
    }
    // Up from the baseline to the ascent; the reference point's height by the alignment.
    double base = 0;  // the baseline's distance below the reference point
    if ((align & TA_BASELINE) == TA_BASELINE) {
        base = 0;
    } else if (align & TA_BOTTOM) {
        base = -tm.tmDescent;
    } else {
        base = tm.tmAscent;
    }
    const double angle =
        CurrentFont().valid ? CurrentFont().logFont.lfEscapement * kPi / 1800.0 : 0;
    // The baseline's start point: `base` below the reference point across the text.
    const double bx = x + base * std::sin(angle);
    const double by = y + base * std::cos(angle);
    DeviceTextBox b = BoxAlong(t.substr(first, last - first + 1), bx, by, start + lead,
                               start + lead + ink, tm.tmAscent, 0, angle);
    boxes_.push_back(b);
}

int TextBoxDc::DrawText(const char* text, int count, RECT* rect, unsigned format) {
    const int height = RecordingDc::DrawText(text, count, rect, format);
    if (!text || !rect || (format & DT_CALCRECT)) return height;
    const int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    int all = 0;
    const TEXTMETRIC tm = GetTextMetrics();
    for (const DcTextLine& line : LayoutDrawText(*this, text, n, *rect, format, &all)) {
        std::string t(text + line.start, static_cast<size_t>(line.count));
        if (t.find_first_not_of(' ') == std::string::npos) continue;
        DeviceTextBox b =
            BoxAlong(t, line.x, line.y + tm.tmAscent, 0, line.width, tm.tmAscent, 0, 0);
        b.cell = true;
        b.rect = *rect;
        boxes_.push_back(b);
    }
    return height;
}

std::vector<std::string> DeviceLegibilityFaults(const std::string& name,
                                                const std::vector<DeviceTextBox>& boxes,
                                                const RECT& frame, int overlap, bool cells) {
    std::vector<std::string> faults;
    // The title block: from the cells to the frame's lower right corner.
    bool block = false;
    RECT title{frame.right, frame.bottom, frame.right, frame.bottom};
    for (const DeviceTextBox& b : boxes) {
        if (!b.cell) continue;
        block = true;
        title.left = std::min(title.left, b.rect.left);
        title.top = std::min(title.top, b.rect.top);
    }
    std::vector<const DeviceTextBox*> drawing;
    std::set<std::tuple<std::string, long, long>> seen;
    for (const DeviceTextBox& b : boxes) {
        if (b.cell) {
            if (cells && (b.Left() < b.rect.left - overlap || b.Right() > b.rect.right + overlap))
                faults.push_back(name + ": title block text " + Where(b) +
                                 " is wider than its cell");
            continue;
        }
        // The texts below the frame ("Копировал", the format) are the sheet's edge.
        if (b.Top() >= frame.bottom - overlap) continue;
        if (!seen.insert({b.text, std::lround(b.corners[0][0]), std::lround(b.corners[0][1])})
                 .second)
            continue;
        drawing.push_back(&b);
    }
    DeviceTextBox titleBox;
    titleBox.corners[0][0] = titleBox.corners[3][0] = title.left;
    titleBox.corners[1][0] = titleBox.corners[2][0] = title.right;
    titleBox.corners[0][1] = titleBox.corners[1][1] = title.bottom;
    titleBox.corners[2][1] = titleBox.corners[3][1] = title.top;
    for (const DeviceTextBox* b : drawing) {
        if (b->Left() < frame.left - overlap || b->Right() > frame.right + overlap ||
            b->Top() < frame.top - overlap || b->Bottom() > frame.bottom + overlap) {
            faults.push_back(name + ": " + Where(*b) + " crosses the frame");
        } else if (block && SharedDepth(*b, titleBox) > overlap) {
            faults.push_back(name + ": " + Where(*b) + " enters the title block");
        }
    }
    // Pairs through a sort by the left edge: a box meets only those that start before it ends.
    std::sort(drawing.begin(), drawing.end(),
              [](const DeviceTextBox* a, const DeviceTextBox* b) { return a->Left() < b->Left(); });
    for (size_t i = 0; i < drawing.size(); ++i) {
        for (size_t j = i + 1; j < drawing.size() && drawing[j]->Left() < drawing[i]->Right();
             ++j) {
            const DeviceTextBox& a = *drawing[i];
            const DeviceTextBox& b = *drawing[j];
            if (a.Top() >= b.Bottom() || b.Top() >= a.Bottom()) continue;
            if (SharedDepth(a, b) > overlap)
                faults.push_back(name + ": " + Where(a) + " over " + Where(b));
        }
    }
    return faults;
}

std::vector<std::string> AcceptedScreenLines() {
    std::vector<std::string> lines;
    std::ifstream in(AcceptedPath());
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screen/", 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> UnacceptedScreenFaults(const std::string& kind,
                                                const std::vector<std::string>& faults,
                                                std::vector<std::string>* used) {
    std::vector<std::pair<std::string, std::regex>> accepted;
    for (const std::string& line : AcceptedScreenLines()) {
        const size_t tab = line.find('\t');
        const size_t tab2 = line.find('\t', tab + 1);
        if (tab == std::string::npos || tab2 == std::string::npos) continue;
        if (line.substr(7, tab - 7) != kind) continue;
        accepted.push_back({line, std::regex(line.substr(tab + 1, tab2 - tab - 1))});
    }
    std::vector<std::string> left;
    for (const std::string& f : faults) {
        bool hit = false;
        for (const auto& [line, pattern] : accepted) {
            if (std::regex_search(f, pattern)) {
                hit = true;
                if (used) used->push_back(line);
                break;
            }
        }
        if (!hit) left.push_back(f);
    }
    return left;
}
