// The placement of labels: every text a generator offers here is put at the first of the places
// its rule gives that is clear of what the sheet already holds (the texts and the lines drawn on
// it so far, its own lines excepted), alike on the screen, a printer and in DXF.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/draw_state.h"
#include "output/drawing_kit.h"
#include "platform/dc.h"

// ---- The sheet ---------------------------------------------------------------------------------

// One sheet's drawing: while it lives, everything the primitives draw is kept in the sheet's
// index (cleared when it starts), and labels are placed against it. The page renderers open one
// around a sheet's generator; what could not be placed on the sheet replaces the earlier record
// of the same sheet.
class SheetLabels {
public:
    SheetLabels(int sheetNumber, bool productSet);
    ~SheetLabels();
    SheetLabels(const SheetLabels&) = delete;
    SheetLabels& operator=(const SheetLabels&) = delete;

private:
    void* previous_;
};

// The number of entries the sheet's index holds so far: the entries drawn from here on are
// numbered from it (see LabelRequest::ownFrom).
int SheetEntryCount();

// How much checking the placement has done since it was last reset: the spots it checked against
// the sheet, and the places in free room it knew kept for good without checking them again
// (found so by another label, or by the same one looking there before).
struct PlacementWork {
    long long spotTests = 0;
    long long keptForGood = 0;
    // Of the spots checked, the places in free room checked with their leaders.
    long long leaderTests = 0;
    // The bodies beside a box looked up one by one in the sheet's record of places kept for good,
    // and the runs of them (a column beside a side, a row above or below) passed by at once, as
    // found full before for a label of the same kind.
    long long placeLookUps = 0;
    long long fullRunsPassed = 0;
};
PlacementWork PlacementWorkDone();
void ResetPlacementWork();

// A label that stands at its rule's place although something is there: its sheet, its first
// text and that text's point, and what it meets ("text 'NNN'" or "line").
struct UnplacedLabel {
    int sheet = 0;
    bool productSet = false;
    std::string text;  // CP1251
    POINT at;
    std::string against;
};
// What could not be placed, sheet by sheet (the working drawings first, by number), as the
// sheets were last drawn.
std::vector<UnplacedLabel> UnplacedLabels();
void ClearUnplacedLabels();

// ---- A label -----------------------------------------------------------------------------------

struct LabelLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int16_t layer = -1;  // its DXF layer when drawn with a spot; -1: the label's line layer
    bool thick = false;       // drawn as a thick line (in DXF a polyline of the style's width)
};

// How a spot's lines are drawn: the pen on the display and on a printer, the DXF width (mm) and
// line type.
struct LabelLineStyle {
    DcPen display;
    DcPen printer;
    float dxfWidth = 0;
    std::int16_t dxfLineType = 0;
};
// The kit's line style as values.
LabelLineStyle LabelLines(const LineStyle& style);
// The pen the device holds now, or the DXF width and line type set now.
LabelLineStyle CurrentLabelLines(Dc* dc);

// Where one text of a label stands at one spot: its point and how it hangs on it.
struct LabelText {
    int x = 0, y = 0;
    TextAnchor anchor = TextAnchor::BaselineCentre;
    // The text is the diameter sign (DiameterSignText), drawn as DrawDiameterSign draws it: in
    // the symbol font of `signHeight` on a device.
    bool sign = false;
    int signHeight = 0;
};

