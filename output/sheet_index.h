// The picture of what a sheet holds so far: the lines drawn on it and the boxes of its texts, as a
// reader of its DXF file or of its device sees them, kept in a uniform grid so that what stands
// near a place is found without looking at the whole sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "output/drawing_kit.h"
#include "platform/dc.h"

// ---- Text boxes --------------------------------------------------------------------------------

// The box of a text's characters in device units (y downward): a parallelogram from the start of
// its baseline (corner 0) along it (corner 1), then up to the height of a capital (corners 2 and
// 3), leaning with the style's obliquing in DXF. Blanks at either end take room but are not ink:
// the box covers the characters between them.
struct TextQuad {
    double x[4] = {};
    double y[4] = {};
    double Left() const;
    double Right() const;
    double Top() const;
    double Bottom() const;
    // The box grown by `along` on both ends of its baseline and by `across` below the baseline
    // and above the top.
    TextQuad Grown(double along, double across) const;
    bool Empty() const { return x[0] == x[1] && y[0] == y[1]; }
};

// The width of a text in DXF as a reader draws it in the program's text style: the advance of
// each character of the simplex strokes, in 21sts of the capital height, times the height and the
// width factor. The DXF escapes ("\U+2205", "%%c", "%%d", "%%p") count as the characters they
// stand for; "%%u" and "%%o" as nothing. `height` in any unit; the width comes in the same one.
double DxfTextWidth(std::string_view text, double height);

// The box of `text` written at (x, y) hanging on it by `anchor` (on the baseline), turned by
// `angleTenths` (tenths of a degree counter-clockwise on the sheet) and `scale` times the
// label height of the road (a step smaller than the label's own height): in DXF the style's text
// height, width factor and obliquing of gDraw; on a device the selected font's extent and
// ascent.
TextQuad TextQuadAt(Dc* dc, int x, int y, std::string_view text, TextAnchor anchor, int angleTenths,
                    double scale = 1.0);

// The box of a text that the primitives have just drawn at (x1, y1) (a fitted one up to (x2,
// y2)), with the alignment and the angle it was drawn with: in DXF gDraw's justification and
// angle (a centred or right-justified text stands on its second point, as a reader takes it); on
// a device the selected alignment and the font's escapement.
TextQuad DrawnTextQuad(Dc* dc, int x1, int y1, std::string_view text, int x2, int y2);

// A text the primitives have just written in DXF, as its box is made from it: its points and
// gDraw's justification, angle and text style then. The sheet's index measures it only when a
// label first looks near it.
struct DxfTextDrawn {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int16_t justification = 0;
    std::int16_t angleDegrees = 0;
    double height = 0;  // the style's text height (mm) times the device units per mm
    double widthFactor = 0;
    double oblique = 0;  // degrees
};
DxfTextDrawn DxfTextAsDrawn(int x1, int y1, int x2, int y2);
// Its box, as DrawnTextQuad gives it on the DXF road.
TextQuad QuadOfDxfText(const DxfTextDrawn& drawn, std::string_view text);

// The height of a capital on the road, in device units: the style's text height in DXF, the
// selected font's ascent on a device.
double RoadTextHeight(Dc* dc);

// ---- Geometry ----------------------------------------------------------------------------------

// The length of the segment inside the box (0 when it stays outside).
double SegmentInside(double x1, double y1, double x2, double y2, const TextQuad& q);
// Whether two segments cross or touch, other than at points within `tolerance` of an end of
// either.
bool SegmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                   double dy, double tolerance);
// Whether two boxes share any area.
bool QuadsMeet(const TextQuad& a, const TextQuad& b);

// ---- The index ---------------------------------------------------------------------------------

class SheetIndex {
public:
    struct Entry {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends
        int textAt = -1;                       // a text's place among the texts; -1 for a line
        std::int16_t layer = -1;               // the DXF layer it was drawn on
        bool broken = false;                   // a dashed or dash-dot line
        // A chord of an arc or circle: the arc's first chord and its number of chords, so that
        // what lies of the whole arc in a text's box is measured, as a reader sees one curve.
        int arcFirst = -1;
        std::int16_t arcChords = 0;
        bool Text() const { return textAt >= 0; }
    };

