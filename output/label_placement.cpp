// The placement of labels against the sheet's index of what it already holds.
#include "output/label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "graphics/dimensions.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/forwarding_dc.h"
#include "output/sheet_index.h"
#include "output/table_heads.h"
#include "output/title_blocks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Room a label keeps, in mm of paper: from another text along its baseline (so that two values
// on one line do not read as one) and across it. A line counts against a label when this much of
// it runs through the label's box drawn in from its edges by the margins below: a line that only
// grazes a box's edge or corner leaves every character readable.
constexpr double kTextGapAlong = 0.6;
constexpr double kTextGapAcross = 0.3;
constexpr double kLineMarginAlong = 0.15;
constexpr double kLineMarginAcross = 0.1;
constexpr double kLineInside = 0.5;
// A line that runs along a text within this much of its box (mm), under or over it for half the
// text's length or more, reads as its dimension line or underline: it counts against it as well.
constexpr double kLineAlong = 0.5;
// A drawn line counts as lying along a label's own line within this distance (mm).
constexpr double kOwnLineTolerance = 0.15;
// The grid of the index: cells of 5 mm of paper.
constexpr double kCellMm = 5.0;
// The index covers the frame and this much around it (mm).
constexpr double kRegionMarginMm = 10.0;
// An arc is kept as chords of at most this many degrees: a whole circle in this many.
constexpr double kArcStep = 15.0;
constexpr int kMaxChords = 24;

double Mm(double mm) { return mm * gDraw.unitsPerMm; }

// ---- The sheet ---------------------------------------------------------------------------------

// The rule's places of the labels still waiting in a deferred scope: kept free for them by the
// labels placed before them, so that one that finds no other place stands where it always stood
// without meeting a label moved there. Its texts' boxes and its lines, in an index of their own,
// each entry with the label it is kept for; its texts alone again in another, which the lines of
// a label look through (a leader crosses no text kept, and may cross the lines).
struct Reservations {
    SheetIndex index;
    std::vector<int> owner;     // per entry of the index, the label it is kept for
    SheetIndex texts;
    std::vector<int> textOwner;  // the same for the texts alone
    // Per label of the scope, whether it still waits: kWaiting, or kLast (its place is kept from
    // other texts, not from leaders crossing it: a label left to the end, which stands there only
    // where it finds no other place).
    std::vector<char> waiting;
    int placing = -1;  // the label being placed, whose own places are not kept from it
    static constexpr char kWaiting = 1, kLast = 2;
    bool Kept(int id) const {
        const int o = owner[static_cast<size_t>(id)];
        return o != placing && waiting[static_cast<size_t>(o)];
    }
    // Whether the text `id` of `texts` is kept from the lines of the label being placed.
    bool TextKeptFromLines(int id) const {
        const int o = textOwner[static_cast<size_t>(id)];
        return o != placing && waiting[static_cast<size_t>(o)] == kWaiting;
    }
};

// What keeps a spot from a label for good, where it can never be clear again while the sheet
// only gains drawing: the frame, a title block, the bounds of its place, its own line across its
// texts, or an entry of the sheet's index (`entry`), which keeps that spot from every label that
// does not own the entry as long as the entry stays in the index. The rule's place of a waiting
// label does not last: it is let go when that label is placed.
struct Blocker {
    bool lasting = false;
    int entry = -1;
    // Found while a look along the spot's lines asked, for a chain it may cross, what stands
    // near the crossing: that inner look leaves the outer one skipping what it found, so the
    // same spot looked at again over more entries may miss what kept it.
    bool crossingLook = false;
};

struct KeptLabel;

// What one label of the scope being placed found kept for good among its places in free room
// (see Blocker), each place by its number in the order the label tries them: a label looks
// there again (after the others have theirs, and last before it stands at its rule's place)
// against an index that has only gained entries since, and what kept a place then keeps it now.
// Per place: 0 kept for good, -1 not known so.
struct FreeRoomTrials {
    std::vector<char> nearby;  // the moves nearby, by the reach they were looked for within
    int nearbyTimes = 0;
    std::vector<char> nearbyFar;
    int nearbyFarTimes = 0;
    std::vector<char> bodies;   // the bodies beside the box
    std::vector<char> leaders;  // the places beside the box, anchor by anchor
};

struct SheetState {
    int sheet = 0;
    bool productSet = false;
    SheetIndex index;
    Reservations reserved;
    // Whether a line along a text counts against it (see DeferredLabels).
    bool lineAlongCounts = true;
    // The places in free room found kept for good, by all that decides whether a place is clear
    // but what the label owns (see TrialLabel): the labels of a crowded plan try the same places
    // beside it, one after another, and each finds them as full as the one before did. Forgotten
    // when entries are taken out of the index (see WithdrawEntries).
    std::unordered_map<std::string, Blocker> keptForGood;
    // The labels' parts of those keys, each numbered (see TrialLabel).
    std::unordered_map<std::string, std::uint32_t> labelKeys;
    // Per label of the deferred scope being placed, what it found kept for good in free room.
    // Forgotten with `keptForGood`, and when the scope's placing ends.
    std::unordered_map<const KeptLabel*, FreeRoomTrials> trials;
    // The runs of places beside a box (a column beside one of its sides, a row above or below
    // it) whose every body `keptForGood` holds kept for good, by the key of the run (the label's
    // part of its keys, the first body's spot and how each further one lies from it), with the
    // entries of the index that keep them: a later label of the same key that owns none of them
    // passes the run by at once. Forgotten with `keptForGood`, and wherever a place's record
    // there changes.
    std::unordered_map<std::string, std::vector<int>> fullRuns;
    void ForgetKeptForGood() {
        keptForGood.clear();
        trials.clear();
        fullRuns.clear();
    }
};

PlacementWork gWork;

SheetState* gSheet = nullptr;
// What could not be placed, by sheet (product set or not, number).
std::map<std::pair<bool, int>, std::vector<UnplacedLabel>> gUnplaced;

// Whether the line being drawn is a broken one (dashed, dotted, dash-dot: an axis, a hidden
// face), which a leader or a mark may cross.
bool Broken(Dc* dc) {
    if (!dc) return gDraw.lineType == LT_DASHED || gDraw.lineType == LT_CENTER;
    const int style = dc->CurrentPen().style;
    return style == PS_DASH || style == PS_DOT || style == PS_DASHDOT || style == PS_DASHDOTDOT;
}

class IndexListener : public DrawnListener {
public:
    void Line(Dc* dc, int x1, int y1, int x2, int y2) override {
        if (gSheet) gSheet->index.AddLine(x1, y1, x2, y2, gDraw.dxfLayer, Broken(dc));
    }
    void Arc(float cx, float cy, float rx, float ry, float start, float end) override {
        if (!gSheet) return;
        double sweep = end - start;
        if (sweep <= 0) sweep += 360;
        if (sweep > 360) sweep = 360;
        const int n = std::max(1, static_cast<int>(std::ceil(sweep / kArcStep)));
        const Chords& chords = ChordsOf(start, sweep, n);
        double px = 0, py = 0;
        const int first = gSheet->index.Size();
        for (int i = 0; i <= n; ++i) {
            const double x = cx + rx * chords.Cos(i), y = cy - ry * chords.Sin(i);
            if (i > 0) gSheet->index.AddLine(px, py, x, y, gDraw.dxfLayer, false);
            px = x;
            py = y;
        }
        gSheet->index.JoinArc(first, n);
    }

private:
    // The cosines and sines of the angles an arc's chords end at, kept for the next arc of the
    // same start and sweep (the circles of a sheet's bars and round columns).
    struct Chords {
        double start = 0, sweep = -1;
        int n = 0;
        bool kept = false;
        double cos[kMaxChords + 1] = {}, sin[kMaxChords + 1] = {};
        double Cos(int i) const { return kept ? cos[i] : std::cos(Angle(i)); }
        double Sin(int i) const { return kept ? sin[i] : std::sin(Angle(i)); }
        double Angle(int i) const { return (start + sweep * i / n) * kPi / 180.0; }
    };
    static const Chords& ChordsOf(double start, double sweep, int n) {
        static Chords last;
        if (last.kept && last.start == start && std::signbit(last.start) == std::signbit(start) &&
            last.sweep == sweep && last.n == n)
            return last;
        last.start = start;
        last.sweep = sweep;
        last.n = n;
        last.kept = n <= kMaxChords;
        if (last.kept) {
            for (int i = 0; i <= n; ++i) {
                const double a = last.Angle(i);
                last.cos[i] = std::cos(a);
                last.sin[i] = std::sin(a);
            }
        }
        return last;
    }
    void Text(Dc* dc, int x1, int y1, const char* text, int x2, int y2) override {
        if (!gSheet) return;
        const std::string_view t(text, strnlen(text, 255));
        // In DXF the text is measured only if a label looks near it (most texts of a sheet, its
        // title block's, come after its last label); on a device now, in the font it holds.
        if (!dc) {
            gSheet->index.AddDxfText(DxfTextAsDrawn(x1, y1, x2, y2), t, gDraw.dxfLayer);
            return;
        }
        const TextQuad q = DrawnTextQuad(dc, x1, y1, t, x2, y2);
        if (!q.Empty()) gSheet->index.AddText(q, t, gDraw.dxfLayer);
    }
};

IndexListener gListener;

// Sheet states are kept for the next sheet, so that the index's room is made once.
std::vector<std::unique_ptr<SheetState>> gSpareStates;

SheetState* TakeSheetState() {
    if (gSpareStates.empty()) return new SheetState;
    SheetState* s = gSpareStates.back().release();
    gSpareStates.pop_back();
    return s;
}

void GiveSheetState(SheetState* s) { gSpareStates.emplace_back(s); }

struct SheetFrame {
    DrawnListener* listener;
    SheetState* sheet;
};

// ---- The labels kept ---------------------------------------------------------------------------

// A label as the service keeps it while it waits for its scope's end or is placed: the values of
// its request, with its texts, spots and lines laid one after another in the arrays of a store,
// so that keeping a label costs no allocation once the store has grown to a sheet's labels.
struct Stretch {
    std::uint32_t from = 0, to = 0;
    size_t size() const { return to - from; }
    bool empty() const { return to == from; }
};

struct KeptSpot {
    Stretch texts, lines, emptyAlong, fills, dots;
    int height = 0;
    bool linesCrossNothing = false;
    std::uint32_t mayCross = 0;
    RECT within{};
    int lineRoom = 0;
    int forbiddenRoom = 0;
    int chainRoom = 0;
    int angleTenths = -1;
};

// The values of a spot besides its texts, lines and marks, from a spot as asked for to one as
// kept, or back.
template <class From, class To>
void CopySpotValues(const From& from, To& to) {
    to.height = from.height;
    to.linesCrossNothing = from.linesCrossNothing;
    to.mayCross = from.mayCross;
    to.within = from.within;
    to.lineRoom = from.lineRoom;
    to.forbiddenRoom = from.forbiddenRoom;
    to.chainRoom = from.chainRoom;
    to.angleTenths = from.angleTenths;
}

struct KeptLabel {
    Stretch texts;  // among the store's strings
    Stretch spots;
    Stretch ownLines;
    int height = 0;
    int angleTenths = 0;
    int weight = -1;
    std::int16_t layer = LAYER_TEXT;
    std::int16_t lineLayer = LAYER_VYNOSKI;
    LabelLineStyle lineStyle;
    bool opaque = false;
    LabelOrder order = LabelOrder::Callout;
    int ownFrom = -1;
    int ownTo = -1;
    RECT within{};
    double textGap = 0;
    FreeRoom freeRoom;
    bool distinct = false;
    // Offered while a scope that repairs blocked labels lived (see DeferredLabels).
    bool repairable = false;
};

// The scopes living now that repair the labels left at their rule's place.
int gRepairScopes = 0;

class LabelStore {
public:
    void Clear() {
        characters_.clear();
        strings_.clear();
        texts_.clear();
        lines_.clear();
        points_.clear();
        fills_.clear();
        spots_.clear();
        labels.clear();
    }
    // Keeps the label: its values, texts and spots.
    void Add(const LabelRequest& r) {
        Begin(r);
        for (const LabelSpot& s : r.spots) AddSpot(s);
        End();
    }
    // The same a piece at a time: the label's values, texts and own lines (its spots aside),
    // then each spot in order, then its end.
    void Begin(const LabelRequest& r) {
        KeptLabel& k = building_;
        k = KeptLabel{};
        k.texts.from = Count(strings_);
        for (const std::string& t : r.texts) {
            Stretch s;
            s.from = Count(characters_);
            characters_.insert(characters_.end(), t.begin(), t.end());
            s.to = Count(characters_);
            characters_.push_back('\0');
            strings_.push_back(s);
        }
        k.texts.to = Count(strings_);
        k.spots.from = Count(spots_);
        k.ownLines = KeepLines(r.ownLines);
        k.height = r.height;
        k.angleTenths = r.angleTenths;
        k.weight = r.weight;
        k.layer = r.layer;
        k.lineLayer = r.lineLayer;
        k.lineStyle = r.lineStyle;
        k.opaque = r.opaque;
        k.order = r.order;
        k.ownFrom = r.ownFrom;
        k.ownTo = r.ownTo;
        k.within = r.within;
        k.textGap = r.textGap;
        k.freeRoom = r.freeRoom;
        k.distinct = r.distinct;
        k.repairable = gRepairScopes > 0;
    }
    // The same values, texts and own lines as the label `l` of the store `from` (its spots aside):
    // the label tried again at places of its own.
    void BeginCopy(const KeptLabel& l, const LabelStore& from) {
        KeptLabel& k = building_;
        k = l;
        k.texts.from = Count(strings_);
        for (std::uint32_t i = l.texts.from; i < l.texts.to; ++i) {
            const Stretch& t = from.strings_[i];
            Stretch c;
            c.from = Count(characters_);
            characters_.insert(characters_.end(), from.characters_.begin() + t.from,
                               from.characters_.begin() + t.to);
            c.to = Count(characters_);
            characters_.push_back('\0');
            strings_.push_back(c);
        }
        k.texts.to = Count(strings_);
        k.spots = Stretch{Count(spots_), Count(spots_)};
        k.ownLines.from = Count(lines_);
        lines_.insert(lines_.end(), from.lines_.begin() + l.ownLines.from,
                      from.lines_.begin() + l.ownLines.to);
        k.ownLines.to = Count(lines_);
    }
    void AddSpot(const LabelSpot& s) { spots_.push_back(Keep(s)); }
    // Where the spots and what they hold end now; the store cut back to such a mark drops the
    // spots kept after it (a label's places tried one at a time in the same room).
    struct Mark {
        std::uint32_t texts = 0, lines = 0, points = 0, fills = 0, spots = 0;
    };
    Mark SpotsEnd() const {
        return Mark{Count(texts_), Count(lines_), Count(points_), Count(fills_), Count(spots_)};
    }
    void CutSpotsTo(const Mark& m) {
        texts_.resize(m.texts);
        lines_.resize(m.lines);
        points_.resize(m.points);
        fills_.resize(m.fills);
        spots_.resize(m.spots);
    }
    void End() {
        building_.spots.to = Count(spots_);
        labels.push_back(building_);
    }

    std::string_view Text(const KeptLabel& l, size_t i) const {
        const Stretch& s = strings_[l.texts.from + i];
        return std::string_view(characters_.data() + s.from, s.size());
    }
    // The text ended by its NUL, as the primitives write it.
    const char* TextChars(const KeptLabel& l, size_t i) const {
        return characters_.data() + strings_[l.texts.from + i].from;
    }
    const KeptSpot& Spot(const KeptLabel& l, size_t k) const { return spots_[l.spots.from + k]; }
    std::span<const LabelText> Texts(const KeptSpot& s) const {
        return {texts_.data() + s.texts.from, s.texts.size()};
    }
    std::span<const LabelLine> Lines(const Stretch& s) const {
        return {lines_.data() + s.from, s.size()};
    }
    std::span<const POINT> Points(const Stretch& s) const {
        return {points_.data() + s.from, s.size()};
    }
    std::span<const Stretch> Fills(const KeptSpot& s) const {
        return {fills_.data() + s.fills.from, s.fills.size()};
    }