// One place a label may take: the point of each of its texts, the lines drawn with the texts when
// this place is taken (a leader, a shelf, the dimension line carried on under a value set beyond
// its segment), and the font height there (0: the label's own; a smaller height of the sheet for
// the spot one step smaller).
struct LabelSpot {
    std::vector<LabelText> texts;
    std::vector<LabelLine> lines;
    int height = 0;
    // Stretches along which nothing may be drawn for this spot to be taken (where a value set
    // beyond its segment's end needs its chain to end).
    std::vector<LabelLine> emptyAlong;
    // The spot's lines may cross no drawn line that is not the label's own either (a short
    // leader that would lead the eye across a member to another element), except broken lines
    // (axes, hidden faces) and the lines of the DXF layers in `mayCross` (bit 1 << layer).
    bool linesCrossNothing = false;
    std::uint32_t mayCross = 0;
    // Where the texts must stay besides the frame (what they name: a slab's panel); empty
    // (right <= left) for the frame alone.
    RECT within{};
    // Marks filled with the drawing colour on a device (an arrowhead at the leader's start),
    // drawn with the spot; nothing in DXF.
    std::vector<std::vector<POINT>> fills;
    // The dots drawn with the spot where its leaders start on the bars they name (a filled dot of
    // the bar-dot size), after its lines.
    std::vector<POINT> dots;
    // When above 0, the spot's lines keep this much room (device units) from every drawn line
    // that is not the label's own: they neither cross nor touch one (a cut mark off a chain).
    int lineRoom = 0;
    // When above 0, the spot's lines keep this much room (device units) from the lines that
    // `linesCrossNothing` keeps them from crossing: they neither cross, nor touch, nor run along
    // one (a leader that would end on a chain or an axis, or a shelf laid on one, reads as a part
    // of it).
    int forbiddenRoom = 0;
    // When above 0, the spot's lines may cross a continuous line of the dimension or axis layers
    // (an outer chain fencing the plan in) that `linesCrossNothing` keeps them from crossing,
    // where they cross it plainly: at 30 degrees or more, this much room (device units) clear of
    // its ends and of the ends of the other lines there (its ticks, the extension lines, a
    // bubble's arcs); they never touch one or run along one.
    int chainRoom = 0;
    // The angle of the texts at this spot (tenths of a degree; -1: the label's own, as the
    // rule's spot, the first, always reads): a bar's label that reads along its bar where its
    // field has room, and up a narrow strip of the field where it has not. Its free room is
    // looked for at the label's own angle.
    int angleTenths = -1;
};

// The spots, first each kept within `box`, then each again free of it: a label stays over what
// it names where it can, and leaves it on its leader where it cannot.
std::vector<LabelSpot> WithinFirst(const std::vector<LabelSpot>& spots, const RECT& box);

// How soon a label is placed among those a deferred scope holds: values before marks, marks
// before callouts (a callout has room to move; a value hardly any).
enum class LabelOrder { Value = 0, Mark = 1, Callout = 2 };