    // Empties the index; `cell` is the side of its grid's cells in device units. Only what lies
    // within the region (the sheet and some room around it) is filed in the grid: an entry
    // beyond it keeps its number but is found nowhere.
    void Clear(double cell, double left, double top, double right, double bottom);
    // Each returns the entry's number: entries are numbered in the order they come, from 0.
    int AddLine(double x1, double y1, double x2, double y2, std::int16_t layer = -1,
                bool broken = false);
    int AddText(const TextQuad& quad, std::string_view value, std::int16_t layer = -1);
    // Makes the `count` lines from `first` on the chords of one arc.
    void JoinArc(int first, int count);
    // How much of the line entry lies inside the box: of the whole arc for an arc's chord.
    double LineInside(const Entry& e, const TextQuad& q) const;
    // A DXF text, measured when it is first filed; one whose box is empty is found nowhere.
    int AddDxfText(const DxfTextDrawn& drawn, std::string_view value, std::int16_t layer = -1);
    int Size() const { return static_cast<int>(entries_.size()); }
    const Entry& At(int id) const { return entries_[static_cast<size_t>(id)]; }
    const TextQuad& QuadOf(const Entry& e) const { return quads_[static_cast<size_t>(e.textAt)]; }
    std::string ValueOf(const Entry& e) const;
    std::string_view ViewOf(const Entry& e) const;

    // Takes the entry out of the grid: it keeps its number but is found nowhere until it is filed
    // again by Refile (a label's entries while another place is tried for it). Withdrawing an
    // entry twice, or one found nowhere, does nothing.
    void Withdraw(int id);
    // Files a withdrawn entry again where it was.
    void Refile(int id);

    // The numbers of the entries filed in the cells that the rectangle touches, each once. The
    // entries are filed in the grid when first asked for, so that a sheet that places no label
    // pays nothing for the grid.
    std::vector<int> Near(double left, double top, double right, double bottom);
    // The same entries in the same order, each handed to `meets` until it answers true; whether
    // one did. Nothing is copied: a label's check stops at the first thing it meets.
    template <class Meets>
    bool FirstNear(double left, double top, double right, double bottom, Meets&& meets);

private:
    // The cells a query covers, after the entries not yet filed are filed; false when it covers
    // none.
    bool StartQuery(double left, double top, double right, double bottom, int* c0, int* c1, int* r0,
                    int* r1);
    struct Node {
        int id;
        int next;
    };
    // The cell of a point, clamped into the grid.
    int Column(double x) const;
    int Row(double y) const;
    void File(int column, int row, int id);
    void Unfile(int column, int row, int id);
    // Files (or unfiles) the entry in each cell it covers.
    using PutInCell = void (SheetIndex::*)(int column, int row, int id);
    void FileLine(int id, PutInCell put);
    void FileText(int id, PutInCell put);
    // The same for an entry of the index, after the entries not filed yet are filed.
    void Put(int id, PutInCell put);
    // Files the entries not filed yet.
    void FileWaiting();
    // The part of the segment within the region; false when none is.
    bool Clip(double* x1, double* y1, double* x2, double* y2) const;
    double cell_ = 50;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<Entry> entries_;
    std::vector<TextQuad> quads_;
    // Per text the DXF text it is still to be measured from (its place among drawn_), or -1.
    std::vector<int> unmeasured_;
    std::vector<DxfTextDrawn> drawn_;
    std::string characters_;         // the texts' characters one after another
    std::vector<size_t> valueEnds_;  // where each text's characters end
    std::vector<int> heads_;         // per cell the last node filed there, -1 for none
    std::vector<Node> nodes_;
    int filed_ = 0;  // the entries filed in the grid so far
    // Per entry the last query that found it, so that each query finds it once.
    std::vector<std::uint32_t> seen_;
    std::uint32_t query_ = 0;
};

template <class Meets>
bool SheetIndex::FirstNear(double left, double top, double right, double bottom, Meets&& meets) {
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!StartQuery(left, top, right, bottom, &c0, &c1, &r0, &r1)) return false;
    for (int r = r0; r <= r1; ++r) {
        const int* row = heads_.data() + static_cast<size_t>(r) * static_cast<size_t>(columns_);
        for (int c = c0; c <= c1; ++c) {
            for (int n = row[c]; n >= 0;) {
                const Node& node = nodes_[static_cast<size_t>(n)];
                n = node.next;
                std::uint32_t& seen = seen_[static_cast<size_t>(node.id)];
                if (seen == query_) continue;
                seen = query_;
                if (meets(node.id)) return true;
            }
        }
    }
    return false;
}