    std::vector<KeptLabel> labels;  // in the order they came

private:
    template <class T>
    static std::uint32_t Count(const std::vector<T>& v) {
        return static_cast<std::uint32_t>(v.size());
    }
    // `items` appended to `to`: where they stand there.
    template <class T>
    static Stretch Append(std::vector<T>& to, const std::vector<T>& items) {
        Stretch s{Count(to), Count(to)};
        if (items.empty()) return s;
        if (items.size() == 1) {
            to.push_back(items.front());
        } else {
            to.insert(to.end(), items.begin(), items.end());
        }
        s.to = Count(to);
        return s;
    }
    Stretch KeepLines(const std::vector<LabelLine>& lines) { return Append(lines_, lines); }
    KeptSpot Keep(const LabelSpot& s) {
        KeptSpot k;
        k.texts = Append(texts_, s.texts);
        k.lines = Append(lines_, s.lines);
        k.emptyAlong = Append(lines_, s.emptyAlong);
        k.fills.from = Count(fills_);
        for (const std::vector<POINT>& f : s.fills) fills_.push_back(Append(points_, f));
        k.fills.to = Count(fills_);
        k.dots = Append(points_, s.dots);
        CopySpotValues(s, k);
        return k;
    }

    std::vector<char> characters_;  // the texts one after another, each ended by a NUL
    std::vector<Stretch> strings_;
    std::vector<LabelText> texts_;
    std::vector<LabelLine> lines_;
    std::vector<POINT> points_;
    std::vector<Stretch> fills_;
    std::vector<KeptSpot> spots_;
    KeptLabel building_;
};

// One label of a store.
struct Kept {
    const LabelStore& store;
    const KeptLabel& label;
    size_t TextCount() const { return label.texts.size(); }
    std::string_view Text(size_t i) const { return store.Text(label, i); }
    size_t SpotCount() const { return label.spots.size(); }
    const KeptSpot& Spot(size_t k) const { return store.Spot(label, k); }
};

// Stores are kept for the next label or scope, so that their room is made once. A label placed
// at once lends one for itself, as does a deferred scope for the labels it holds.
std::vector<std::unique_ptr<LabelStore>> gSpareStores;

class LentStore {
public:
    LentStore() {
        if (gSpareStores.empty()) {
            store_ = std::make_unique<LabelStore>();
        } else {
            store_ = std::move(gSpareStores.back());
            gSpareStores.pop_back();
        }
        store_->Clear();
    }
    ~LentStore() { gSpareStores.push_back(std::move(store_)); }
    LentStore(const LentStore&) = delete;
    LentStore& operator=(const LentStore&) = delete;
    LabelStore& operator*() const { return *store_; }
    LabelStore* operator->() const { return store_.get(); }

private:
    std::unique_ptr<LabelStore> store_;
};

// ---- Deferred labels ---------------------------------------------------------------------------

struct Deferred {
    Dc* dc;
    LentStore kept;
};
Deferred* gDeferred = nullptr;

LabelResult Place(Dc* dc, const Kept& r, bool* postponed = nullptr);

// ---- Settling a scope before it draws ----------------------------------------------------------

// A scope that repairs its blocked labels first settles where every label stands: each is put
// into the sheet's index as it would be drawn (on a device that draws nothing, in DXF with no
// file), what it drew there kept with it, so that a label can be taken out again and tried
// elsewhere; the settled labels are drawn for real at the end, in the order they were settled.
struct SettledLabel {
    bool drawn = false;
    LabelSpot spot;       // where it stands
    int from = 0, to = 0;  // its entries of the sheet's index
    bool unplaced = false;
    UnplacedLabel record;  // what it meets at its rule's place, where it stays there
};

struct Settling {
    int current = -1;  // the label being placed
    std::vector<SettledLabel> labels;
    std::vector<int> order;  // the labels in the order they were first drawn
};
Settling* gSettling = nullptr;

// The spot as the store keeps it, as a spot of its own.
LabelSpot SpotFromStore(const LabelStore& store, const KeptSpot& k) {
    LabelSpot s;
    const std::span<const LabelText> texts = store.Texts(k);
    s.texts.assign(texts.begin(), texts.end());
    const std::span<const LabelLine> lines = store.Lines(k.lines);
    s.lines.assign(lines.begin(), lines.end());
    const std::span<const LabelLine> empty = store.Lines(k.emptyAlong);
    s.emptyAlong.assign(empty.begin(), empty.end());
    for (const Stretch& f : store.Fills(k)) {
        const std::span<const POINT> points = store.Points(f);
        s.fills.emplace_back(points.begin(), points.end());
    }
    const std::span<const POINT> dots = store.Points(k.dots);
    s.dots.assign(dots.begin(), dots.end());
    CopySpotValues(k, s);
    return s;
}

// A device that measures as `real` does and keeps its selections and modes, but paints nothing.
class SilentDc : public ForwardingDc {
public:
    explicit SilentDc(Dc& real) : ForwardingDc(real) {}
    void MoveToEx(int x, int y, POINT* previous = nullptr) override {
        if (previous) *previous = at_;
        at_ = POINT{x, y};
    }
    void LineTo(int x, int y) override { at_ = POINT{x, y}; }
    void Polyline(const POINT*, int) override {}
    void Polygon(const POINT*, int) override {}
    void Rectangle(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Arc(int, int, int, int, int, int, int, int) override {}
    COLORREF SetPixel(int, int, COLORREF color) override { return color; }
    void FillRect(const RECT&, const DcBrush&) override {}
    void FillRgn(const DcRegion&, const DcBrush&) override {}
    void SelectClipRgn(const DcRegion*) override {}
    void DrawBitmap(int, int, const DcBitmap&) override {}
    void TextOut(int, int, const char*, int) override {}
    int DrawText(const char* text, int count, RECT* rect, unsigned format) override {
        RECT measured = rect ? *rect : RECT{};
        const int height = Target().DrawText(text, count, &measured, format | DT_CALCRECT);
        if (rect && (format & DT_CALCRECT)) *rect = measured;
        return height;
    }

private:
    POINT at_{};
};

// Where a label goes as it is built: into the store of the deferred scope, to wait for its end,
// or into one lent to place it at once (a label asked for `now`, or without a scope).
class LabelBuild {
public:
    explicit LabelBuild(bool now) : deferred_(gDeferred && gSheet && !now) {
        if (!deferred_) lent_.emplace();
    }
    LabelStore& Store() const { return deferred_ ? *gDeferred->kept : **lent_; }
    // The label built: placed now, or waiting (its rule's spot reported until it is placed).
    LabelResult Finish(Dc* dc) const {
        if (deferred_) return LabelResult{0, true};
        return Place(dc, Kept{**lent_, (*lent_)->labels.back()});
    }

private:
    bool deferred_;
    std::optional<LentStore> lent_;
};

// ---- Checking a spot ---------------------------------------------------------------------------

double ScaleOf(const KeptLabel& r, const KeptSpot& spot) {
    if (spot.height <= 0 || r.height <= 0) return 1.0;
    return static_cast<double>(spot.height) / r.height;
}

// The title blocks the sheet carries, as boxes (device units): made again only when the page,
// its scale or its title blocks have changed since they were last asked for.
const std::vector<TextQuad>& TitleBlockBoxes() {
    struct Made {
        RECT page{};
        double unitsPerMm = 0;
        std::int32_t flags[4] = {};
        bool made = false;
        std::vector<TextQuad> boxes;
    };
    static Made last;
    const RECT& page = gDraw.page;
    const std::int32_t flags[4] = {gDoc.shtamp3, gDoc.shtamp4, gDoc.shtamp5, gDoc.shtamp6};
    if (last.made && last.page.left == page.left && last.page.top == page.top &&
        last.page.right == page.right && last.page.bottom == page.bottom &&
        last.unitsPerMm == gDraw.unitsPerMm && std::equal(flags, flags + 4, last.flags))
        return last.boxes;
    last.made = true;
    last.page = page;
    last.unitsPerMm = gDraw.unitsPerMm;
    std::copy(flags, flags + 4, last.flags);
    std::vector<TextQuad>& boxes = last.boxes;
    boxes.clear();
    for (int k = 0; k < 4; ++k) {
        if (!flags[k]) continue;
        double w = 0, h = 0;
        for (const TitleLine& l : TitleBlockLines(3 + k)) {
            if (l.horizontal) {
                h = std::max(h, static_cast<double>(l.at));
                w = std::max({w, static_cast<double>(l.from), static_cast<double>(l.to)});
            } else {
                w = std::max(w, static_cast<double>(l.at));
                h = std::max({h, static_cast<double>(l.from), static_cast<double>(l.to)});
            }
        }
        if (w <= 0 || h <= 0) continue;
        TextQuad q;
        const double l = page.right - Mm(w), t = page.bottom - Mm(h);
        const double xs[4] = {l, static_cast<double>(page.right), static_cast<double>(page.right),
                              l};
        const double ys[4] = {static_cast<double>(page.bottom), static_cast<double>(page.bottom), t,
                              t};
        for (int i = 0; i < 4; ++i) {
            q.x[i] = xs[i];
            q.y[i] = ys[i];
        }
        boxes.push_back(q);
    }
    return boxes;
}

bool Inside(const TextQuad& q, const RECT& p) {
    const double top = std::min(p.top, p.bottom), bottom = std::max(p.top, p.bottom);
    return q.Left() >= p.left && q.Right() <= p.right && q.Top() >= top && q.Bottom() <= bottom;
}

// Whether the drawn line lies along the own line (within the tolerance, overlapping it).
bool AlongLine(const SheetIndex::Entry& e, const LabelLine& own) {
    const double dx = own.x2 - own.x1, dy = own.y2 - own.y1;
    const double len = std::hypot(dx, dy);
    const double tol = std::max(1.0, Mm(kOwnLineTolerance));
    if (len < 1e-9)
        return std::hypot(e.x1 - own.x1, e.y1 - own.y1) <= tol &&
               std::hypot(e.x2 - own.x1, e.y2 - own.y1) <= tol;
    const auto off = [&](double x, double y) {
        return std::fabs((x - own.x1) * dy - (y - own.y1) * dx) / len;
    };
    if (off(e.x1, e.y1) > tol || off(e.x2, e.y2) > tol) return false;
    const auto at = [&](double x, double y) {
        return ((x - own.x1) * dx + (y - own.y1) * dy) / len;
    };
    const double a = at(e.x1, e.y1), b = at(e.x2, e.y2);
    return std::max(a, b) >= -tol && std::min(a, b) <= len + tol;
}

// Whether the drawn line is the segment itself, end for end within `tol`.
bool SameSegment(const SheetIndex::Entry& e, const LabelLine& l, double tol) {
    const auto near = [tol](double ax, double ay, double bx, double by) {
        return std::hypot(ax - bx, ay - by) <= tol;
    };
    return (near(e.x1, e.y1, l.x1, l.y1) && near(e.x2, e.y2, l.x2, l.y2)) ||
           (near(e.x1, e.y1, l.x2, l.y2) && near(e.x2, e.y2, l.x1, l.y1));
}

bool OwnEntry(const Kept& r, int id, const SheetIndex::Entry& e) {
    const KeptLabel& k = r.label;
    if (k.ownFrom >= 0 && id >= k.ownFrom && (k.ownTo < 0 || id < k.ownTo)) return true;
    if (e.Text()) return false;
    for (const LabelLine& own : r.store.Lines(k.ownLines))
        if (AlongLine(e, own)) return true;
    return false;
}

double PointToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double n = dx * dx + dy * dy;
    const double t = n < 1e-18 ? 0.0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / n, 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The distance between two segments (0 where they cross).
double SegmentsApart(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                     double dy) {
    const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const double d1 = side(ax, ay, bx, by, cx, cy), d2 = side(ax, ay, bx, by, dx, dy);
    const double d3 = side(cx, cy, dx, dy, ax, ay), d4 = side(cx, cy, dx, dy, bx, by);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
        d4 != 0)
        return 0;
    return std::min({PointToSegment(ax, ay, cx, cy, dx, dy), PointToSegment(bx, by, cx, cy, dx, dy),
                     PointToSegment(cx, cy, ax, ay, bx, by), PointToSegment(dx, dy, ax, ay, bx, by)});
}

bool OnChainLayer(const SheetIndex::Entry& e) {
    return !e.broken && !e.Text() && (e.layer == LAYER_DIMENSION || e.layer == LAYER_AXIS);
}

// Whether the line `l` crosses the chain or axis line `e` plainly, as a leader may on its way to
// the room beyond: at a clear angle, `room` clear of the ends of `e` and of the ends of every
// other line of those layers near the crossing (a tick, an extension line, a bubble's arcs), so
// that it reads as passing over the line, not as a part of it. `l` may be a piece of a longer
// leader: its ends count only as far as the crossing lies within it.
bool PlainChainCrossing(SheetIndex& index, const LabelLine& l, const SheetIndex::Entry& e,
                        int room) {
    if (!OnChainLayer(e)) return false;
    const double ux = l.x2 - l.x1, uy = l.y2 - l.y1, vx = e.x2 - e.x1, vy = e.y2 - e.y1;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu <= 0 || lv <= 0) return false;
    const double cross = ux * vy - uy * vx;
    // 30 degrees or more between them.
    if (std::fabs(cross) < 0.5 * lu * lv) return false;
    // Where the two lines meet, along each (0 .. 1 within the segment).
    const double wx = e.x1 - l.x1, wy = e.y1 - l.y1;
    const double t = (wx * vy - wy * vx) / cross;
    const double s = (wx * uy - wy * ux) / cross;
    if (s * lv < room || (1 - s) * lv < room) return false;
    if (t * lu < -room || (1 - t) * lu < -room) return false;
    const double px = l.x1 + t * ux, py = l.y1 + t * uy;
    // No end of another chain or axis line near the crossing.
    return !index.FirstNear(px - room, py - room, px + room, py + room, [&](int id) {
        const SheetIndex::Entry& o = index.At(id);
        if (!OnChainLayer(o)) return false;
        return std::hypot(o.x1 - px, o.y1 - py) < room || std::hypot(o.x2 - px, o.y2 - py) < room;
    });
}

// Whether the text entry is `text` with the box `q`: the label itself, written there before.
bool SameText(const SheetIndex& index, const SheetIndex::Entry& e, std::string_view text,
              const TextQuad& q) {
    const TextQuad& b = index.QuadOf(e);
    for (int k = 0; k < 4; ++k)
        if (std::fabs(b.x[k] - q.x[k]) > 1.0 || std::fabs(b.y[k] - q.y[k]) > 1.0) return false;
    return index.ViewOf(e) == text;
}

// Whether the line runs along the text's baseline (within about ten degrees), as a dimension
// line or an underline does, not across it.
bool Along(const SheetIndex::Entry& e, const TextQuad& q) {
    const double tx = q.x[1] - q.x[0], ty = q.y[1] - q.y[0];
    const double lx = e.x2 - e.x1, ly = e.y2 - e.y1;
    const double t = std::hypot(tx, ty), l = std::hypot(lx, ly);
    if (t <= 0 || l <= 0) return false;
    return std::fabs(tx * ly - ty * lx) <= 0.17 * t * l;
}

std::string Against(const SheetIndex& index, const SheetIndex::Entry& e) {
    return e.Text() ? "text '" + index.ValueOf(e) + "'" : std::string("line");
}

// The angle of the texts at the spot: its own, else the label's.
int AngleAt(const KeptLabel& label, const KeptSpot& spot) {
    return spot.angleTenths >= 0 ? spot.angleTenths : label.angleTenths;
}

// The boxes of a spot's texts, each measured when first asked for (a spot that meets something
// at its first text measures no other).
class SpotBoxes {
public:
    SpotBoxes(Dc* dc, const Kept& r, std::span<const LabelText> texts, double scale,
              int angleTenths)
        : dc_(dc),
          r_(r),
          texts_(texts),
          scale_(scale),
          angleTenths_(angleTenths),
          n_(std::min(r.TextCount(), texts.size())) {}
    size_t size() const { return n_; }
    TextQuad operator[](size_t i) {
        if (i >= kKept) return Measure(i);
        if (!measured_[i]) {
            quads_[i] = Measure(i);
            measured_[i] = true;
        }
        return quads_[i];
    }

private:
    static constexpr size_t kKept = 8;
    TextQuad Measure(size_t i) const {
        const LabelText& t = texts_[i];
        return TextQuadAt(dc_, t.x, t.y, r_.Text(i), t.anchor, angleTenths_, scale_);
    }
    Dc* dc_;
    const Kept& r_;
    std::span<const LabelText> texts_;
    double scale_;
    int angleTenths_;
    size_t n_;
    TextQuad quads_[kKept];
    bool measured_[kKept] = {};
};