// Where a label that finds none of its spots clear goes last: its body (the texts of its rule's
// spot and, with `shelf`, the rule spot's last line, the shelf they stand on; without, a shelf
// of the texts' length under the first text) moved into the free room nearby, `step` at a time
// up to `reach` from its rule's place, the nearer places first; then, where `beside` is given (a
// plan), into the free room around that box, in columns beside its sides and rows above and
// below it, the places nearer the label first. The body is tied to `anchor` (what it names) by a
// straight leader to the nearer end of its shelf, drawn with the label's lines; the leader
// crosses no text and no line but a broken one or one of the layers in `mayCross`, so that two
// such leaders never cross and each leads plainly from what it names to its texts.
struct FreeRoom {
    POINT anchor{};
    int reach = 0;  // 0: no free room nearby
    int step = 0;   // 0: the label's height
    bool shelf = false;
    RECT beside{};  // empty (right <= left): no free room around a box
    std::uint32_t mayCross = 0;
    // Inside a deferred scope that keeps the rule places, the label looks for free room only
    // after every other label of the scope has tried its spots, as one going beside a box does:
    // its leader then takes no place another label would have found among its own spots.
    bool afterOthers = false;
    // When above 0, an arrowhead of this size unit at the anchor, its tip on the anchor and its
    // base a half unit along the leader (half a fifth wide each way), filled on a device with the
    // leader; nothing in DXF. For a callout whose rule's arrowhead goes with its spot.
    int arrow = 0;
    // Where given (right > left), the places nearby keep the body inside this box (what the
    // label names: a slab's panel), where it would read as a label of what is there.
    RECT within{};
    // When above 0, the leader and the shelf keep this much room (device units) from the lines
    // they may not cross (see LabelSpot::forbiddenRoom): they neither end on a chain or an axis
    // nor run along one.
    int forbiddenRoom = 0;
    // Where the anchor lies on a line (a bar) that the leader must plainly leave, so as not to
    // read as its continuation: the line's direction (zero: none), the least rise (device units)
    // of the leader's end off it and the least rise over run along it.
    POINT alongDir{};
    int leaderRise = 0;
    double leaderSlope = 0;
    // The leader may cross a chain or an axis line plainly on its way (see LabelSpot::chainRoom),
    // as a drafter's does to reach the room beyond the plan's outer chains.
    bool crossChains = false;
    // Whether it may do so on its way into the free room nearby too; else only beside the box,
    // and nearby its leader keeps off the chains (a value's leader from its own chain, which it
    // would leave only across the next one).
    bool crossChainsNearby = true;
    // Further anchors on what it names (another point of the same bar), from which the leader
    // may start where none is clear from `anchor`, tried in order.
    static constexpr int kFurther = 4;
    POINT further[kFurther]{};
    int furtherCount = 0;
    // A label of a deferred scope that finds no place nearby nor beside the box looks once more,
    // after every other label has its place, this many times `reach` about its rule's place.
    int lastReachTimes = 1;
    // When above 0, the body keeps off a dimension line carried on beyond its end for this far
    // (device units), where the line runs along the body's shelf: a text at a chain's level
    // beyond the chain's end reads as one of its values.
    int chainLevelReach = 0;
    // The body nearby as it hangs from its leader's end (the start of its shelf): the shelf drawn
    // `shelfLonger` longer at that end and the texts moved on by as much, so that a leader coming
    // steeply up or down to its end passes beside them, not through the text under or over it;
    // with `turnShelf`, where that end lies back along the shelf from the anchor, the body turned
    // along the shelf about it, so that the texts stand on the side away from what it names.
    int shelfLonger = 0;
    bool turnShelf = false;
    // The places nearby of every anchor tried together, the shortest way first (the leader's
    // length and the anchor's distance from `anchor`); else anchor by anchor, nearer moves first.
    bool shortestFirst = false;
    // With `within`, where 0 or more: the places nearby inside it are tried after this many of the
    // label's spots, before the others (the label stays over what it names on a leader before it
    // leaves it on its rule's shapes), and those outside it after all the spots; -1: only those
    // inside it.
    int insideAfterSpots = -1;
    bool Wanted() const { return reach > 0 || beside.right > beside.left; }
};

// A filled arrowhead at a leader's start: its tip at `tip`, its base half the unit `h` toward
// `toward` and a fifth of `h` wide each way; the tip first, then the corners of the base from
// left to right, the upper first where they stand one above the other.
std::vector<POINT> ArrowheadAlong(POINT tip, POINT toward, int h);

// The layers of the lines that lead to labels (leaders and shelves), which a leader into free
// room never crosses.
constexpr std::uint32_t kLeaderLayers = (1u << LAYER_VYNOSKI) | (1u << LAYER_DETAIL_T) |
                                        (1u << LAYER_KARKAS_T) | (1u << LAYER_SETKA_T);