// What the spot meets: nothing (true), or the first thing found, named in *against, and in
// *blocker whether it lasts. On a device the texts are measured in the label's own font,
// whatever the device holds when it is placed.
bool SpotClear(Dc* dc, const Kept& r, const KeptSpot& spot, std::string* against,
               bool keepReserved = false, Blocker* blocker = nullptr) {
    ++gWork.spotTests;
    if (blocker) *blocker = Blocker{};
    Blocker found;
    const auto lasting = [&](int entry) {
        if (blocker) *blocker = Blocker{true, entry};
        return false;
    };
    std::optional<FontScope> font;
    if (dc)
        font.emplace(dc, r.label.height > 0 ? r.label.height : gDraw.textH1, AngleAt(r.label, spot),
                     r.label.weight);
    SheetIndex& index = gSheet->index;
    const LabelStore& store = r.store;
    SpotBoxes boxes(dc, r, store.Texts(spot), ScaleOf(r.label, spot), AngleAt(r.label, spot));
    const std::span<const LabelLine> lines = store.Lines(spot.lines);
    const std::vector<TextQuad>& blocks = TitleBlockBoxes();
    const double along = r.label.textGap > 0 ? r.label.textGap : kTextGapAlong;
    const double across = r.label.textGap > 0 ? r.label.textGap : kTextGapAcross;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TextQuad q = boxes[i];
        if (q.Empty()) continue;
        if (!Inside(q, gDraw.page)) {
            if (against) *against = "the frame";
            return lasting(-1);
        }
        if ((spot.within.right > spot.within.left && !Inside(q, spot.within)) ||
            (r.label.within.right > r.label.within.left && !Inside(q, r.label.within))) {
            if (against) *against = "its place";
            return lasting(-1);
        }
        for (const TextQuad& b : blocks) {
            if (QuadsMeet(q, b)) {
                if (against) *against = "the title block";
                return lasting(-1);
            }
        }
        const TextQuad roomy = q.Grown(Mm(along), Mm(across));
        const TextQuad lined = q.Grown(-Mm(kLineMarginAlong), -Mm(kLineMarginAcross));
        const TextQuad beside = q.Grown(0, Mm(kLineAlong));
        const double half = 0.5 * std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0]);
        const double reach = Mm(std::max({along, across, kLineAlong})) + 1;
        const std::string_view text = r.Text(i);
        const bool met = index.FirstNear(
            q.Left() - reach, q.Top() - reach, q.Right() + reach, q.Bottom() + reach, [&](int id) {
                const SheetIndex::Entry& e = index.At(id);
                // What meets the text counts unless it is the label's own or the label itself
                // written there before (asked only of what meets it).
                const bool hit =
                    e.Text() ? QuadsMeet(roomy, index.QuadOf(e))
                             : index.LineInside(e, lined) >= Mm(kLineInside) ||
                                   (gSheet->lineAlongCounts && Along(e, q) &&
                                    SegmentInside(e.x1, e.y1, e.x2, e.y2, beside) >= half);
                if (!hit || OwnEntry(r, id, e)) return false;
                if (e.Text() && !r.label.distinct && SameText(index, e, text, q)) return false;
                if (against) *against = Against(index, e);
                found.entry = id;
                return true;
            });
        if (met) return lasting(found.entry);
    }
    // A label leaving its rule's place keeps off the rule's places of the labels still waiting.
    Reservations& kept = gSheet->reserved;
    if (keepReserved && kept.index.Size() > 0) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TextQuad q = boxes[i];
            if (q.Empty()) continue;
            const TextQuad roomy = q.Grown(Mm(along), Mm(across));
            const TextQuad lined = q.Grown(-Mm(kLineMarginAlong), -Mm(kLineMarginAcross));
            const bool met = kept.index.FirstNear(
                roomy.Left(), roomy.Top(), roomy.Right(), roomy.Bottom(), [&](int id) {
                    if (!kept.Kept(id)) return false;
                    const SheetIndex::Entry& e = kept.index.At(id);
                    return e.Text()
                               ? QuadsMeet(roomy, kept.index.QuadOf(e))
                               : SegmentInside(e.x1, e.y1, e.x2, e.y2, lined) >= Mm(kLineInside);
                });
            if (met) {
                if (against) *against = "a waiting label";
                return false;
            }
        }
        for (const LabelLine& l : lines) {
            const bool met = kept.texts.FirstNear(
                std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
                std::max(l.y1, l.y2), [&](int id) {
                    if (!kept.TextKeptFromLines(id)) return false;
                    const SheetIndex::Entry& e = kept.texts.At(id);
                    return SegmentInside(l.x1, l.y1, l.x2, l.y2, kept.texts.QuadOf(e)) > 1e-6;
                });
            if (met) {
                if (against) *against = "a waiting label";
                return false;
            }
        }
    }
    // Its own lines do not run through its own texts (a leader turned back across its label).
    for (size_t i = 0; i < boxes.size() && !lines.empty(); ++i) {
        const TextQuad q = boxes[i];
        if (q.Empty()) continue;
        const TextQuad lined = q.Grown(-Mm(kLineMarginAlong), -Mm(kLineMarginAcross));
        for (const LabelLine& l : lines) {
            if (SegmentInside(l.x1, l.y1, l.x2, l.y2, lined) >= Mm(kLineInside)) {
                if (against) *against = "its own line";
                return lasting(-1);
            }
        }
    }
    // Nothing lies where the spot needs empty room but the spot's own line drawn there before
    // (the label written twice, as where two spans draw their common support).
    for (const LabelLine& l : store.Lines(spot.emptyAlong)) {
        const int m = std::max(1, static_cast<int>(Mm(kOwnLineTolerance)));
        const bool met =
            index.FirstNear(std::min(l.x1, l.x2) - m, std::min(l.y1, l.y2) - m,
                            std::max(l.x1, l.x2) + m, std::max(l.y1, l.y2) + m, [&](int id) {
                                const SheetIndex::Entry& e = index.At(id);
                                if (e.Text() || !AlongLine(e, l)) return false;
                                for (const LabelLine& own : lines)
                                    if (SameSegment(e, own, m)) return false;
                                found.entry = id;
                                return true;
                            });
        if (met) {
            if (against) *against = "its chain";
            return lasting(found.entry);
        }
    }
    // The spot's lines stay inside the frame.
    for (const LabelLine& l : lines) {
        const RECT& p = gDraw.page;
        const int top = std::min(p.top, p.bottom), bottom = std::max(p.top, p.bottom);
        if (std::min(l.x1, l.x2) < p.left || std::max(l.x1, l.x2) > p.right ||
            std::min(l.y1, l.y2) < top || std::max(l.y1, l.y2) > bottom) {
            if (against) *against = "the frame";
            return lasting(-1);
        }
        // A leader that crosses no line keeps out of the title blocks too (their lines are not
        // in the sheet's index).
        if (spot.linesCrossNothing)
            for (const TextQuad& b : blocks)
                if (SegmentInside(l.x1, l.y1, l.x2, l.y2, b) > 1e-6) {
                    if (against) *against = "the title block";
                    return lasting(-1);
                }
    }
    // The spot's own lines cross no text (and, where it asks, no line but a broken one or one of
    // the layers it may cross, or keep room from every line).
    const int room = std::max(0, spot.lineRoom);
    const int offForbidden = spot.linesCrossNothing ? std::max(0, spot.forbiddenRoom) : 0;
    const int reach = std::max({room, offForbidden, spot.chainRoom});
    for (const LabelLine& l : lines) {
        const bool met = index.FirstNear(
            std::min(l.x1, l.x2) - reach, std::min(l.y1, l.y2) - reach,
            std::max(l.x1, l.x2) + reach, std::max(l.y1, l.y2) + reach, [&](int id) {
                const SheetIndex::Entry& e = index.At(id);
                // A line it runs too near or crosses where it may not, a text it runs through;
                // unless it is the label's own (asked only of what it meets).
                bool hit = false;
                if (e.Text()) {
                    hit = SegmentInside(l.x1, l.y1, l.x2, l.y2, index.QuadOf(e)) > 1e-6;
                } else {
                    // A chain or an axis line the spot may cross plainly: it neither touches
                    // nor runs along one, and crosses one only plainly.
                    const bool chain = spot.chainRoom > 0 && spot.linesCrossNothing &&
                                       OnChainLayer(e) && !((spot.mayCross >> e.layer) & 1u);
                    if (chain) {
                        hit = SegmentsApart(l.x1, l.y1, l.x2, l.y2, e.x1, e.y1, e.x2, e.y2) <
                                  spot.chainRoom &&
                              !PlainChainCrossing(index, l, e, spot.chainRoom);
                        if (!hit || OwnEntry(r, id, e)) return false;
                        if (against) *against = "line";
                        found.entry = id;
                        return true;
                    }
                    const bool free = e.broken || (e.layer >= 0 && e.layer < 32 &&
                                                   (spot.mayCross >> e.layer) & 1u);
                    hit = (room > 0 &&
                           SegmentsApart(l.x1, l.y1, l.x2, l.y2, e.x1, e.y1, e.x2, e.y2) < room) ||
                          (spot.linesCrossNothing && !free &&
                           (SegmentsCross(l.x1, l.y1, l.x2, l.y2, e.x1, e.y1, e.x2, e.y2,
                                          Mm(kOwnLineTolerance)) ||
                            (offForbidden > 0 &&
                             SegmentsApart(l.x1, l.y1, l.x2, l.y2, e.x1, e.y1, e.x2, e.y2) <
                                 offForbidden)));
                }
                if (!hit || OwnEntry(r, id, e)) return false;
                if (against) *against = e.Text() ? Against(index, e) : std::string("line");
                found.entry = id;
                return true;
            });
        if (met) {
            lasting(found.entry);
            if (blocker) blocker->crossingLook = spot.chainRoom > 0 && spot.linesCrossNothing;
            return false;
        }
    }
    return true;
}

// ---- Drawing a label ---------------------------------------------------------------------------

// The drawing state a label changes, put back when it is drawn.
class KeptState {
public:
    explicit KeptState(Dc* dc)
        : dc_(dc),
          layer_(gDraw.dxfLayer),
          lineType_(gDraw.lineType),
          width_(gDraw.dxfWidth),
          align_(gDraw.textAlign),
          angle_(gDraw.textAngle),
          height_(gDraw.dxfTextHeight),
          font_(gDraw.font),
          symbol_(gDraw.fontSymbol) {
        if (dc_) {
            pen_ = dc_->CurrentPen();
            deviceAlign_ = dc_->GetTextAlign();
        }
    }
    ~KeptState() {
        gDraw.dxfLayer = layer_;
        gDraw.lineType = lineType_;
        gDraw.dxfWidth = width_;
        gDraw.textAlign = align_;
        gDraw.textAngle = angle_;
        gDraw.dxfTextHeight = height_;
        gDraw.font = font_;
        gDraw.fontSymbol = symbol_;
        if (dc_) {
            dc_->SelectPen(pen_);
            dc_->SetTextAlign(deviceAlign_);
        }
    }
    KeptState(const KeptState&) = delete;
    KeptState& operator=(const KeptState&) = delete;

private:
    Dc* dc_;
    std::int16_t layer_, lineType_;
    float width_;
    std::int16_t align_, angle_;
    double height_;
    LOGFONT font_, symbol_;
    DcPen pen_;
    unsigned deviceAlign_ = 0;
};

void PaintSpot(Dc* dc, const Kept& r, const KeptSpot& spot);

// Draws the label at the spot; while a scope settles, also keeps where it stands.
void DrawSpot(Dc* dc, const Kept& r, const KeptSpot& spot) {
    const int from = gSheet ? gSheet->index.Size() : 0;
    PaintSpot(dc, r, spot);
    if (!gSettling || gSettling->current < 0 || !gSheet) return;
    SettledLabel& s = gSettling->labels[static_cast<size_t>(gSettling->current)];
    if (!s.drawn) gSettling->order.push_back(gSettling->current);
    s.drawn = true;
    s.spot = SpotFromStore(r.store, spot);
    s.from = from;
    s.to = gSheet->index.Size();
}

void PaintSpot(Dc* dc, const Kept& r, const KeptSpot& spot) {
    const KeptLabel& k = r.label;
    const LabelStore& store = r.store;
    KeptState kept(dc);
    const std::span<const LabelLine> lines = store.Lines(spot.lines);
    if (!lines.empty()) {
        SetDxfLayer(k.lineLayer);
        if (dc) {
            dc->SelectPen(IsDisplayDc(dc) ? k.lineStyle.display : k.lineStyle.printer);
        } else {
            gDraw.lineType = k.lineStyle.dxfLineType;
            SetDxfWidth(k.lineStyle.dxfWidth);
        }
        for (const LabelLine& l : lines) {
            SetDxfLayer(l.layer >= 0 ? l.layer : k.lineLayer);
            (l.thick ? DrawLineThick : DrawLine)(dc, l.x1, l.y1, l.x2, l.y2);
        }
    }
    if (dc && !spot.fills.empty()) {
        const DcBrush previous = dc->SelectBrush(gDraw.pens.brushColor);
        for (const Stretch& f : store.Fills(spot)) {
            const std::span<const POINT> points = store.Points(f);
            NoteDrawnPolygon(dc, points.data(), static_cast<int>(points.size()));
            dc->Polygon(points.data(), static_cast<int>(points.size()));
        }
        dc->SelectBrush(previous);
    }
    if (!spot.dots.empty()) {
        SetDxfLayer(k.lineLayer);
        const DcBrush brush = dc ? dc->CurrentBrush() : DcBrush{};
        for (const POINT& d : store.Points(spot.dots)) DrawBarDot(dc, d.x, d.y);
        if (dc) dc->SelectBrush(brush);
    }
    SetDxfLayer(k.layer);
    const double scale = ScaleOf(k, spot);
    gDraw.dxfTextHeight = gDraw.dxfTextHeight * scale;
    const int height = spot.height > 0 ? spot.height : (k.height > 0 ? k.height : gDraw.textH1);
    FontScope font(dc, height, AngleAt(k, spot), k.weight);
    const int previousMode = dc && k.opaque ? dc->SetBkMode(OPAQUE) : 0;
    const std::span<const LabelText> texts = store.Texts(spot);
    for (size_t i = 0; i < r.TextCount() && i < texts.size(); ++i) {
        const LabelText& t = texts[i];
        if (t.sign) {
            SetTextAnchor(dc, t.anchor);
            DrawDiameterSign(dc, t.x, t.y, t.signHeight > 0 ? t.signHeight : height);
            continue;
        }
        DrawAnchoredText(dc, t.x, t.y, store.TextChars(k, i), t.anchor);
    }
    if (dc && k.opaque) dc->SetBkMode(previousMode);
}

// ---- Free room ---------------------------------------------------------------------------------

// A long leader is looked at a piece of this length (mm) at a time, so that each look stays near.
constexpr double kLeaderPieceMm = 5.0;
// The room (mm) a leader crossing a chain or an axis line keeps from the ends of the lines there.
constexpr double kChainCrossRoomMm = 1.0;
// The room (mm) a shelf made for a label keeps below its text's baseline.
constexpr double kShelfGapMm = 0.5;
// How many of the places beside each side of the box, nearest first, whose texts stand clear, a
// label tries its long leader to before it gives that side up.
constexpr int kBesideTries = 40;
// The room (mm) a label in free room keeps from every other text, along and across its baseline:
// two values on shelves side by side read as two.
constexpr double kFreeTextGapMm = 1.0;

// What a label carries into free room: its texts and the shelf they stand on.
struct FreeBody {
    std::vector<LabelText> texts;
    LabelLine shelf;
    // Its extent from the shelf's start (device units).
    double left = 0, top = 0, right = 0, bottom = 0;
};