struct LabelRequest {
    std::vector<std::string> texts;   // CP1251, drawn in this order
    int height = 0;                   // the font height on a device (DXF: the style's height)
    int angleTenths = 0;              // 0, or 900 for texts reading upward
    int weight = -1;                  // the font weight on a device (-1: the drawing's own)
    std::int16_t layer = LAYER_TEXT;  // the DXF layer of the texts
    std::int16_t lineLayer = LAYER_VYNOSKI;  // the DXF layer of a spot's lines
    LabelLineStyle lineStyle = LabelLines(ThinLine());
    bool opaque = false;  // texts with an opaque background on a device
    LabelOrder order = LabelOrder::Callout;
    // Placed at once even inside a deferred scope: a mark drawn after every line around it that
    // takes the room as it stands, before the labels still waiting.
    bool now = false;
    std::vector<LabelSpot> spots;  // the rule's spot first, then the alternatives in order
    // What is the label's own and does not count against it: the entries of the sheet's index
    // from `ownFrom` up to `ownTo` (-1: none; ownTo -1: up to the end), and every drawn line
    // lying along one of `ownLines` (its dimension line, its leader, the outline it labels).
    int ownFrom = -1;
    int ownTo = -1;
    std::vector<LabelLine> ownLines;
    // Where the texts must stay at every spot besides the frame and the spot's own place (what
    // they name: a slab's panel, the plan); empty (right <= left) for the frame alone.
    RECT within{};
    // The room (mm) the texts keep from every other text, along and across their baselines, where
    // a label asks for more than the usual (a cut mark's number beside a section's title, which
    // would read as one with it); 0: the usual room.
    double textGap = 0;
    // Where it goes when none of its spots is clear (see FreeRoom); the spot it then takes is
    // numbered after the last of `spots`.
    FreeRoom freeRoom;
    // No label of its kind is written twice: a text of the sheet with its characters in the very
    // place of one of its texts is another label's (two meshes of one mark), and counts against
    // it.
    bool distinct = false;
};

// What became of a label: the spot it took (0 the rule's) and whether it stands clear there.
// A deferred label reports its rule's spot until it is placed.
struct LabelResult {
    int spot = 0;
    bool clear = true;
};

// A label of the texts in the drawing state selected now: the font's height (DXF: the first text
// height), the text angle, the DXF layer for its texts and its lines, the pen or DXF line style.
LabelRequest LabelInCurrentState(Dc* dc, LabelOrder order);

// Places the label: the first spot whose texts lie clear of every text of the sheet, of every
// line not its own and of the title blocks, inside the frame, and whose lines cross no text (a
// text of the sheet with the label's characters in the spot's very place is the label written
// twice, as where two spans draw their common support, and counts as clear);
// when none is clear, the rule's spot, recorded as unplaced. Draws its texts and the spot's lines
// with its own layer, height, angle and style and leaves the caller's drawing state (layer,
// width, line type, text alignment and angle, pen, font) as it was. Inside a DeferredLabels scope
// the label waits for the scope's end. Without a sheet (no SheetLabels) the rule's spot is drawn.
LabelResult PlaceLabel(Dc* dc, const LabelRequest& request);

// Whether the label would stand clear at `spot` now (nothing drawn).
bool LabelSpotClear(Dc* dc, const LabelRequest& request, int spot);

// The labels offered while a scope lives are placed when it ends, values first, then marks, then
// callouts, each kind in the order offered: after every line of the drawings the scope covers,
// so that each label sees them all. With `keepRulePlaces` (a plan's crowded values and
// callouts) a label leaving its rule's place also keeps off the rule's places (texts and lines)
// of the labels still to come, so that one that finds no other place stands where it always
// stood without meeting a label moved there, and a line running along a text within half a
// millimetre of its box for half its length or more counts against it, as it does for a label
// placed at once (it reads as the text's dimension line or underline); without it (the beam and
// column sheets, whose callouts stand on shelves among the bars they name) neither. Scopes
// inside a living scope join it: the outermost decides. A scope left by an exception draws
// nothing.
// With `repairBlocked` (a layout whose labels fence each other in: the top bars), the labels
// offered while the scope lives are repaired where the outermost scope keeps the rule places:
// every label of that scope is first settled where it would stand, before anything is drawn;
// then each of these labels left at its rule's place looks among the first few of these labels
// standing where its first places are (found through the sheet's index) for one that can move
// to another of its own clear places about its own place (its spots, the free room by what it
// names: about its anchors and its rule's spot within its reach nearby; last beside its box)
// while the blocked one takes a clear place of its own, and moves that one;
// where no one of them alone fences it in, it takes them out together, and those no longer
// clear where they stood move to other places of their own, in the order met;
// where none can, all stay as settled. A label repaired may leave room for one met before it:
// while a pass over them repairs any, those still blocked look again (a few times at most),
// each first taking a clear place of its own where it now finds one; the one still blocked in
// the end is recorded. Then the labels are
// drawn where they were settled, in the order they were: a sheet where nothing moves is drawn
// as it would be without the repair.
class DeferredLabels {
public:
    explicit DeferredLabels(Dc* dc, bool keepRulePlaces = false, bool repairBlocked = false);
    ~DeferredLabels();
    DeferredLabels(const DeferredLabels&) = delete;
    DeferredLabels& operator=(const DeferredLabels&) = delete;
    // Places the labels held so far.
    void Flush();

private:
    Dc* dc_;
    bool owner_;
    bool keepRulePlaces_;
    bool repairBlocked_;
    int exceptions_;
};

// ---- Building the spots ------------------------------------------------------------------------

// A label of `texts` with the font height, text angle, DXF layer and line style the drawing has
// now (the caller's font and layer, as a text drawn now would take them).
LabelRequest CurrentLabel(Dc* dc, std::vector<std::string> texts);

// A spot of one text at (x, y).
LabelSpot TextSpot(int x, int y, TextAnchor anchor);
// The spot moved by (dx, dy), its texts and lines alike.
LabelSpot Shifted(const LabelSpot& spot, int dx, int dy);
// The anchor a text written now would hang by: gDraw's justification in DXF, the device's
// horizontal alignment.
TextAnchor CurrentTextAnchor(Dc* dc);
// The angle (tenths of a degree) a text written now would take: gDraw's in DXF, the selected
// font's escapement on a device.
int CurrentTextAngle(Dc* dc);
// The width of a text at the label height of the road (see TextQuadAt), device units.
int LabelTextWidth(Dc* dc, const std::string& text, int angleTenths = 0);

// ---- Callouts on a leader ----------------------------------------------------------------------

// A callout as its rule draws it: its anchor on what it names, its lines in order (the leader
// from the anchor first, the shelf its texts stand on last) and its texts.
struct Callout {
    POINT anchor;
    std::vector<LabelLine> lines;
    std::vector<LabelText> texts;
};

// The spots of a callout, in order: at its rule's anchor and then at each anchor moved by
// `moves` (the callout slid along what it names), the shape as the rule draws it, turned to the
// other side of its anchor along the shelf, turned across the leader, and both; then all of these
// again with the leader two, three and four times as long. The texts keep their side of the
// shelf in every shape; the lines may cross anything drawn but the continuous lines of the
// dimension and axis layers (chains and bubbles).
std::vector<LabelSpot> CalloutSpots(const Callout& rule, const std::vector<POINT>& moves);

// ---- Labels on leaders from dots ---------------------------------------------------------------

// A label on leaders from one or more points on what it names (each a bar's dot where `dotted`)
// to one point, its end, where its texts stand, on a shelf from the end where it has one: the
// callout of a cage over its bars, of two cages at once over a bar of each.
struct LeaderLabel {
    std::vector<POINT> starts;  // where the leaders start
    bool dotted = true;         // a bar's dot at each start
    POINT end{};                // where the leaders end
    int shelf = 0;              // the shelf's length from the end: > 0 rightward, < 0 leftward
    std::vector<LabelText> texts;  // each text's point as an offset from the end
};
// The spot of the label as it stands.
LabelSpot LeaderSpot(const LeaderLabel& label);
// The label with its texts and its shelf turned to the other side of its end (a text hanging by
// its left end then hangs by its right end).
LeaderLabel MirroredLeader(const LeaderLabel& label);
// The label with its end moved by (dx, dy), its texts and shelf with it; with `starts` its
// starts too (the label slid along what it names).
LeaderLabel MovedLeader(const LeaderLabel& label, int dx, int dy, bool starts);