FreeBody BodyOf(Dc* dc, const Kept& r) {
    const KeptSpot& rule = r.Spot(0);
    const std::span<const LabelText> texts = r.store.Texts(rule);
    const std::span<const LabelLine> lines = r.store.Lines(rule.lines);
    FreeBody b;
    b.texts.assign(texts.begin(), texts.end());
    const double scale = ScaleOf(r.label, rule);
    std::vector<TextQuad> quads;
    for (size_t i = 0; i < r.TextCount() && i < texts.size(); ++i) {
        const LabelText& t = texts[i];
        quads.push_back(TextQuadAt(dc, t.x, t.y, r.Text(i), t.anchor, r.label.angleTenths, scale));
    }
    if (r.label.freeRoom.shelf && !lines.empty()) {
        b.shelf = lines.back();
    } else if (!quads.empty() && !quads.front().Empty()) {
        // Along the first text's baseline, a little below it.
        const TextQuad& q = quads.front();
        const double bx = q.x[1] - q.x[0], by = q.y[1] - q.y[0];
        const double len = std::max(1e-9, std::hypot(bx, by));
        double nx = -by / len, ny = bx / len;
        if ((q.x[3] - q.x[0]) * nx + (q.y[3] - q.y[0]) * ny > 0) {
            nx = -nx;
            ny = -ny;
        }
        const double g = Mm(kShelfGapMm);
        b.shelf = LabelLine{static_cast<int>(std::lround(q.x[0] + nx * g)),
                            static_cast<int>(std::lround(q.y[0] + ny * g)),
                            static_cast<int>(std::lround(q.x[1] + nx * g)),
                            static_cast<int>(std::lround(q.y[1] + ny * g))};
    }
    const double x0 = b.shelf.x1, y0 = b.shelf.y1;
    b.left = std::min(b.shelf.x1, b.shelf.x2) - x0;
    b.right = std::max(b.shelf.x1, b.shelf.x2) - x0;
    b.top = std::min(b.shelf.y1, b.shelf.y2) - y0;
    b.bottom = std::max(b.shelf.y1, b.shelf.y2) - y0;
    for (const TextQuad& q : quads) {
        if (q.Empty()) continue;
        b.left = std::min(b.left, q.Left() - x0);
        b.right = std::max(b.right, q.Right() - x0);
        b.top = std::min(b.top, q.Top() - y0);
        b.bottom = std::max(b.bottom, q.Bottom() - y0);
    }
    return b;
}

// The body moved by (dx, dy) on a leader from the anchor to the nearer end of its shelf: the spot
// as it is drawn, and the same with the leader in pieces, as it is checked. Built in room kept
// from the place before: a label tries hundreds of places and takes one at most.
struct FreeSpot {
    LabelSpot drawn, checked;
    bool leaves = true;  // the leader leaves the anchor's line plainly (FreeRoom::alongDir)
};

}  // namespace

std::vector<POINT> ArrowheadAlong(POINT tip, POINT toward, int h) {
    const double dx = toward.x - tip.x, dy = toward.y - tip.y;
    const double len = std::hypot(dx, dy);
    if (len < 1) return {tip, tip, tip};
    const double ux = dx / len, uy = dy / len;
    const double bx = tip.x + ux * (h / 2), by = tip.y + uy * (h / 2);
    const double w = h / 5;
    POINT a{static_cast<int>(std::lround(bx - uy * w)), static_cast<int>(std::lround(by + ux * w))};
    POINT b{static_cast<int>(std::lround(bx + uy * w)), static_cast<int>(std::lround(by - ux * w))};
    // The corners of the base from left to right, the upper first across the sheet.
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    return {tip, a, b};
}

namespace {

// Whether a leader from the anchor to (ex, ey) leaves the line the anchor lies on as plainly as
// the room asks (always where it names no line).
bool LeavesItsLine(const FreeRoom& room, int ex, int ey) {
    const double lx = room.alongDir.x, ly = room.alongDir.y;
    const double len = std::hypot(lx, ly);
    if (len <= 0) return true;
    const double dx = ex - room.anchor.x, dy = ey - room.anchor.y;
    const double run = std::fabs(dx * lx + dy * ly) / len;
    const double rise = std::fabs(dx * ly - dy * lx) / len;
    return rise >= room.leaderRise && rise >= room.leaderSlope * run;
}

// The body's shelf moved by (dx, dy).
LabelLine ShelfAt(const FreeBody& b, int dx, int dy) {
    return LabelLine{b.shelf.x1 + dx, b.shelf.y1 + dy, b.shelf.x2 + dx, b.shelf.y2 + dy};
}

// Where the leader from the anchor meets the shelf: its nearer end.
POINT LeaderEnd(const FreeRoom& room, const LabelLine& shelf) {
    const POINT a = room.anchor;
    const bool first = std::hypot(shelf.x1 - a.x, shelf.y1 - a.y) <=
                       std::hypot(shelf.x2 - a.x, shelf.y2 - a.y);
    return first ? POINT{shelf.x1, shelf.y1} : POINT{shelf.x2, shelf.y2};
}

// Whether the leader to the body moved by (dx, dy) leaves the anchor's line plainly: asked before
// the place is built, as most places are given up on it or on their body alone.
bool LeavesAt(const FreeRoom& room, const FreeBody& b, int dx, int dy) {
    if (room.alongDir.x == 0 && room.alongDir.y == 0) return true;
    const POINT e = LeaderEnd(room, ShelfAt(b, dx, dy));
    return LeavesItsLine(room, e.x, e.y);
}

// The body alone moved by (dx, dy), its texts and its shelf, with the rules the leader's lines
// keep (the shelf is checked as one of them), into `s`.
void BodyOnlyAt(const FreeRoom& room, const FreeBody& b, int dx, int dy, LabelSpot* s) {
    s->texts.clear();
    for (LabelText t : b.texts) {
        t.x += dx;
        t.y += dy;
        s->texts.push_back(t);
    }
    s->lines.clear();
    s->lines.push_back(ShelfAt(b, dx, dy));
    s->height = 0;
    s->emptyAlong.clear();
    s->linesCrossNothing = true;
    s->mayCross = room.mayCross;
    s->within = RECT{};
    s->fills.clear();
    s->dots.clear();
    s->lineRoom = 0;
    s->forbiddenRoom = room.forbiddenRoom;
    s->chainRoom = room.crossChains ? std::max(1, static_cast<int>(Mm(kChainCrossRoomMm))) : 0;
    s->angleTenths = -1;
}

// The body moved by (dx, dy) on its leader as it is checked, the leader in pieces, into `c`.
void CheckedAt(const FreeRoom& room, const FreeBody& b, int dx, int dy, LabelSpot* c) {
    BodyOnlyAt(room, b, dx, dy, c);
    const LabelLine shelf = c->lines.front();
    const POINT a = room.anchor;
    const POINT e = LeaderEnd(room, shelf);
    const int ex = e.x, ey = e.y;
    c->lines.clear();
    // The pieces overlap a little, so that nothing met where two of them join is missed.
    const double len = std::hypot(ex - a.x, ey - a.y);
    const int n = std::max(1, static_cast<int>(std::ceil(len / std::max(1.0, Mm(kLeaderPieceMm)))));
    const double over = std::max(2.0, Mm(2 * kOwnLineTolerance)) / std::max(1.0, len);
    for (int k = 0; k < n; ++k) {
        const double t0 = std::max(0.0, static_cast<double>(k) / n - over);
        const double t1 = std::min(1.0, static_cast<double>(k + 1) / n + over);
        c->lines.push_back(LabelLine{static_cast<int>(std::lround(a.x + (ex - a.x) * t0)),
                                     static_cast<int>(std::lround(a.y + (ey - a.y) * t0)),
                                     static_cast<int>(std::lround(a.x + (ex - a.x) * t1)),
                                     static_cast<int>(std::lround(a.y + (ey - a.y) * t1))});
    }
    c->lines.push_back(shelf);
}

// The body moved by (dx, dy) on its leader, as it is drawn and as it is checked, into `f`.
void BodyAt(const FreeRoom& room, const FreeBody& b, int dx, int dy, FreeSpot* f) {
    LabelSpot& s = f->drawn;
    BodyOnlyAt(room, b, dx, dy, &s);
    const LabelLine shelf = s.lines.front();
    const POINT a = room.anchor;
    const POINT e = LeaderEnd(room, shelf);
    f->leaves = LeavesItsLine(room, e.x, e.y);
    s.lines.clear();
    s.lines.push_back(LabelLine{a.x, a.y, e.x, e.y});
    s.lines.push_back(shelf);
    if (room.arrow > 0) s.fills.push_back(ArrowheadAlong(a, e, room.arrow));
    CheckedAt(room, b, dx, dy, &f->checked);
}

// The label tried at a spot of its own: a copy of it in a store of its own, made once, the spot
// tried its only one (put in the place of the one tried before), the room it keeps from other
// texts widened to `textGap`.
//
// A body beside the box found kept for good (see Blocker) is remembered for the sheet by its key:
// the spot itself, the label's texts and all of the label and of the drawing state that its check
// reads, but what the label owns. The same key tried again, by this label or another, gives the
// same boxes and lines against an index that has only gained entries since (the record is
// forgotten when any is taken out), so what kept it then keeps it now, unless it is an entry the
// label trying owns: that is asked of the label, and where it owns the entry the place is checked
// afresh.
class TrialLabel {
public:
    TrialLabel(const Kept& r, double textGap) {
        store_->BeginCopy(r.label, r.store);
        store_->End();
        KeptLabel& k = store_->labels.back();
        k.textGap = std::max(r.label.textGap, textGap);
        mark_ = store_->SpotsEnd();
    }
    bool Clear(Dc* dc, const LabelSpot& spot, Blocker* blocker = nullptr) {
        const Kept k = With(spot);
        return SpotClear(dc, k, k.Spot(0), nullptr, true, blocker);
    }
    // The same for its body alone at a place beside the box, which the labels of a plan try one
    // after another: a place found kept for good is remembered for the sheet.
    // `kept`: where the body is kept for good, what keeps it (else not lasting).
    bool BodyClear(Dc* dc, const LabelSpot& body, Blocker* kept) {
        *kept = Blocker{};
        if (!labelKey_) KeyLabel(dc);
        KeySpot(body);
        ++gWork.placeLookUps;
        const Kept label{*store_, store_->labels.back()};
        const auto found = gSheet->keptForGood.find(key_);
        if (found != gSheet->keptForGood.end()) {
            const int e = found->second.entry;
            if (e < 0 || !OwnEntry(label, e, gSheet->index.At(e))) {
                ++gWork.keptForGood;
                *kept = found->second;
                return false;
            }
        }
        const Kept k = With(body);
        Blocker blocker;
        const bool clear = SpotClear(dc, k, k.Spot(0), nullptr, true, &blocker);
        if (!clear && blocker.lasting) {
            // A place whose record changes may lie in a run recorded full by what kept it before.
            if (!gSheet->keptForGood.insert_or_assign(key_, blocker).second)
                gSheet->fullRuns.clear();
            *kept = blocker;
        }
        return clear;
    }
    // The key of a run of bodies beside the box: the label's part, the first body, and how each
    // body of the run lies from it.
    const std::string& RunKey(Dc* dc, const LabelSpot& first, std::span<const POINT> moves) {
        if (!labelKey_) KeyLabel(dc);
        KeySpot(first);
        Add(moves.size());
        for (const POINT& m : moves) {
            Add(m.x - moves.front().x);
            Add(m.y - moves.front().y);
        }
        return key_;
    }
    // Whether the label owns one of the entries.
    bool OwnsAny(const std::vector<int>& entries) {
        const Kept label{*store_, store_->labels.back()};
        for (const int e : entries)
            if (e >= 0 && OwnEntry(label, e, gSheet->index.At(e))) return true;
        return false;
    }
    void Draw(Dc* dc, const LabelSpot& spot) {
        const Kept k = With(spot);
        DrawSpot(dc, k, k.Spot(0));
    }

private:
    Kept With(const LabelSpot& spot) {
        store_->CutSpotsTo(mark_);
        store_->AddSpot(spot);
        KeptLabel& k = store_->labels.back();
        k.spots = Stretch{mark_.spots, mark_.spots + 1};
        return Kept{*store_, k};
    }
    template <class T>
    void Add(const T& v) {
        key_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void AddLines(const std::vector<LabelLine>& lines) {
        Add(lines.size());
        for (const LabelLine& l : lines) {
            for (const int c : {l.x1, l.y1, l.x2, l.y2}) Add(c);
            Add(l.layer);
            Add(l.thick);
        }
    }
    // The label's part of its keys: all of the label and of the drawing state that its check
    // reads but what it owns and its spot, as the number the sheet gives it (the labels of a
    // sheet have few such parts among them, and the keys stay short).
    void KeyLabel(Dc* dc) {
        const KeptLabel& k = store_->labels.back();
        const Kept r{*store_, k};
        key_.clear();
        Add(dc != nullptr);
        Add(gSheet->lineAlongCounts);
        Add(gDraw.unitsPerMm);
        Add(gDraw.dxfTextHeight);
        Add(gDraw.dxfWidthFactor);
        Add(gDraw.dxfOblique);
        Add(gDraw.textH1);
        Add(gDraw.page);
        for (const std::int32_t f : {gDoc.shtamp3, gDoc.shtamp4, gDoc.shtamp5, gDoc.shtamp6}) Add(f);
        Add(k.height);
        Add(k.angleTenths);
        Add(k.weight);
        Add(k.within);
        Add(k.textGap);
        Add(k.distinct);
        Add(r.TextCount());
        for (size_t i = 0; i < r.TextCount(); ++i) {
            const std::string_view t = r.Text(i);
            Add(t.size());
            key_.append(t.data(), t.size());
        }
        auto& parts = gSheet->labelKeys;
        const std::uint32_t part =
            parts.try_emplace(key_, static_cast<std::uint32_t>(parts.size())).first->second;
        key_.clear();
        Add(part);
        labelKey_ = key_.size();
    }
    // The key of the label at the spot: the label's part, then the spot's.
    void KeySpot(const LabelSpot& s) {
        key_.resize(labelKey_);
        Add(s.texts.size());
        for (const LabelText& t : s.texts) {
            Add(t.x);
            Add(t.y);
            Add(t.anchor);
            Add(t.sign);
            Add(t.signHeight);
        }
        AddLines(s.lines);
        AddLines(s.emptyAlong);
        Add(s.height);
        Add(s.linesCrossNothing);
        Add(s.mayCross);
        Add(s.within);
        Add(s.lineRoom);
        Add(s.forbiddenRoom);
        Add(s.chainRoom);
        Add(s.angleTenths);
    }
    LentStore store_;
    LabelStore::Mark mark_{};
    std::string key_;
    size_t labelKey_ = 0;
};

// Whether the body moved by (dx, dy) stands on a dimension line running along its shelf carried
// on beyond that line's end, within `reach` of the end: its level passes through the body, and
// the body lies beyond the end.
bool OnChainCarriedOn(const FreeBody& b, int dx, int dy, int reach) {
    if (!gSheet || reach <= 0) return false;
    const double x0 = b.shelf.x1 + dx, y0 = b.shelf.y1 + dy;
    const double left = x0 + b.left, right = x0 + b.right, top = y0 + b.top,
                 bottom = y0 + b.bottom;
    const double sx = b.shelf.x2 - b.shelf.x1, sy = b.shelf.y2 - b.shelf.y1;
    const double sl = std::hypot(sx, sy);
    if (sl <= 0) return false;
    const double cx[4] = {left, right, right, left}, cy[4] = {top, top, bottom, bottom};
    SheetIndex& index = gSheet->index;
    return index.FirstNear(
        static_cast<int>(left) - reach, static_cast<int>(top) - reach,
        static_cast<int>(right) + reach, static_cast<int>(bottom) + reach, [&](int id) {
            const SheetIndex::Entry& e = index.At(id);
            if (e.Text() || e.broken || e.layer != LAYER_DIMENSION) return false;
            const double ux = e.x2 - e.x1, uy = e.y2 - e.y1;
            const double len = std::hypot(ux, uy);
            if (len <= 0) return false;
            // Along the shelf (within about ten degrees).
            if (std::fabs(ux * sy - uy * sx) > 0.17 * len * sl) return false;
            double along0 = 1e300, along1 = -1e300, across0 = 1e300, across1 = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double wx = cx[k] - e.x1, wy = cy[k] - e.y1;
                const double a = (wx * ux + wy * uy) / len, c = (wx * uy - wy * ux) / len;
                along0 = std::min(along0, a);
                along1 = std::max(along1, a);
                across0 = std::min(across0, c);
                across1 = std::max(across1, c);
            }
            if (across0 > 0 || across1 < 0) return false;
            return (along0 > len && along0 - len < reach) || (along1 < 0 && -along1 < reach);
        });
}

// The body as it hangs from its leader's end nearby (FreeRoom::shelfLonger, turnShelf): the shelf
// `longer` longer at its start and the texts moved on by as much, turned along the shelf about its
// start with `turned`.
FreeBody HungBody(const FreeBody& b, int longer, bool turned) {
    const double sx = b.shelf.x2 - b.shelf.x1, sy = b.shelf.y2 - b.shelf.y1;
    const double sl = std::hypot(sx, sy);
    if (sl <= 0 || (longer <= 0 && !turned)) return b;
    const double ux = sx / sl, uy = sy / sl;
    const bool alongX = std::fabs(sx) >= std::fabs(sy);
    const int x0 = b.shelf.x1, y0 = b.shelf.y1;
    const int mx = static_cast<int>(std::lround(ux * longer)),
              my = static_cast<int>(std::lround(uy * longer));
    const auto hang = [&](int& x, int& y) {
        x += mx;
        y += my;
        if (!turned) return;
        if (alongX) {
            x = 2 * x0 - x;
        } else {
            y = 2 * y0 - y;
        }
    };
    FreeBody h = b;
    hang(h.shelf.x2, h.shelf.y2);
    for (LabelText& t : h.texts) {
        hang(t.x, t.y);
        if (turned && alongX && t.anchor != TextAnchor::BaselineCentre)
            t.anchor = t.anchor == TextAnchor::BaselineLeft ? TextAnchor::BaselineRight
                                                            : TextAnchor::BaselineLeft;
    }
    // The extent moves as the points do; mirrored, its edges change places.
    const auto extent = [&](double lo, double hi, int m, bool mirror) {
        lo += m;
        hi += m;
        return mirror ? std::pair{-hi, -lo} : std::pair{lo, hi};
    };
    std::tie(h.left, h.right) = extent(b.left, b.right, mx, turned && alongX);
    std::tie(h.top, h.bottom) = extent(b.top, b.bottom, my, turned && !alongX);
    return h;
}

// Which of the places nearby a search tries where the label names a box it may leave
// (FreeRoom::insideAfterSpots): those inside it, those outside it, or both, inside first.
enum class NearbyPart { Both, Inside, Outside };

// What the label being placed in its deferred scope found kept for good in free room so far
// (none outside the scope's placing, nor for a copy of the label with other bounds).
FreeRoomTrials* TrialsOf(const Kept& r) {
    if (!gSheet || gSheet->reserved.placing < 0) return nullptr;
    return &gSheet->trials[&r.label];
}

// The record of `count` places: as kept, or made anew where the places are not those it was
// kept for.
std::vector<char>& Sized(std::vector<char>& record, size_t count) {
    if (record.size() != count) record.assign(count, -1);
    return record;
}

// Whether the label stands clear at the place numbered `at` of `record` (null: none kept),
// checked only where the record does not already know it kept for good.
bool ClearUnlessKept(Dc* dc, TrialLabel& trial, const LabelSpot& spot, std::vector<char>* record,
                     size_t at) {
    if (record && (*record)[at] == 0) {
        ++gWork.keptForGood;
        return false;
    }
    ++gWork.leaderTests;
    if (!record) return trial.Clear(dc, spot);
    char& known = (*record)[at];
    Blocker blocker;
    const bool clear = trial.Clear(dc, spot, &blocker);
    // Where an inner look may have hidden what kept it, it is looked at again next time.
    if (!clear && blocker.lasting && !blocker.crossingLook) known = 0;
    return clear;
}

// The first clear place in free room, if any: nearby, and with `beside` around the box too;
// from the label's anchor first, then from each of its further anchors.
std::optional<LabelSpot> FreeRoomSpot(Dc* dc, const Kept& r, bool beside, int reachTimes,
                                      NearbyPart part = NearbyPart::Both) {
    if (r.SpotCount() == 0 || r.TextCount() == 0) return std::nullopt;
    const FreeRoom& fr = r.label.freeRoom;
    // On a device the body is measured in the label's own font, whatever the device holds now.
    std::optional<FontScope> font;
    if (dc)
        font.emplace(dc, r.label.height > 0 ? r.label.height : gDraw.textH1, r.label.angleTenths);
    TrialLabel trial(r, kFreeTextGapMm);
    const FreeBody b = BodyOf(dc, r);
    if (b.shelf.x1 == b.shelf.x2 && b.shelf.y1 == b.shelf.y2) return std::nullopt;
    const int height = r.label.height > 0 ? r.label.height : gDraw.textH1;
    const int step = fr.step > 0 ? fr.step : std::max(1, height);
    FreeSpot spot;  // each place tried is built in the room of the one before
    FreeRoomTrials* const known = TrialsOf(r);
    // The anchors, each as the free room seen from it.
    std::vector<FreeRoom> from(1, fr);
    for (int k = 0; k < fr.furtherCount && k < FreeRoom::kFurther; ++k) {
        from.push_back(fr);
        from.back().anchor = fr.further[k];
    }
    // Nearby: the body moved on a grid around its rule's place (moved with the anchor), the
    // nearer places first.
    if (fr.reach > 0) {
        const int n = fr.reach * std::max(1, reachTimes) / step;
        std::vector<std::pair<int, POINT>> moves;
        for (int i = -n; i <= n; ++i)
            for (int j = -n; j <= n; ++j)
                if ((i != 0 || j != 0) && i * i + j * j <= n * n)
                    moves.push_back({i * i + j * j, POINT{i * step, j * step}});
        std::stable_sort(moves.begin(), moves.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        // The body as it hangs from its leader's end, straight and turned.
        const FreeBody hung = HungBody(b, fr.shelfLonger, false);
        const FreeBody turned = fr.turnShelf ? HungBody(b, fr.shelfLonger, true) : hung;
        const double sx = b.shelf.x2 - b.shelf.x1, sy = b.shelf.y2 - b.shelf.y1;
        // Where the label names a box, the places with the body inside it (first, where it may
        // leave it, then the others).
        const RECT& in = fr.within;
        const bool boxed = in.right > in.left;
        const auto inside = [&](const FreeBody& body, int dx, int dy) {
            const double x0 = body.shelf.x1 + dx, y0 = body.shelf.y1 + dy;
            return x0 + body.left >= in.left && x0 + body.right <= in.right &&
                   y0 + body.top >= std::min(in.top, in.bottom) &&
                   y0 + body.bottom <= std::max(in.top, in.bottom);
        };
        std::vector<NearbyPart> parts = {NearbyPart::Both};
        if (boxed && fr.insideAfterSpots < 0) parts = {NearbyPart::Inside};
        if (boxed && fr.insideAfterSpots >= 0)
            parts = part == NearbyPart::Both
                        ? std::vector<NearbyPart>{NearbyPart::Inside, NearbyPart::Outside}
                        : std::vector<NearbyPart>{part};
        // Every anchor's moves, in the order tried.
        struct Try {
            double length;
            int anchor;
            POINT move;
        };
        std::vector<Try> tries;
        tries.reserve(from.size() * moves.size());
        for (size_t k = 0; k < from.size(); ++k) {
            const int ax = from[k].anchor.x - fr.anchor.x, ay = from[k].anchor.y - fr.anchor.y;
            for (const auto& [d, m] : moves) {
                const int dx = m.x + ax, dy = m.y + ay;
                const double ex = b.shelf.x1 + dx - from[k].anchor.x,
                             ey = b.shelf.y1 + dy - from[k].anchor.y;
                tries.push_back(
                    {std::hypot(ex, ey) + std::hypot(ax, ay), static_cast<int>(k), POINT{dx, dy}});
            }
        }
        if (fr.shortestFirst)
            std::stable_sort(tries.begin(), tries.end(),
                             [](const Try& x, const Try& y) { return x.length < y.length; });
        // The anchors as the room nearby sees them: across the chains only where it may nearby.
        std::vector<FreeRoom> nearFrom = from;
        if (!fr.crossChainsNearby)
            for (FreeRoom& f : nearFrom) f.crossChains = false;
        // What the label found kept for good when it looked within this reach before.
        std::vector<char>* record = nullptr;
        if (known) {
            const int times = std::max(1, reachTimes);
            if (known->nearbyTimes == 0 || known->nearbyTimes == times) {
                known->nearbyTimes = times;
                record = &Sized(known->nearby, tries.size());
            } else if (known->nearbyFarTimes == 0 || known->nearbyFarTimes == times) {
                known->nearbyFarTimes = times;
                record = &Sized(known->nearbyFar, tries.size());
            }
        }
        for (const NearbyPart p : parts) {
            for (size_t ti = 0; ti < tries.size(); ++ti) {
                const Try& t = tries[ti];
                const FreeRoom& f = nearFrom[t.anchor];
                const int dx = t.move.x, dy = t.move.y;
                // Turned where the leader's end lies back along the shelf from the anchor.
                const double back =
                    (b.shelf.x1 + dx - f.anchor.x) * sx + (b.shelf.y1 + dy - f.anchor.y) * sy;
                const FreeBody& body = back < 0 ? turned : hung;
                if (p != NearbyPart::Both && inside(body, dx, dy) != (p == NearbyPart::Inside))
                    continue;
                if (!LeavesAt(f, body, dx, dy) ||
                    OnChainCarriedOn(body, dx, dy, fr.chainLevelReach))
                    continue;
                if (record && (*record)[ti] == 0) {
                    ++gWork.keptForGood;
                    continue;
                }
                // Built to be drawn only where it is taken.
                CheckedAt(f, body, dx, dy, &spot.checked);
                if (ClearUnlessKept(dc, trial, spot.checked, record, ti)) {
                    BodyAt(f, body, dx, dy, &spot);
                    return spot.drawn;
                }
            }
        }
    }
    if (part == NearbyPart::Inside) return std::nullopt;
    const RECT& box = fr.beside;
    if (!beside || box.right <= box.left) return std::nullopt;
    // Beside the box: the body's near edge a gap off it, in columns right and left of the box
    // and rows above and below it, one to five bodies out.
    const double gap = 2.0 * step;
    const double w = b.right - b.left, h = b.bottom - b.top;
    const int top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    const double x0 = b.shelf.x1, y0 = b.shelf.y1;
    struct BesidePlace {
        POINT move;  // of the body
        int side;    // right, left, above, below
        double cx, cy;  // the body's middle
        int run;     // its column or row: the side, then how far out
    };
    constexpr int kOut = 5;
    std::vector<BesidePlace> places;
    int out = 0;
    const auto add = [&](double left, double topEdge, int side) {
        const int dx = static_cast<int>(std::lround(left - b.left - x0));
        const int dy = static_cast<int>(std::lround(topEdge - b.top - y0));
        places.push_back({POINT{dx, dy}, side, left + w / 2, topEdge + h / 2, side * kOut + out});
    };
    const int half = std::max(1, step / 2);
    for (int k = 0; k < kOut; ++k) {
        out = k;
        const double out = gap + k * (w + gap);
        for (double y = top - h; y <= bottom; y += half) {
            add(box.right + out, y, 0);
            add(box.left - out - w, y, 1);
        }
        const double outY = gap + k * (h + gap);
        for (double x = box.left - w; x <= box.right; x += half) {
            add(x, top - outY - h, 2);
            add(x, bottom + outY, 3);
        }
    }
    // The places whose body stands clear, once for every anchor: those the label found kept for
    // good before known so at once.
    std::vector<char>* bodies = known ? &Sized(known->bodies, places.size()) : nullptr;
    std::vector<char>* leaders = known ? &Sized(known->leaders, places.size() * from.size())
                                       : nullptr;
    std::vector<char> bodyClear = bodies ? *bodies : std::vector<char>(places.size(), -1);
    // The runs: their places in order, and those a label of the same key found full before,
    // which this one passes by where it owns none of what keeps them.
    constexpr int kRuns = 4 * kOut;
    std::vector<std::vector<size_t>> runs(kRuns);
    for (size_t i = 0; i < places.size(); ++i) runs[static_cast<size_t>(places[i].run)].push_back(i);
    std::vector<std::string> runKeys(kRuns);
    std::vector<char> passed(kRuns, 0);
    std::vector<POINT> moves;
    for (size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].empty()) continue;
        moves.clear();
        for (const size_t i : runs[k]) moves.push_back(places[i].move);
        BodyOnlyAt(fr, b, moves.front().x, moves.front().y, &spot.checked);
        runKeys[k] = trial.RunKey(dc, spot.checked, moves);
        const auto full = gSheet->fullRuns.find(runKeys[k]);
        if (full != gSheet->fullRuns.end() && !trial.OwnsAny(full->second)) {
            passed[k] = 1;
            ++gWork.fullRunsPassed;
            gWork.keptForGood += static_cast<long long>(runs[k].size());
        }
    }
    // What keeps each place's body for good as this search found it in the sheet's record
    // (kNotFound: not so found).
    constexpr int kNotFound = -2;
    std::vector<int> keptBy(places.size(), kNotFound);
    // Records the runs this search found full.
    const auto recordFull = [&] {
        for (size_t k = 0; k < runs.size(); ++k) {
            if (runs[k].empty() || passed[k]) continue;
            std::vector<int> entries;
            bool full = true;
            for (const size_t i : runs[k]) {
                if (keptBy[i] == kNotFound) {
                    full = false;
                    break;
                }
                entries.push_back(keptBy[i]);
            }
            if (!full) continue;
            std::sort(entries.begin(), entries.end());
            entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
            gSheet->fullRuns.insert_or_assign(runKeys[k], std::move(entries));
        }
    };
    std::vector<std::pair<double, size_t>> order;
    order.reserve(places.size());
    for (size_t fi = 0; fi < from.size(); ++fi) {
        const FreeRoom& f = from[fi];
        const POINT a = f.anchor;
        // The nearer places first, in the order they were made where as near; those of the runs
        // passed by and those whose body is known kept are passed by unsorted.
        order.clear();
        for (size_t i = 0; i < places.size(); ++i) {
            const BesidePlace& p = places[i];
            if (passed[static_cast<size_t>(p.run)] || bodyClear[i] == 0) continue;
            order.emplace_back(std::hypot(p.cx - a.x, p.cy - a.y), i);
        }
        std::sort(order.begin(), order.end());
        int tries[4] = {0, 0, 0, 0};
        for (const auto& [distance, i] : order) {
            const BesidePlace& p = places[i];
            if (tries[p.side] >= kBesideTries) continue;
            if (!LeavesAt(f, b, p.move.x, p.move.y)) continue;
            if (bodyClear[i] < 0) {
                BodyOnlyAt(f, b, p.move.x, p.move.y, &spot.checked);
                // A dimension line carried on through the body stays there: kept for good.
                Blocker kept{true, -1};
                const bool carried =
                    OnChainCarriedOn(b, p.move.x, p.move.y, fr.chainLevelReach);
                bodyClear[i] = !carried && trial.BodyClear(dc, spot.checked, &kept) ? 1 : 0;
                if (bodies && !bodyClear[i] && kept.lasting) (*bodies)[i] = 0;
                if (!bodyClear[i] && !carried && kept.lasting) keptBy[i] = kept.entry;
            }
            if (!bodyClear[i]) continue;
            const size_t at = fi * places.size() + i;
            if (!leaders || (*leaders)[at] != 0) {
                CheckedAt(f, b, p.move.x, p.move.y, &spot.checked);
                if (ClearUnlessKept(dc, trial, spot.checked, leaders, at)) {
                    BodyAt(f, b, p.move.x, p.move.y, &spot);
                    return spot.drawn;
                }
            } else {
                ++gWork.keptForGood;
            }
            ++tries[p.side];
        }
    }
    recordFull();
    return std::nullopt;
}

// Draws the label at its first clear place in free room, if any (`beside`: around its box too).
bool FreeRoomDrawn(Dc* dc, const Kept& r, bool beside, int reachTimes = 1,
                   NearbyPart part = NearbyPart::Both) {
    if (!gSheet) return false;
    const std::optional<LabelSpot> free = FreeRoomSpot(dc, r, beside, reachTimes, part);
    if (free) TrialLabel(r, kFreeTextGapMm).Draw(dc, *free);
    return free.has_value();
}

bool HasBeside(const KeptLabel& l) { return l.freeRoom.beside.right > l.freeRoom.beside.left; }