// A callout as its rule draws it, built a piece at a time: leaders from what it names to one end,
// a shelf from the end and its texts (points on the sheet); placed in the DXF layer, line and
// font height the caller has set up, as a callout.
class LeaderCallout {
public:
    LeaderCallout(Dc* dc, int endX, int endY, int shelf, bool dotted = false);
    void From(int x, int y);
    void Text(int x, int y, const std::string& text,
              TextAnchor anchor = TextAnchor::BaselineCentre);
    // The diameter sign at (x, y), left-aligned, of `height` on a device.
    void Sign(int x, int y, int height);
    // Placed at its rule's shape or, where something stands there, at the first clear of the
    // shapes with its end moved by each of `moves`; `angleTenths` and `height` those of its texts
    // (0: the current height of gDraw.textH1).
    LabelResult Place(const std::vector<POINT>& moves, int angleTenths = 0, int height = 0) const;

private:
    Dc* dc_;
    LeaderLabel label_;
    std::vector<std::string> texts_;
};

// The moves of a callout's end beside what it names, the nearer first: up and down by `step` at
// a time, `count` steps each way; then the same again `out` and twice `out` further out on the
// side `outward` (-1 left, 1 right; 0: none).
std::vector<POINT> SideMoves(int outward, int step, int count, int out);
// The moves of a callout's end around its place, the nearer first: by `step` at a time up to
// `count` steps, up, down, left and right, then across the corners.
std::vector<POINT> AroundMoves(int step, int count);

// ---- Values of dimension chains ----------------------------------------------------------------

// Which places the value of a dimension segment may take besides its rule's, in this order: the
// other side of the dimension line; beyond the segment's end and before its start where the chain
// ends there, the line carried on under it, on the rule's side and then on the other; beyond the
// chain (one and two text heights further from the line, on the rule's side and then on the
// other, on a leader from the segment's middle that crosses no line).
struct DimensionChoices {
    bool otherSide = true;
    bool beyondEnds = true;
    bool beyondChain = false;
    bool deferred = false;  // the values wait for the end of the DeferredLabels scope
    // A value its rule writes beyond an end of its segment (a length too short for it) keeps to
    // that end: it moves further out, clear of the end (its line carried on under it), or to the
    // other side of the line there, a text height further out last; never beyond the other end,
    // where it would read as the next segment's. The values over their segments take the
    // choices above.
    bool keepToEnd = false;
    // A value its rule writes beside its segment (before its start or after its end) may first
    // move further out along its line, by half its width and more, the line carried on under it.
    bool outward = false;
    // A value its rule writes over its segment may first slide along it, staying over it, a
    // quarter of its width at a time, the nearer places first (off a line that crosses it there).
    bool alongSegment = false;
    // The same for a value its rule writes beside a vertical segment (above its top or below its
    // bottom): further out along its line, up or down.
    bool outwardVertical = false;
    // Last, where none of the places above is clear: on a shelf at the end of a leader from the
    // segment's middle into the free room nearby (within `freeRoomReach` device units), and then
    // around `freeRoomBeside` where it is given (the plan); see FreeRoom.
    int freeRoomReach = 0;
    RECT freeRoomBeside{};
    // The free room is looked for after the other labels of the scope (FreeRoom::afterOthers).
    bool freeRoomAfterOthers = false;
    // That leader may pass plainly over the other chains and axis lines (FreeRoom::crossChains).
    bool freeRoomCrossChains = false;
    // Nearby too, or only beside the box (FreeRoom::crossChainsNearby).
    bool freeRoomCrossChainsNearby = true;
    // And may look that much further about its place last (FreeRoom::lastReachTimes).
    int freeRoomLastReachTimes = 1;
};

// While a scope lives, the values that the dimension primitives write go through PlaceLabel with
// the alternatives chosen; their own dimension line (the chain's line on its level) does not
// count against them. Scopes nest: the innermost decides.
class PlacedDimensions {
public:
    explicit PlacedDimensions(const DimensionChoices& choices = DimensionChoices{});
    ~PlacedDimensions();
    PlacedDimensions(const PlacedDimensions&) = delete;
    PlacedDimensions& operator=(const PlacedDimensions&) = delete;

private:
    DimensionChoices previous_;
    bool hadPrevious_;
};