// Places the label. With `postponed`, a label that finds no clear spot nearby but may still go
// beside its box is left undrawn, *postponed set, for a later turn after the others.
LabelResult Place(Dc* dc, const Kept& r, bool* postponed) {
    if (postponed) *postponed = false;
    if (r.SpotCount() == 0) return LabelResult{0, false};
    if (!gSheet) {
        DrawSpot(dc, r, r.Spot(0));
        return LabelResult{0, true};
    }
    std::string against;
    // A label that may leave what it names looks at the free room over it after its first
    // spots, and beyond it after all of them.
    const FreeRoom& fr = r.label.freeRoom;
    const bool insideFirst =
        fr.reach > 0 && fr.within.right > fr.within.left && fr.insideAfterSpots >= 0 &&
        static_cast<size_t>(fr.insideAfterSpots) < r.SpotCount() && !(postponed && fr.afterOthers);
    for (size_t k = 0; k < r.SpotCount(); ++k) {
        if (insideFirst && k == static_cast<size_t>(fr.insideAfterSpots) &&
            FreeRoomDrawn(dc, r, false, 1, NearbyPart::Inside))
            return LabelResult{static_cast<int>(r.SpotCount()), true};
        if (SpotClear(dc, r, r.Spot(k), k == 0 ? &against : nullptr, k > 0)) {
            DrawSpot(dc, r, r.Spot(k));
            return LabelResult{static_cast<int>(k), true};
        }
    }
    if (fr.Wanted()) {
        const bool waits = postponed && fr.afterOthers;
        const bool later = postponed && (HasBeside(r.label) || waits);
        if (!waits &&
            FreeRoomDrawn(dc, r, !later, 1, insideFirst ? NearbyPart::Outside : NearbyPart::Both))
            return LabelResult{static_cast<int>(r.SpotCount()), true};
        if (later) {
            *postponed = true;
            return LabelResult{0, false};
        }
    }
    UnplacedLabel u;
    u.sheet = gSheet->sheet;
    u.productSet = gSheet->productSet;
    if (r.TextCount() > 0) u.text = std::string(r.Text(0));
    const std::span<const LabelText> rule = r.store.Texts(r.Spot(0));
    if (!rule.empty()) u.at = POINT{rule.front().x, rule.front().y};
    u.against = against;
    if (gSettling && gSettling->current >= 0) {
        SettledLabel& s = gSettling->labels[static_cast<size_t>(gSettling->current)];
        s.unplaced = true;
        s.record = u;
    } else {
        gUnplaced[{u.productSet, u.sheet}].push_back(u);
    }
    DrawSpot(dc, r, r.Spot(0));
    return LabelResult{0, false};
}

// ---- Repairing blocked labels ------------------------------------------------------------------

// How many of the labels standing where a blocked label would go it tries to move, and among how
// many of its first spots it looks for them.
constexpr int kRepairBlockers = 4;
constexpr size_t kRepairSpots = 8;
// How many of its clear places a blocked label tries, each with the label moved aside.
constexpr size_t kRepairTries = 3;
// How many times the labels still blocked look again for a repair.
constexpr int kRepairPasses = 3;

// The first `most` places the label would take now, in the order Place looks for them: its
// clear spots, then the free room nearby and beside its box, then further about its rule's
// place. A label moved aside to make room for another looks as any label does.
std::vector<LabelSpot> ClearSpots(Dc* dc, const Kept& r, size_t most) {
    std::vector<LabelSpot> found;
    for (size_t k = 0; k < r.SpotCount() && found.size() < most; ++k)
        if (SpotClear(dc, r, r.Spot(k), nullptr, k > 0))
            found.push_back(SpotFromStore(r.store, r.Spot(k)));
    const FreeRoom& f = r.label.freeRoom;
    if (found.size() >= most || !f.Wanted()) return found;
    std::optional<LabelSpot> free = FreeRoomSpot(dc, r, true, 1);
    if (!free && f.reach > 0 && f.lastReachTimes > 1)
        free = FreeRoomSpot(dc, r, false, f.lastReachTimes);
    if (free) found.push_back(std::move(*free));
    return found;
}

// The settled labels whose entries of the sheet's index stand where the label `self` would go at
// its first spots (its texts' room, its lines), in the order met, at most kRepairBlockers.
// `owner` names the label an entry belongs to (-1: none settled).
template <class Owner>
std::vector<int> BlockersOf(Dc* dc, const Kept& r, int self, Owner&& owner) {
    std::vector<int> found;
    SheetIndex& index = gSheet->index;
    std::optional<FontScope> font;
    if (dc)
        font.emplace(dc, r.label.height > 0 ? r.label.height : gDraw.textH1, r.label.angleTenths,
                     r.label.weight);
    const double along = r.label.textGap > 0 ? r.label.textGap : kTextGapAlong;
    const double across = r.label.textGap > 0 ? r.label.textGap : kTextGapAcross;
    const auto take = [&](int id, bool meets) {
        const int o = owner(id);
        if (o < 0 || o == self || !meets) return false;
        if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
        return static_cast<int>(found.size()) >= kRepairBlockers;
    };
    for (size_t k = 0; k < r.SpotCount() && k < kRepairSpots; ++k) {
        const KeptSpot& spot = r.Spot(k);
        SpotBoxes boxes(dc, r, r.store.Texts(spot), ScaleOf(r.label, spot), AngleAt(r.label, spot));
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TextQuad q = boxes[i];
            if (q.Empty()) continue;
            const TextQuad roomy = q.Grown(Mm(along), Mm(across));
            if (index.FirstNear(roomy.Left(), roomy.Top(), roomy.Right(), roomy.Bottom(),
                                [&](int id) {
                                    const SheetIndex::Entry& e = index.At(id);
                                    return take(id, e.Text() ? QuadsMeet(roomy, index.QuadOf(e))
                                                             : SegmentInside(e.x1, e.y1, e.x2,
                                                                             e.y2, roomy) > 0);
                                }))
                return found;
        }
        for (const LabelLine& l : r.store.Lines(spot.lines)) {
            if (index.FirstNear(std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
                                std::max(l.y1, l.y2), [&](int id) {
                                    const SheetIndex::Entry& e = index.At(id);
                                    return take(
                                        id, e.Text() ? SegmentInside(l.x1, l.y1, l.x2, l.y2,
                                                                     index.QuadOf(e)) > 0
                                                     : SegmentsCross(l.x1, l.y1, l.x2, l.y2, e.x1,
                                                                     e.y1, e.x2, e.y2,
                                                                     Mm(kOwnLineTolerance)));
                                }))
                return found;
        }
    }
    return found;
}

// Takes the entries from `from` up to `to` out of the sheet's index. What the record of places
// kept for good names may be gone with them: the record is forgotten, and what is recorded from
// here on names only entries found in the index then (an entry filed again only adds to it).
void WithdrawEntries(int from, int to) {
    for (int id = from; id < to; ++id) gSheet->index.Withdraw(id);
    if (from < to) gSheet->ForgetKeptForGood();
}

void WithdrawSettled(const SettledLabel& s) { WithdrawEntries(s.from, s.to); }

void RefileSettled(const SettledLabel& s) {
    for (int id = s.from; id < s.to; ++id) gSheet->index.Refile(id);
}

// Each repairable label left at its rule's place tries to move one repairable label that stands
// where it would go (one of the first few met, nearest its rule's spot first): with that one
// taken out, it takes one of its first clear places, and the one taken out the first of its own
// clear places (its spots, the free room about what it names, and last beside its box), so that
// both stand clear; where no such pair is found, all of those met move aside together; where
// that fails too, everything stays as it was settled. A label that finds a clear place of its
// own as the others stand takes it first.
// Returns how many it repaired.
int RepairBlocked(Dc* dc, const LabelStore& store, Settling& settling) {
    const std::vector<KeptLabel>& labels = store.labels;
    // The labels by the first entry they drew, to name the label an entry belongs to.
    std::vector<std::pair<int, int>> starts;
    for (const int i : settling.order)
        starts.emplace_back(settling.labels[static_cast<size_t>(i)].from, i);
    const auto owner = [&](int id) {
        auto it = std::upper_bound(starts.begin(), starts.end(), std::make_pair(id, INT32_MAX));
        if (it == starts.begin()) return -1;
        const int l = std::prev(it)->second;
        const SettledLabel& s = settling.labels[static_cast<size_t>(l)];
        return id >= s.from && id < s.to && labels[static_cast<size_t>(l)].repairable ? l : -1;
    };
    const auto drawAt = [&](int i, const LabelSpot& spot) {
        settling.current = i;
        TrialLabel(Kept{store, labels[static_cast<size_t>(i)]}, 0).Draw(dc, spot);
        const SettledLabel& s = settling.labels[static_cast<size_t>(i)];
        starts.emplace_back(s.from, i);
    };
    // Moves every one of `blockers` that stands clear aside at once, with the blocked label `a`
    // (taken out of the index) at one of its first clear places; where one of them finds no
    // other clear place, all stand as they were.
    const auto MoveAsideTogether = [&](int a, const std::vector<int>& blockers) {
        SettledLabel& blocked = settling.labels[static_cast<size_t>(a)];
        const Kept ra{store, labels[static_cast<size_t>(a)]};
        std::vector<int> group;
        for (const int b : blockers)
            if (!settling.labels[static_cast<size_t>(b)].unplaced) group.push_back(b);
        if (group.size() < 2) return false;
        std::vector<SettledLabel> was;
        for (const int b : group) {
            was.push_back(settling.labels[static_cast<size_t>(b)]);
            WithdrawSettled(settling.labels[static_cast<size_t>(b)]);
        }
        const SettledLabel wasBlocked = blocked;
        for (const LabelSpot& at : ClearSpots(dc, ra, kRepairTries)) {
            drawAt(a, at);
            // Those still clear where they stood stay there; the others move, in order.
            std::vector<char> stays(group.size(), 0);
            for (size_t k = 0; k < group.size(); ++k) {
                const Kept rb{store, labels[static_cast<size_t>(group[k])]};
                stays[k] = TrialLabel(rb, 0).Clear(dc, was[k].spot);
            }
            for (size_t k = 0; k < group.size(); ++k)
                if (stays[k]) RefileSettled(was[k]);
            size_t k = 0;
            for (; k < group.size(); ++k) {
                if (stays[k]) continue;
                const Kept rb{store, labels[static_cast<size_t>(group[k])]};
                const std::vector<LabelSpot> other = ClearSpots(dc, rb, 1);
                if (other.empty()) break;
                drawAt(group[k], other.front());
            }
            if (k == group.size()) {
                blocked.unplaced = false;
                return true;
            }
            for (size_t j = 0; j < group.size(); ++j) {
                SettledLabel& moved = settling.labels[static_cast<size_t>(group[j])];
                if (stays[j] || j < k) WithdrawSettled(moved);
                moved = was[j];
            }
            WithdrawSettled(blocked);
            blocked = wasBlocked;
        }
        for (size_t j = 0; j < group.size(); ++j) RefileSettled(was[j]);
        return false;
    };
    const std::vector<int> order = settling.order;
    int count = 0;
    for (const int a : order) {
        SettledLabel& blocked = settling.labels[static_cast<size_t>(a)];
        if (!blocked.unplaced || !labels[static_cast<size_t>(a)].repairable) continue;
        const Kept ra{store, labels[static_cast<size_t>(a)]};
        WithdrawSettled(blocked);
        // The room a label repaired before left it, or that the rule's places of the labels
        // after it kept while it was settled, it takes as it stands.
        const std::vector<LabelSpot> own = ClearSpots(dc, ra, 1);
        if (!own.empty()) {
            drawAt(a, own.front());
            blocked.unplaced = false;
            ++count;
            continue;
        }
        RefileSettled(blocked);
        const std::vector<int> blockers = BlockersOf(dc, ra, a, owner);
        if (blockers.empty()) continue;
        WithdrawSettled(blocked);
        bool repaired = false;
        for (const int b : blockers) {
            SettledLabel& moved = settling.labels[static_cast<size_t>(b)];
            if (moved.unplaced) continue;
            WithdrawSettled(moved);
            const SettledLabel wasBlocked = blocked;
            const Kept rb{store, labels[static_cast<size_t>(b)]};
            for (const LabelSpot& at : ClearSpots(dc, ra, kRepairTries)) {
                drawAt(a, at);
                const std::vector<LabelSpot> other = ClearSpots(dc, rb, 1);
                if (!other.empty()) {
                    drawAt(b, other.front());
                    blocked.unplaced = false;
                    repaired = true;
                    break;
                }
                WithdrawSettled(blocked);
                blocked = wasBlocked;
            }
            if (repaired) break;
            RefileSettled(moved);
        }
        // Where no one of them alone fences it in, all of them together may: each then takes
        // another clear place of its own, in the order they were met, after the blocked one.
        if (!repaired && blockers.size() > 1) repaired = MoveAsideTogether(a, blockers);
        if (!repaired) RefileSettled(blocked);
        count += repaired;
    }
    settling.current = -1;
    return count;
}

// Draws the settled labels for real, in the order they were settled, each where it stands, and
// records those that stay at their rule's place. The entries they drew while settling (from
// `firstEntry` on) are withdrawn first.
void DrawSettled(Dc* dc, const LabelStore& store, const Settling& settling, int firstEntry) {
    WithdrawEntries(firstEntry, gSheet->index.Size());
    for (const int i : settling.order) {
        const SettledLabel& s = settling.labels[static_cast<size_t>(i)];
        TrialLabel(Kept{store, store.labels[static_cast<size_t>(i)]}, 0).Draw(dc, s.spot);
        if (s.unplaced) gUnplaced[{s.record.productSet, s.record.sheet}].push_back(s.record);
    }
}

// ---- Values of dimension segments --------------------------------------------------------------

DimensionChoices gChoices;
bool gChoosing = false;
// The lines a value's carried dimension line or leader may cross: members and bars, not chains,
// axes' bubbles or marks.
constexpr std::uint32_t kValueMayCross =
    ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS) | (1u << LAYER_TEXT));

// The spot of one text at (x, y), built in `s` (emptied first, its room kept).
LabelSpot& TextSpotIn(LabelSpot* s, int x, int y, TextAnchor anchor) {
    s->texts.clear();
    s->texts.push_back(LabelText{x, y, anchor});
    s->lines.clear();
    s->height = 0;
    s->emptyAlong.clear();
    s->linesCrossNothing = false;
    s->mayCross = 0;
    s->within = RECT{};
    s->fills.clear();
    s->dots.clear();
    s->lineRoom = 0;
    s->chainRoom = 0;
    s->angleTenths = -1;
    return *s;
}

// The font height, text angle, DXF layers and line style the drawing has now, into `r`.
void CurrentValues(Dc* dc, LabelRequest* r) {
    const DcFont font = dc ? dc->CurrentFont() : DcFont{};
    r->height = dc && font.valid && font.logFont.lfHeight != 0 ? std::abs(font.logFont.lfHeight)
                                                               : gDraw.textH1;
    r->angleTenths = CurrentTextAngle(dc);
    r->layer = gDraw.dxfLayer;
    r->lineLayer = gDraw.dxfLayer;
    r->lineStyle = CurrentLabelLines(dc);
}

TextAnchor AnchorOfDevice(unsigned align) {
    if ((align & TA_CENTER) == TA_CENTER) return TextAnchor::BaselineCentre;
    if (align & TA_RIGHT) return TextAnchor::BaselineRight;
    return TextAnchor::BaselineLeft;
}

// Where along its baseline a text of width w stands from its point, by its anchor: the start of
// its box is at point − Lead.
double Lead(TextAnchor anchor, double w) {
    if (anchor == TextAnchor::BaselineCentre) return w / 2;
    if (anchor == TextAnchor::BaselineRight) return w;
    return 0;
}

bool RouteValue(Dc* dc, const DimValue& v) {
    if (!gChoosing || !gSheet) return false;
    if (dc && (dc->GetTextAlign() & TA_BASELINE) != TA_BASELINE) return false;
    // The value's request and each of its spots are built in room kept from the value before and
    // go straight to where the value waits or is placed.
    static LabelRequest r;
    static LabelSpot spot;
    CurrentValues(dc, &r);
    r.texts.resize(1);
    r.texts[0] = v.text;
    r.order = LabelOrder::Value;
    r.ownLines.clear();
    const TextAnchor anchor = CurrentTextAnchor(dc);
    const double w = LabelTextWidth(dc, v.text, r.angleTenths);
    const double h = RoadTextHeight(dc);
    const int lo = std::min(v.from, v.to), hi = std::max(v.from, v.to);
    const int reach = static_cast<int>(w + Mm(3));
    // The chain's line on its level is the value's own.
    if (v.vertical) {
        r.ownLines.push_back(LabelLine{v.level, lo - reach, v.level, hi + reach});
    } else {
        r.ownLines.push_back(LabelLine{lo - reach, v.level, hi + reach, v.level});
    }
    r.freeRoom = FreeRoom{};
    if (gChoices.freeRoomReach > 0 || gChoices.freeRoomBeside.right > gChoices.freeRoomBeside.left) {
        // On a leader from the segment's middle, which crosses no chain, bubble, mark or leader.
        const int mid = (v.from + v.to) / 2;
        r.freeRoom.anchor = v.vertical ? POINT{v.level, mid} : POINT{mid, v.level};
        r.freeRoom.reach = gChoices.freeRoomReach;
        r.freeRoom.beside = gChoices.freeRoomBeside;
        r.freeRoom.mayCross = kValueMayCross & ~kLeaderLayers;
        r.freeRoom.afterOthers = gChoices.freeRoomAfterOthers;
        r.freeRoom.crossChains = gChoices.freeRoomCrossChains;
        r.freeRoom.crossChainsNearby = gChoices.freeRoomCrossChainsNearby;
        r.freeRoom.lastReachTimes = gChoices.freeRoomLastReachTimes;
    }
    const LabelBuild build(!gChoices.deferred);
    LabelStore& store = build.Store();
    store.Begin(r);
    // The rule's spot moved by (dx, dy): its one text.
    const auto ruleAt = [&](int dx, int dy) -> LabelSpot& {
        return TextSpotIn(&spot, v.x + dx, v.y + dy, anchor);
    };
    store.AddSpot(ruleAt(0, 0));
    // Across the line: the coordinate across (y, or x of a vertical segment) of the text's
    // baseline; along: where the text's point stands along the segment.
    const auto spotAt = [&](double along, double across) -> LabelSpot& {
        return v.vertical
                   ? TextSpotIn(&spot, static_cast<int>(across), static_cast<int>(along), anchor)
                   : TextSpotIn(&spot, static_cast<int>(along), static_cast<int>(across), anchor);
    };
    const double ruleAcross = v.vertical ? v.x : v.y;
    const double ruleAlong = v.vertical ? v.y : v.x;
    if (gChoices.alongSegment) {
        // Over the segment: the text's box along it lies within its ends. Along a vertical
        // segment the turned text reads upward, y falling.
        const double a0 = v.vertical ? v.y + Lead(anchor, w) - w : v.x - Lead(anchor, w);
        const double a1 = a0 + w, room = Mm(0.5);
        const double step = std::max(Mm(1), w / 4);
        for (int k = 1; a0 >= lo && a1 <= hi && k <= 8; ++k) {
            for (const int dir : {-1, 1}) {
                const int d = static_cast<int>(dir * k * step);
                if (a0 + d < lo + room || a1 + d > hi - room) continue;
                store.AddSpot(v.vertical ? ruleAt(0, d) : ruleAt(d, 0));
            }
        }
    }
    if (gChoices.outward && !v.vertical) {
        // Beside the segment: the text's box ends before its start or begins after its end.
        const double t0 = v.x - Lead(anchor, w), t1 = t0 + w;
        const int dir = t1 <= lo + 1 ? -1 : t0 >= hi - 1 ? 1 : 0;
        const double step = std::max(Mm(1), w / 2);
        for (int k = 1; dir != 0 && k <= 3; ++k) {
            const int dx = static_cast<int>(dir * k * step);
            LabelSpot& out = ruleAt(dx, 0);
            const int from = static_cast<int>(dir < 0 ? t0 : t1);
            out.lines.push_back(LabelLine{from, v.level, from + dx, v.level});
            store.AddSpot(out);
        }
    }
    if (gChoices.outwardVertical && v.vertical) {
        // Beside a vertical segment: the turned text's box (reading upward, y falling) ends
        // above its top or begins below its bottom.
        // A text centred beyond an end stands beside the segment even where a coarse device
        // rounds its box onto the end.
        const double a0 = v.y + Lead(anchor, w) - w, a1 = a0 + w, mid = (a0 + a1) / 2;
        const int dir = a1 <= lo + 1 || mid < lo ? -1 : a0 >= hi - 1 || mid > hi ? 1 : 0;
        const double step = std::max(Mm(1), w / 2);
        for (int k = 1; dir != 0 && k <= 3; ++k) {
            const int dy = static_cast<int>(dir * k * step);
            LabelSpot& out = ruleAt(0, dy);
            const int from = static_cast<int>(dir < 0 ? a0 : a1);
            out.lines.push_back(LabelLine{v.level, from, v.level, from + dy});
            store.AddSpot(out);
        }
    }
    const double otherAcross = 2.0 * v.level - ruleAcross + h;
    // Beyond the segment's start or its end, `gap` clear of it, the line carried on under the
    // text. Along a horizontal segment x grows toward its end; up a vertical one y falls, and
    // the turned text reads upward, its box starting at its lower end. Where `chainEnds`, the
    // place is taken only where the chain ends: past the line's overshoot no line of the chain
    // goes on.
    const double top = std::min(v.from, v.to), bottom = std::max(v.from, v.to);
    const double overshoot = Mm(2);
    const auto afterEnd = [&](double gap, double across, bool chainEnds) -> LabelSpot& {
        if (v.vertical) {
            const double boxStart = top - gap;  // the box's lower end
            LabelSpot& after = spotAt(boxStart - Lead(anchor, w), across);
            after.lines.push_back(
                LabelLine{v.level, static_cast<int>(top), v.level, static_cast<int>(boxStart - w)});
            if (chainEnds)
                after.emptyAlong.push_back(LabelLine{v.level, static_cast<int>(top - overshoot),
                                                     v.level, static_cast<int>(boxStart - w)});
            return after;
        }
        const double boxStart = hi + gap;
        LabelSpot& after = spotAt(boxStart + Lead(anchor, w), across);
        after.lines.push_back(LabelLine{hi, v.level, static_cast<int>(boxStart + w), v.level});
        if (chainEnds)
            after.emptyAlong.push_back(LabelLine{static_cast<int>(hi + overshoot), v.level,
                                                 static_cast<int>(boxStart + w), v.level});
        return after;
    };
    const auto beforeStart = [&](double gap, double across, bool chainEnds) -> LabelSpot& {
        if (v.vertical) {
            const double boxStart = bottom + gap + w;
            LabelSpot& before = spotAt(boxStart - Lead(anchor, w), across);
            before.lines.push_back(
                LabelLine{v.level, static_cast<int>(bottom), v.level, static_cast<int>(boxStart)});
            if (chainEnds)
                before.emptyAlong.push_back(LabelLine{v.level,
                                                      static_cast<int>(bottom + overshoot),
                                                      v.level, static_cast<int>(boxStart)});
            return before;
        }
        const double boxStart = lo - gap - w;
        LabelSpot& before = spotAt(boxStart + Lead(anchor, w), across);
        before.lines.push_back(LabelLine{static_cast<int>(boxStart), v.level, lo, v.level});
        if (chainEnds)
            before.emptyAlong.push_back(LabelLine{static_cast<int>(boxStart), v.level,
                                                  static_cast<int>(lo - overshoot), v.level});
        return before;
    };
    const double gap = Mm(1.5);
    // Where the rule wrote the value: beyond the segment's start (-1), over it (0) or beyond its
    // end (1).
    const int outside = v.vertical ? (ruleAlong > bottom ? -1
                                      : ruleAlong < top  ? 1
                                                         : 0)
                                   : (ruleAlong < lo   ? -1
                                      : ruleAlong > hi ? 1
                                                       : 0);
    if (gChoices.keepToEnd && outside != 0) {
        // A value beyond one end keeps to that end: further out, clear of the end's extension
        // line, then the other side of its line there; beyond the other end it would read as
        // the next segment's.
        const auto beyond = [&](double g, double across) -> LabelSpot& {
            return outside < 0 ? beforeStart(g, across, false) : afterEnd(g, across, false);
        };
        store.AddSpot(beyond(gap, ruleAcross));
        if (gChoices.otherSide) {
            store.AddSpot(spotAt(ruleAlong, otherAcross));
            store.AddSpot(beyond(gap, otherAcross));
        }
        store.AddSpot(beyond(gap + h, ruleAcross));
        if (gChoices.otherSide) store.AddSpot(beyond(gap + h, otherAcross));
    } else {
        if (gChoices.otherSide) store.AddSpot(spotAt(ruleAlong, otherAcross));
        if (gChoices.beyondEnds) {
            for (const double across : {ruleAcross, otherAcross}) {
                // The line carried on under the value crosses no chain, bubble or mark: beyond
                // the end first, then before the start.
                for (const bool end : {true, false}) {
                    LabelSpot& b =
                        end ? afterEnd(gap, across, true) : beforeStart(gap, across, true);
                    b.linesCrossNothing = true;
                    b.mayCross = kValueMayCross;
                    store.AddSpot(b);
                }
            }
        }
    }
    if (gChoices.beyondChain) {
        // One and two text heights further from the line on either side, on a short leader
        // from the line's middle.
        const double step = h + Mm(1);
        for (const int k : {1, 2}) {
            for (const bool same : {true, false}) {
                const double base = same ? ruleAcross : otherAcross;
                const bool before = base < v.level;  // the text stands above (left of) the line
                const double across = base + (before ? -k * step : k * step);
                LabelSpot& far = spotAt(ruleAlong, across);
                far.linesCrossNothing = true;
                const int mid = (v.from + v.to) / 2;
                const int tip = static_cast<int>(before ? across : across - h);
                // The leader is a leader's, on their layer.
                if (v.vertical) {
                    far.lines.push_back(LabelLine{v.level, mid, tip, mid, LAYER_VYNOSKI});
                } else {
                    far.lines.push_back(LabelLine{mid, v.level, mid, tip, LAYER_VYNOSKI});
                }
                store.AddSpot(far);
            }
        }
    }
    store.End();
    build.Finish(dc);
    return true;
}

}  // namespace

// ---- The sheet ---------------------------------------------------------------------------------

SheetLabels::SheetLabels(int sheetNumber, bool productSet) {
    auto* frame = new SheetFrame{SetDrawnListener(&gListener), gSheet};
    previous_ = frame;
    gSheet = TakeSheetState();
    gSheet->sheet = sheetNumber;
    gSheet->productSet = productSet;
    gSheet->ForgetKeptForGood();
    gSheet->labelKeys.clear();
    // The frame and a margin around it: a label stands inside the frame, so what lies further
    // out never meets one.
    const RECT& p = gDraw.page;
    const double m = Mm(kRegionMarginMm);
    gSheet->index.Clear(Mm(kCellMm), std::min(p.left, p.right) - m, std::min(p.top, p.bottom) - m,
                        std::max(p.left, p.right) + m, std::max(p.top, p.bottom) + m);
    gUnplaced.erase({productSet, sheetNumber});
}

SheetLabels::~SheetLabels() {
    auto* frame = static_cast<SheetFrame*>(previous_);
    GiveSheetState(gSheet);
    gSheet = frame->sheet;
    SetDrawnListener(frame->listener);
    delete frame;
}

int SheetEntryCount() { return gSheet ? gSheet->index.Size() : 0; }

PlacementWork PlacementWorkDone() { return gWork; }
void ResetPlacementWork() { gWork = PlacementWork{}; }

std::vector<UnplacedLabel> UnplacedLabels() {
    std::vector<UnplacedLabel> all;
    for (const auto& [sheet, labels] : gUnplaced)
        all.insert(all.end(), labels.begin(), labels.end());
    return all;
}

void ClearUnplacedLabels() { gUnplaced.clear(); }

// ---- Labels ------------------------------------------------------------------------------------

LabelLineStyle LabelLines(const LineStyle& style) {
    LabelLineStyle s;
    if (style.display) s.display = *style.display;
    if (style.printer) s.printer = *style.printer;
    s.dxfWidth = style.dxfWidth;
    s.dxfLineType = style.dxfLineType;
    return s;
}

LabelLineStyle CurrentLabelLines(Dc* dc) {
    LabelLineStyle s;
    if (dc) {
        s.display = s.printer = dc->CurrentPen();
    }
    s.dxfWidth = gDraw.dxfWidth;
    s.dxfLineType = gDraw.lineType;
    return s;
}

LabelRequest LabelInCurrentState(Dc* dc, LabelOrder order) {
    LabelRequest r = CurrentLabel(dc, {});
    r.order = order;
    return r;
}

LabelResult PlaceLabel(Dc* dc, const LabelRequest& request) {
    const LabelBuild build(request.now);
    build.Store().Add(request);
    return build.Finish(dc);
}

bool LabelSpotClear(Dc* dc, const LabelRequest& request, int spot) {
    if (spot < 0 || spot >= static_cast<int>(request.spots.size())) return false;
    if (!gSheet) return true;
    LentStore store;
    store->Add(request);
    const Kept r{*store, store->labels.back()};
    return SpotClear(dc, r, r.Spot(static_cast<size_t>(spot)), nullptr);
}

DeferredLabels::DeferredLabels(Dc* dc, bool keepRulePlaces, bool repairBlocked)
    : dc_(dc),
      owner_(gDeferred == nullptr),
      keepRulePlaces_(keepRulePlaces),
      repairBlocked_(repairBlocked),
      exceptions_(std::uncaught_exceptions()) {
    if (owner_) gDeferred = new Deferred{dc, {}};
    if (repairBlocked_) ++gRepairScopes;
}

DeferredLabels::~DeferredLabels() {
    if (repairBlocked_) --gRepairScopes;
    if (!owner_) return;
    if (std::uncaught_exceptions() == exceptions_) Flush();
    delete gDeferred;
    gDeferred = nullptr;
}

void DeferredLabels::Flush() {
    if (!owner_ || !gDeferred) return;
    LabelStore& store = *gDeferred->kept;
    std::vector<KeptLabel>& labels = store.labels;
    std::stable_sort(labels.begin(), labels.end(), [](const KeptLabel& a, const KeptLabel& b) {
        return static_cast<int>(a.order) < static_cast<int>(b.order);
    });
    // While they are placed nothing waits: a label is drawn at once.
    Deferred* held = gDeferred;
    gDeferred = nullptr;
    if (!gSheet || !keepRulePlaces_) {
        // A line along a text does not count while these are placed, whatever leaves them.
        struct LinesAlongFree {
            SheetState* sheet;
            explicit LinesAlongFree(SheetState* s) : sheet(s) {
                if (sheet) sheet->lineAlongCounts = false;
            }
            ~LinesAlongFree() {
                if (sheet) sheet->lineAlongCounts = true;
            }
        } free(gSheet);
        for (const KeptLabel& r : labels) Place(dc_, Kept{store, r});
        store.Clear();
        gDeferred = held;
        return;
    }
    // Where labels are to be repaired, they are settled first on a device that draws nothing
    // (in DXF with no file) and drawn when settled.
    const bool settle = std::any_of(labels.begin(), labels.end(),
                                    [](const KeptLabel& l) { return l.repairable; });
    Settling settling;
    std::optional<SilentDc> silent;
    struct Silence {
        FILE* file = gDraw.dxfFile;
        bool on = false;
        ~Silence() {
            if (!on) return;
            gDraw.dxfFile = file;
            gSettling = nullptr;
        }
    } silence;
    Dc* dc = dc_;
    const int firstEntry = gSheet->index.Size();
    if (settle) {
        settling.labels.resize(labels.size());
        silence.on = true;
        gSettling = &settling;
        gDraw.dxfFile = nullptr;
        if (dc_) dc = &silent.emplace(*dc_);
    }
    // In order, each keeping off the rule's places of those still to come.
    Reservations& kept = gSheet->reserved;
    const RECT& p = gDraw.page;
    const double m = Mm(kRegionMarginMm);
    kept.index.Clear(Mm(kCellMm), std::min(p.left, p.right) - m, std::min(p.top, p.bottom) - m,
                     std::max(p.left, p.right) + m, std::max(p.top, p.bottom) + m);
    kept.owner.clear();
    kept.texts.Clear(Mm(kCellMm), std::min(p.left, p.right) - m, std::min(p.top, p.bottom) - m,
                     std::max(p.left, p.right) + m, std::max(p.top, p.bottom) + m);
    kept.textOwner.clear();
    kept.waiting.assign(labels.size(), 1);
    gSheet->trials.clear();
    // Where each label's entries begin there.
    std::vector<int> keptFrom(labels.size() + 1, 0), textsFrom(labels.size() + 1, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        keptFrom[i] = kept.index.Size();
        textsFrom[i] = kept.texts.Size();
        const Kept r{store, labels[i]};
        if (r.SpotCount() == 0) continue;
        const KeptSpot& rule = r.Spot(0);
        const double scale = ScaleOf(r.label, rule);
        const std::span<const LabelText> texts = store.Texts(rule);
        for (size_t t = 0; t < r.TextCount() && t < texts.size(); ++t) {
            const TextQuad q = TextQuadAt(dc_, texts[t].x, texts[t].y, r.Text(t), texts[t].anchor,
                                          r.label.angleTenths, scale);
            if (q.Empty()) continue;
            kept.index.AddText(q, "");
            kept.owner.push_back(static_cast<int>(i));
            kept.texts.AddText(q, "");
            kept.textOwner.push_back(static_cast<int>(i));
        }
        // Its rule's lines too: a label that finds no place draws them where they stand.
        for (const LabelLine& l : store.Lines(rule.lines)) {
            kept.index.AddLine(l.x1, l.y1, l.x2, l.y2);
            kept.owner.push_back(static_cast<int>(i));
        }
    }
    keptFrom[labels.size()] = kept.index.Size();
    textsFrom[labels.size()] = kept.texts.Size();
    // A label placed waits no more: its rule's place, kept from nothing now, leaves the index,
    // so that the looks of those still to come pass over no more than what is kept from them.
    const auto placed = [&](size_t i) {
        kept.waiting[i] = 0;
        for (int id = keptFrom[i]; id < keptFrom[i + 1]; ++id) kept.index.Withdraw(id);
        for (int id = textsFrom[i]; id < textsFrom[i + 1]; ++id) kept.texts.Withdraw(id);
    };
    // A label that may go on a long leader beside its plan and finds no room nearby waits until
    // every other label has its place: its leader then meets only what is settled.
    std::vector<size_t> later;
    for (size_t i = 0; i < labels.size(); ++i) {
        kept.placing = static_cast<int>(i);
        settling.current = kept.placing;
        bool postponed = false;
        Place(dc, Kept{store, labels[i]}, &postponed);
        if (postponed) {
            later.push_back(i);
        } else {
            placed(i);
        }
    }
    // Their rule's places stay kept from other texts but not from leaders: a label that finds no
    // place in free room stands there in the end, after the others have taken theirs.
    for (const size_t i : later) kept.waiting[i] = Reservations::kLast;
    // The labels nearest their box's edge first: their short leaders settle before the long ones
    // from deep inside it come past.
    const auto inside = [&](size_t i) {
        const FreeRoom& f = labels[i].freeRoom;
        const RECT& b = f.beside;
        // Those that only look nearby go first, in the order offered.
        if (b.right <= b.left) return 0;
        return std::min({f.anchor.x - b.left, b.right - f.anchor.x,
                         f.anchor.y - std::min(b.top, b.bottom),
                         std::max(b.top, b.bottom) - f.anchor.y});
    };
    std::stable_sort(later.begin(), later.end(),
                     [&](size_t a, size_t b) { return inside(a) < inside(b); });
    std::vector<size_t> unplaced;
    for (const size_t i : later) {
        kept.placing = static_cast<int>(i);
        settling.current = kept.placing;
        if (FreeRoomDrawn(dc, Kept{store, labels[i]}, true)) {
            placed(i);
        } else {
            unplaced.push_back(i);
        }
    }
    // Last, the labels that found no place either way and may look further about their rule's
    // place (FreeRoom::lastReachTimes) do so before they stand there over what it holds.
    for (const size_t i : unplaced) {
        kept.placing = static_cast<int>(i);
        settling.current = kept.placing;
        placed(i);
        const FreeRoom& f = labels[i].freeRoom;
        if (f.reach > 0 && f.lastReachTimes > 1 &&
            FreeRoomDrawn(dc, Kept{store, labels[i]}, false, f.lastReachTimes))
            continue;
        Place(dc, Kept{store, labels[i]});
    }
    kept.placing = -1;
    settling.current = -1;
    gSheet->trials.clear();
    if (settle) {
        // A label repaired may leave room for one met before it that found none: the labels
        // still blocked try again while the pass before repaired any.
        for (int pass = 0; pass < kRepairPasses && RepairBlocked(dc, store, settling) > 0; ++pass) {
        }
        gSettling = nullptr;
        gDraw.dxfFile = silence.file;
        silence.on = false;
        DrawSettled(dc_, store, settling, firstEntry);
    }
    kept.index.Clear(Mm(kCellMm), 0, 0, 0, 0);
    kept.owner.clear();
    kept.texts.Clear(Mm(kCellMm), 0, 0, 0, 0);
    kept.textOwner.clear();
    kept.waiting.clear();
    store.Clear();
    gDeferred = held;
}

// ---- Building the spots ------------------------------------------------------------------------

LabelRequest CurrentLabel(Dc* dc, std::vector<std::string> texts) {
    LabelRequest r;
    r.texts = std::move(texts);
    CurrentValues(dc, &r);
    return r;
}

LabelSpot TextSpot(int x, int y, TextAnchor anchor) {
    LabelSpot s;
    s.texts.push_back(LabelText{x, y, anchor});
    return s;
}

LabelSpot Shifted(const LabelSpot& spot, int dx, int dy) {
    LabelSpot s = spot;
    for (LabelText& t : s.texts) {
        t.x += dx;
        t.y += dy;
    }
    for (std::vector<POINT>& f : s.fills) {
        for (POINT& p : f) {
            p.x += dx;
            p.y += dy;
        }
    }
    for (LabelLine& l : s.lines) {
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
    }
    for (POINT& d : s.dots) {
        d.x += dx;
        d.y += dy;
    }
    return s;
}

TextAnchor CurrentTextAnchor(Dc* dc) {
    if (dc) return AnchorOfDevice(dc->GetTextAlign());
    if (gDraw.textAlign == DXF_ALIGN_CENTER) return TextAnchor::BaselineCentre;
    if (gDraw.textAlign == DXF_ALIGN_RIGHT) return TextAnchor::BaselineRight;
    return TextAnchor::BaselineLeft;
}

int CurrentTextAngle(Dc* dc) {
    if (!dc) return gDraw.textAngle * 10;
    const DcFont font = dc->CurrentFont();
    return font.valid ? font.logFont.lfEscapement : 0;
}

int LabelTextWidth(Dc* dc, const std::string& text, int angleTenths) {
    const TextQuad q = TextQuadAt(dc, 0, 0, text, TextAnchor::BaselineLeft, angleTenths);
    return static_cast<int>(std::ceil(std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0])));
}

std::vector<LabelSpot> WithinFirst(const std::vector<LabelSpot>& spots, const RECT& box) {
    std::vector<LabelSpot> out = spots;
    for (LabelSpot& s : out) s.within = box;
    out.insert(out.end(), spots.begin(), spots.end());
    return out;
}

// ---- Callouts on a leader ----------------------------------------------------------------------

namespace {

// A callout's leader and shelf may cross the members and bars it passes over, but never a
// dimension chain or an axis bubble: a leader across a chain reads as one of its extension lines.
LabelSpot SpotOf(const Callout& c) {
    LabelSpot s;
    s.lines = c.lines;
    s.texts = c.texts;
    s.linesCrossNothing = true;
    s.mayCross = ~((1u << LAYER_DIMENSION) | (1u << LAYER_AXIS));
    return s;
}

bool ShelfAlongX(const Callout& c) {
    if (c.lines.empty()) return true;
    const LabelLine& l = c.lines.back();
    return std::abs(l.x2 - l.x1) >= std::abs(l.y2 - l.y1);
}

// The callout reflected about its anchor along the shelf (`along`) or across it: along, the
// whole shape turns to the other side; across, the lines turn and the texts go with the shelf.
Callout Reflected(const Callout& c, bool along) {
    const bool shelfX = ShelfAlongX(c);
    const bool mirrorX = along == shelfX;  // reflect x about the anchor, else y
    Callout r = c;
    const auto flip = [&](int& x, int& y) {
        if (mirrorX) {
            x = 2 * c.anchor.x - x;
        } else {
            y = 2 * c.anchor.y - y;
        }
    };
    for (LabelLine& l : r.lines) {
        flip(l.x1, l.y1);
        flip(l.x2, l.y2);
    }
    if (along) {
        for (LabelText& t : r.texts) {
            flip(t.x, t.y);
            if (mirrorX && t.anchor != TextAnchor::BaselineCentre) {
                t.anchor = t.anchor == TextAnchor::BaselineLeft ? TextAnchor::BaselineRight
                                                                : TextAnchor::BaselineLeft;
            }
        }
    } else if (!c.lines.empty()) {
        // The texts keep their side of the shelf: they move as the shelf moves.
        const int dx = r.lines.back().x1 - c.lines.back().x1;
        const int dy = r.lines.back().y1 - c.lines.back().y1;
        for (LabelText& t : r.texts) {
            t.x += dx;
            t.y += dy;
        }
    }
    return r;
}

// The callout with its leader `k` times as long: everything past the leader goes with its end.
Callout Lengthened(const Callout& c, int k) {
    Callout r = c;
    if (c.lines.empty()) return r;
    LabelLine& leader = r.lines.front();
    const int dx = (leader.x2 - leader.x1) * (k - 1), dy = (leader.y2 - leader.y1) * (k - 1);
    leader.x2 += dx;
    leader.y2 += dy;
    for (size_t i = 1; i < r.lines.size(); ++i) {
        r.lines[i].x1 += dx;
        r.lines[i].x2 += dx;
        r.lines[i].y1 += dy;
        r.lines[i].y2 += dy;
    }
    for (LabelText& t : r.texts) {
        t.x += dx;
        t.y += dy;
    }
    return r;
}

Callout Moved(const Callout& c, POINT by) {
    Callout r = c;
    r.anchor.x += by.x;
    r.anchor.y += by.y;
    const LabelSpot s = Shifted(SpotOf(c), by.x, by.y);
    r.lines = s.lines;
    r.texts = s.texts;
    return r;
}

}  // namespace

std::vector<LabelSpot> CalloutSpots(const Callout& rule, const std::vector<POINT>& moves) {
    std::vector<Callout> anchors = {rule};
    for (const POINT& m : moves) anchors.push_back(Moved(rule, m));
    std::vector<LabelSpot> spots;
    for (const int k : {1, 2, 3, 4}) {
        for (const Callout& a : anchors) {
            const Callout c = Lengthened(a, k);
            const Callout along = Reflected(c, true);
            spots.push_back(SpotOf(c));
            spots.push_back(SpotOf(along));
            spots.push_back(SpotOf(Reflected(c, false)));
            spots.push_back(SpotOf(Reflected(along, false)));
        }
    }
    return spots;
}

// ---- Labels on leaders from dots ---------------------------------------------------------------

namespace {

// The spot of the label with its end moved by (dx, dy), into `s` (emptied first).
void LeaderSpotInto(const LeaderLabel& label, int dx, int dy, LabelSpot* s) {
    const POINT end{label.end.x + dx, label.end.y + dy};
    s->lines.clear();
    s->dots.clear();
    s->texts.clear();
    s->lines.reserve(label.starts.size() + (label.shelf != 0 ? 1 : 0));
    if (label.dotted) s->dots.reserve(label.starts.size());
    s->texts.reserve(label.texts.size());
    for (const POINT& p : label.starts) {
        s->lines.push_back(LabelLine{p.x, p.y, end.x, end.y});
        if (label.dotted) s->dots.push_back(p);
    }
    if (label.shelf != 0) s->lines.push_back(LabelLine{end.x, end.y, end.x + label.shelf, end.y});
    for (const LabelText& t : label.texts)
        s->texts.push_back(LabelText{end.x + t.x, end.y + t.y, t.anchor});
}

}  // namespace

LabelSpot LeaderSpot(const LeaderLabel& label) {
    LabelSpot s;
    LeaderSpotInto(label, 0, 0, &s);
    return s;
}

LeaderLabel MirroredLeader(const LeaderLabel& label) {
    LeaderLabel m = label;
    m.shelf = -label.shelf;
    for (LabelText& t : m.texts) {
        t.x = -t.x;
        if (t.anchor == TextAnchor::BaselineLeft) {
            t.anchor = TextAnchor::BaselineRight;
        } else if (t.anchor == TextAnchor::BaselineRight) {
            t.anchor = TextAnchor::BaselineLeft;
        }
    }
    return m;
}

LeaderLabel MovedLeader(const LeaderLabel& label, int dx, int dy, bool starts) {
    LeaderLabel m = label;
    m.end.x += dx;
    m.end.y += dy;
    if (starts) {
        for (POINT& p : m.starts) {
            p.x += dx;
            p.y += dy;
        }
    }
    return m;
}

LeaderCallout::LeaderCallout(Dc* dc, int endX, int endY, int shelf, bool dotted) : dc_(dc) {
    label_.dotted = dotted;
    label_.end = POINT{endX, endY};
    label_.shelf = shelf;
}

void LeaderCallout::From(int x, int y) { label_.starts.push_back(POINT{x, y}); }

void LeaderCallout::Text(int x, int y, const std::string& text, TextAnchor anchor) {
    texts_.push_back(text);
    label_.texts.push_back(LabelText{x - label_.end.x, y - label_.end.y, anchor});
}

void LeaderCallout::Sign(int x, int y, int height) {
    texts_.push_back(DiameterSignText(dc_));
    LabelText t{x - label_.end.x, y - label_.end.y, TextAnchor::BaselineLeft};
    t.sign = true;
    t.signHeight = height;
    label_.texts.push_back(t);
}

LabelResult LeaderCallout::Place(const std::vector<POINT>& moves, int angleTenths,
                                 int height) const {
    // The label's values and each of its spots are built in room kept from the callout before
    // and go straight to where the label waits or is placed.
    static LabelRequest r;
    static LabelSpot spot;
    r.texts = texts_;
    r.height = height > 0 ? height : gDraw.textH1;
    r.angleTenths = angleTenths;
    r.layer = gDraw.dxfLayer;
    r.lineLayer = gDraw.dxfLayer;
    r.lineStyle = CurrentLabelLines(dc_);
    r.order = LabelOrder::Callout;
    const LabelBuild build(r.now);
    LabelStore& store = build.Store();
    store.Begin(r);
    LeaderSpotInto(label_, 0, 0, &spot);
    store.AddSpot(spot);
    for (const POINT& m : moves) {
        LeaderSpotInto(label_, m.x, m.y, &spot);
        store.AddSpot(spot);
    }
    store.End();
    return build.Finish(dc_);
}

std::vector<POINT> SideMoves(int outward, int step, int count, int out) {
    std::vector<POINT> moves;
    for (const int k : {0, 1, 2}) {
        if (k > 0 && outward == 0) break;
        const int dx = outward * k * out;
        if (k > 0) moves.push_back(POINT{dx, 0});
        for (int j = 1; j <= count; ++j) {
            moves.push_back(POINT{dx, -j * step});
            moves.push_back(POINT{dx, j * step});
        }
    }
    return moves;
}

std::vector<POINT> AroundMoves(int step, int count) {
    std::vector<POINT> moves;
    for (int k = 1; k <= count; ++k) {
        const int d = k * step;
        for (const POINT& m : {POINT{0, -d}, POINT{0, d}, POINT{-d, 0}, POINT{d, 0}})
            moves.push_back(m);
        for (const POINT& m : {POINT{-d, -d}, POINT{d, -d}, POINT{-d, d}, POINT{d, d}})
            moves.push_back(m);
    }
    return moves;
}

// ---- Values of dimension segments --------------------------------------------------------------

PlacedDimensions::PlacedDimensions(const DimensionChoices& choices)
    : previous_(gChoices), hadPrevious_(gChoosing) {
    gChoices = choices;
    gChoosing = true;
    SetDimValueRouter(&RouteValue);
}

PlacedDimensions::~PlacedDimensions() {
    gChoices = previous_;
    gChoosing = hadPrevious_;
    if (!gChoosing) SetDimValueRouter(nullptr);
}
