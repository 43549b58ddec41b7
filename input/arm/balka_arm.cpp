// The beam reinforcement page: supports, segments and the span grid of required areas per beam.
#include "input/arm/balka_arm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/message_boxes.h"
#include "core/number_list.h"
#include "core/number_parsing.h"
#include "core/program_state.h"
#include "input/member_split.h"
#include "input/pages/grid_layout.h"
#include "input/pages/sheet_state.h"
#include "input/scheme/scheme_state.h"
#include "input/working_arrays.h"
#include "platform/string_table.h"
#include "records/project.h"

// The page edits a private copy of the reinforcement records, one per generated beam at the same
// index, and commits it to gBalkaArm when it is left or a command needs the data stored.
// RebuildBalkaArm makes the copy by matching old records to the current beams and nodes, so the
// working arrays must be regenerated first. Grid values pass through a span buffer into the
// current record and from there to the global records. The copy's lists belong to gMemory and the
// global ones to gDesign, so each must be freed through its own owner.
std::uint16_t gBalkaArmCount = 0;

namespace {

constexpr int kMaxSupportNumber = 32767;  // node numbers are 16-bit signed
constexpr std::size_t kMaxSupportText = 65535;
constexpr float kZero = 0.00001f;
constexpr int kEntryFormat = 66001;  // "%d. Бм%-d (%-d-%-d)"
constexpr int kPointLetterBase = 449;

// Clamped so that loops over the generated beams stay inside arrays of kMaxElements records.
int GenBeams(const INPUTBLOCK& in) { return std::clamp<int>(in.beamGenCount, 0, kMaxElements); }

// In the units of `h`, 249 gives 15 and 250 already gives 20.
float DefaultCover(const BALKA& beam) { return beam.h >= 250.0f ? 20.0f : 15.0f; }

// A segment count the span rows can hold; anything else (a damaged record) becomes the default.
std::uint16_t SafeSegments(std::uint16_t segments) {
    // The bounds are the same as in CheckSegments, so a value accepted from the page is never
    // replaced here.
    return segments >= 3 && segments <= 10 ? segments : 3;
}

// The three counts build on each other: nodes are capped at kMaxBeamNodes, supports at the nodes,
// and spans are one fewer than supports. A missing list counts as empty, so 5 supports give 4
// spans, and 1 or 0 supports give none.
int RecordNodes(const BALKAARM& r) {
    return r.nodeList != nullptr ? std::min<int>(r.nodeCount, kMaxBeamNodes) : 0;
}

int RecordSupports(const BALKAARM& r) {
    return r.supportList != nullptr ? std::min<int>(r.supportCount, RecordNodes(r)) : 0;
}

int RecordSpans(const BALKAARM& r) {
    return r.spans != nullptr ? std::max(0, RecordSupports(r) - 1) : 0;
}

// `mem` must be the owner the lists were allocated from. Clearing the pointers lets the record be
// passed here again and makes RecordNodes, RecordSupports and RecordSpans report 0.
void FreeLists(MEMORY& mem, BALKAARM& r) {
    mem.Free(r.nodeList);
    mem.Free(r.supportList);
    mem.Free(r.spans);
    r.nodeList = nullptr;
    r.supportList = nullptr;
    r.spans = nullptr;
}

// The start node identifies the span within its own beam, so it survives while all other fields
// are cleared.
void ZeroValues(PROLET& span) {
    const std::int16_t start = span.startNode;
    std::memset(&span, 0, sizeof span);
    span.startNode = start;
}

// The target keeps its start node: values may come from another beam, whose node numbers mean
// nothing here.
void CopyValues(PROLET& to, const PROLET& from) {
    const std::int16_t start = to.startNode;
    to = from;
    to.startNode = start;
}

std::string Format(const char* format, double a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// A numbers list shown as "%-hd " each.
std::string NumberList(const std::uint16_t* list, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char item[16];
        std::snprintf(item, sizeof item, "%-hd ", static_cast<short>(list[i]));
        text += item;
    }
    return text;
}

// Settings of a rebuilt record taken over from its old record, with defaults for empty fields.
void TakeSettings(BALKAARM& t, const BALKAARM& o, const BALKA& beam) {
    t.beamNumber = o.beamNumber;
    t.beamKind = o.beamKind;
    t.segments = SafeSegments(o.segments);
    t.longClass = o.longClass != 0 ? o.longClass : 3;
    t.transClass = o.transClass != 0 ? o.transClass : 1;
    t.longStandard = o.longStandard != 0 ? o.longStandard : 1;
    t.transStandard = o.transStandard != 0 ? o.transStandard : 1;
    t.meshFlag = o.meshFlag;
    t.cover1 = o.cover1 != 0.0f ? o.cover1 : DefaultCover(beam);
    t.cover2 = o.cover2 != 0.0f ? o.cover2 : DefaultCover(beam);
    t.cover3 = o.cover3 != 0.0f ? o.cover3 : DefaultCover(beam);
    // A class outside the catalogue (a damaged record) would index past the diameter tables.
    NormaliseArmClasses(t);
}

void NewSettings(BALKAARM& t, const BALKA& beam) {
    t.beamNumber = static_cast<std::uint16_t>(beam.number);
    t.beamKind = 0;
    t.segments = 3;
    t.longClass = 3;
    t.transClass = 1;
    t.longStandard = 1;
    t.transStandard = 1;
    t.meshFlag = 0;
    t.cover1 = t.cover2 = t.cover3 = DefaultCover(beam);
}

// Supports and spans of a rebuilt record from its old record: the old supports that are still
// nodes of the beam, and the old spans by their start node.
void TakeSupports(BALKAARM& t, const BALKAARM& o) {
    const int n = t.nodeCount;
    const int oldSupports = RecordSupports(o);
    int m = 0;
    // An old record without supports makes every node a support, as for a new beam.
    if (oldSupports == 0) {
        for (int i = 0; i < n; ++i) t.supportList[m++] = t.nodeList[i];
    } else {
        std::unordered_set<std::uint16_t> named(o.supportList, o.supportList + oldSupports);
        // The end nodes are supports in any case. Nodes 1 4 7 9 with old supports 1 7 8 give 1 7
        // 9: 8 is no longer a node of the beam and 9 is added as its end.
        t.supportList[m++] = t.nodeList[0];
        for (int i = 1; i < n; ++i)
            if (named.count(t.nodeList[i]) != 0) t.supportList[m++] = t.nodeList[i];
        // The comparison keeps the last node from being entered twice, also for a beam of a single
        // node.
        if (t.supportList[m - 1] != t.nodeList[n - 1]) t.supportList[m++] = t.nodeList[n - 1];
    }
    t.supportCount = static_cast<std::uint16_t>(m);
    std::unordered_map<std::int16_t, int> byStart;
    const int oldSpans = RecordSpans(o);
    // Going backwards lets the first span win when several old spans have the same start node.
    for (int s = oldSpans - 1; s >= 0; --s) byStart[o.spans[s].startNode] = s;
    for (int s = 0; s + 1 < m; ++s) {
        const auto start = static_cast<std::int16_t>(t.supportList[s]);
        auto it = byStart.find(start);
        if (it != byStart.end()) {
            t.spans[s] = o.spans[it->second];
        } else {
            // No old span began at this support, so there are no values to take over.
            t.spans[s].startNode = start;
        }
    }
}

}  // namespace

// --- Records --------------------------------------------------------------------------------

int RebuildBalkaArm(const BALKA* beams, const UZEL* nodes, std::vector<std::uint16_t>& nodeBuffer,
                    const INPUTBLOCK& input, const BALKAARM* current, BALKAARM* target) {
    // Only the first c records are indexed below, so the filled records of `current` must stand
    // together at the front.
    int c = 0;
    for (int i = 0; i < kMaxElements; ++i)
        if (current[i].beamNumber != 0) ++c;
    // Several generated beams can carry one number, so each number keeps a list of its old records
    // in order.
    std::unordered_map<std::uint16_t, std::vector<int>> old;
    for (int i = 0; i < c; ++i) old[current[i].beamNumber].push_back(i);

    std::unordered_map<std::uint16_t, int> taken;  // target records so far, by beam number
    int result = 0;
    // The node count is limited in the same way as the beam count, because it bounds the reads
    // from `nodes`.
    const MemberNodeIndex nodeIndex(nodes, std::clamp<int>(input.head.nodeCount, 0, kMaxElements));
    for (int b = 0; b < GenBeams(input); ++b) {
        const BALKA& beam = beams[b];
        BALKAARM& t = target[b];
        nodeBuffer.clear();
        // A beam whose nodes cannot be found leaves its target record untouched and makes the
        // result 1; the remaining beams are still rebuilt.
        if (FindNodesOnBalka(beam, nodes, nodeIndex, &nodeBuffer) != 0 || nodeBuffer.empty()) {
            result = 1;
            ++taken[t.beamNumber];
            continue;
        }
        const auto number = static_cast<std::uint16_t>(beam.number);
        const BALKAARM* o = nullptr;
        // The k-th beam of a number takes the k-th old record of that number. With two old records
        // for beam 5, a third beam 5 gets new settings.
        const int k = taken[number];
        if (auto it = old.find(number); it != old.end() && k < static_cast<int>(it->second.size()))
            o = &current[it->second[k]];

        // The lists go before the memset, which would otherwise wipe the only pointers to them.
        // `target` must not be `current`, whose lists are still read below.
        FreeLists(gMemory, t);
        std::memset(&t, 0, sizeof t);
        if (o != nullptr) {
            TakeSettings(t, *o, beam);
        } else {
            NewSettings(t, beam);
        }
        // Runs once the classes and standards are in place, as ReadPage does after reading them.
        RefreshArmData(t, input.head.beamDiameters);
        const int n = std::min<int>(static_cast<int>(nodeBuffer.size()), kMaxBeamNodes);
        // Set before the allocation, which is given nothing but the record to size the lists from.
        t.nodeCount = static_cast<std::uint16_t>(n);
        AllocBalkaArmLists(gMemory, t);
        // nodeBuffer holds positions in `nodes`; the record keeps node numbers.
        for (int i = 0; i < n; ++i)
            t.nodeList[i] = static_cast<std::uint16_t>(nodes[nodeBuffer[i]].number);
        if (o != nullptr) {
            TakeSupports(t, *o);
        } else {
            // A new beam rests on all its nodes, so n nodes give n - 1 spans.
            for (int i = 0; i < n; ++i) t.supportList[i] = t.nodeList[i];
            t.supportCount = static_cast<std::uint16_t>(n);
            for (int i = 0; i + 1 < n; ++i)
                t.spans[i].startNode = static_cast<std::int16_t>(t.nodeList[i]);
        }
        ++taken[t.beamNumber];
    }
    return result;
}

// Moves the copy into the global records. Afterwards the copy's lists are gone while its settings
// and counts remain, so a page that stays open must call RebuildBalkaArm and TakeSpans again.
BALKAARM* CommitBalkaArm(const INPUTBLOCK& input, BALKAARM* copy) {
    // Done first, while the global records still hold the pointers to their old lists.
    FreeBalkaArmLists(gDesign, &input, gBalkaArm);
    const int count = GenBeams(input);
    for (int i = 0; i < count; ++i) {
        BALKAARM& g = gBalkaArm[i];
        BALKAARM& c = copy[i];
        // The block copy stops at reserved1, so cover3 is taken over separately and the lists are
        // copied by content below. Copying list pointers instead would leave gDesign with memory
        // of gMemory.
        std::memcpy(&g, &c, offsetof(BALKAARM, reserved1));
        g.cover3 = c.cover3;
        const int n = std::min<int>(g.nodeCount, kMaxBeamNodes);
        if (n > 0) {
            AllocBalkaArmLists(gDesign, g);
            if (c.nodeList != nullptr) std::memcpy(g.nodeList, c.nodeList, n * 2u);
            if (c.supportList != nullptr) std::memcpy(g.supportList, c.supportList, n * 2u);
            // All three lists have room for n entries, although only supports minus one spans are
            // in use.
            if (c.spans != nullptr) std::memcpy(g.spans, c.spans, n * sizeof(PROLET));
        }
        FreeLists(gMemory, c);
    }
    // Records beyond the current beam count may still own lists from a time with more beams.
    for (int i = count; i < kMaxElements; ++i) FreeLists(gMemory, copy[i]);
    gBalkaArmCount = static_cast<std::uint16_t>(count);
    return gBalkaArm;
}

// Needed before the array is deleted, since deleting it does not release the lists the records
// point to.
void FreeBalkaArmCopy(BALKAARM* copy) {
    for (int i = 0; i < kMaxElements; ++i) {
        FreeLists(gMemory, copy[i]);
        std::memset(&copy[i], 0, sizeof copy[i]);
    }
}

SupportText SupportsFromText(const std::string& text, const BALKAARM& record,
                             std::vector<std::uint16_t>* supports) {
    supports->clear();
    // Tested before the node list, so a blank field is reported as Empty even for a record without
    // nodes.
    if (text.find_first_not_of(' ') == std::string::npos) return SupportText::Empty;
    const int n = RecordNodes(record);
    if (n == 0) return SupportText::Unreadable;
    std::vector<std::uint16_t> numbers(kMaxSupportNumber);
    std::uint16_t count = 0;
    std::uint8_t errors = 0;
    // Cuts the text to a bounded length before parsing; what lies beyond is ignored.
    const std::string bounded = text.substr(0, kMaxSupportText);
    if (ParseNumberList(bounded.c_str(), kMaxSupportNumber, &count, numbers.data(), &errors) == 1)
        return SupportText::Unreadable;
    numbers.resize(count);  // ascending
    // The result follows the beam's node order, not the order typed, and contains both end nodes.
    // With nodes 1 4 7 9 the text "4" gives 1 4 9. Numbers that are not nodes of the beam are
    // dropped without an error.
    supports->push_back(record.nodeList[0]);
    for (int i = 1; i < n; ++i)
        if (std::binary_search(numbers.begin(), numbers.end(), record.nodeList[i]))
            supports->push_back(record.nodeList[i]);
    // Skipped when the last node was typed or is the only one, so it does not appear twice.
    if (supports->back() != record.nodeList[n - 1]) supports->push_back(record.nodeList[n - 1]);
    return SupportText::Ok;
}

// --- Span grid ------------------------------------------------------------------------------

int FillBalkaArmGrid(Grid& grid, const BALKAARM& record, const PROLET* spans, int spanCount,
                     bool skipZeros) {
    const int segments = SafeSegments(record.segments);
    const int m = RecordSupports(record);
    for (int r = 0; r < segments * spanCount; ++r) {
        const int p = r / segments;
        const int s = r % segments;
        const int row = r + 1;
        const PROLET& span = spans[p];
        const double start = span.startNode;
        if (s == 0) {
            // The span ends at the support after its start node. If the start is not among the
            // supports, the end stays equal to the start.
            double end = start;
            for (int i = 0; i + 1 < m; ++i) {
                if (record.supportList[i] == static_cast<std::uint16_t>(span.startNode)) {
                    end = record.supportList[i + 1];
                    break;
                }
            }
            char text[64];
            std::snprintf(text, sizeof text, "%g - %g", start, end);
            if (!grid.SetCellText(1, row, text)) return 0;
        }
        // The first segment starts at the node itself and the later ones at intermediate points,
        // named by the strings from 450 on.
        if (!grid.SetCellText(2, row, s == 0 ? Format("%g", start) : Str(kPointLetterBase + s)))
            return 0;
        std::string endText;
        if (s == segments - 1) {
            double end = start;
            for (int i = 0; i + 1 < m; ++i) {
                if (record.supportList[i] == static_cast<std::uint16_t>(span.startNode)) {
                    end = record.supportList[i + 1];
                    break;
                }
            }
            // Only the last segment ends at a node. The others end at the point that names the
            // start of the next row: segment 1 ends at string 451, where segment 2 begins.
            endText = Format("%g", end);
        } else {
            endText = Str(kPointLetterBase + 1 + s);
        }
        if (!grid.SetCellText(3, row, endText)) return 0;
        const float values[4] = {span.as1[s], span.as2[s], span.asw1[s], span.asw2[s]};
        for (int v = 0; v < 4; ++v) {
            // A skipped cell keeps its content, so this suits a cleared grid. CopyFrom fills over
            // old values and therefore has zeros written too.
            if (skipZeros && std::fabs(values[v]) < kZero) continue;
            if (!grid.SetCellText(4 + v, row, Format("%g", values[v]))) return 0;
        }
    }
    return 1;
}

// Uses the row mapping of FillBalkaArmGrid, so record.segments must still be the count the grid
// was filled with. Only the four value columns are read; the start nodes of the spans stay.
int ReadBalkaArmGrid(const Grid& grid, const BALKAARM& record, PROLET* spans, int spanCount) {
    int lastCol = 0;
    int lastRow = 0;
    grid.DataExtent(&lastCol, &lastRow);
    // A grid without data leaves the spans untouched, and the 0 tells the callers not to copy the
    // buffer into the record.
    if (lastRow == 0) return 0;
    const int segments = SafeSegments(record.segments);
    for (int r = 0; r < segments * spanCount; ++r) {
        PROLET& span = spans[r / segments];
        const int s = r % segments;
        float* targets[4] = {&span.as1[s], &span.as2[s], &span.asw1[s], &span.asw2[s]};
        for (int v = 0; v < 4; ++v) ParseDlgNumber(grid.CellText(4 + v, r + 1).c_str(), targets[v]);
    }
    return 1;
}

// --- The page -------------------------------------------------------------------------------

ArmBalMPage::ArmBalMPage(PageFields& fields)
    : fields_(fields), copy_(new BALKAARM[kMaxElements]{}) {}

ArmBalMPage::~ArmBalMPage() {
    FreeBalkaArmCopy(copy_);
    delete[] copy_;
}

// current_ is a position in the beam list, while the result is an index into the beams and the
// copy. The two differ as soon as a beam number repeats. An empty list yields 0.
int ArmBalMPage::CurrentBeam() const {
    if (entries_.empty()) return 0;
    return entries_[std::clamp<int>(current_, 0, static_cast<int>(entries_.size()) - 1)];
}

// Must run before RebuildBalkaArm, which reads the beams and nodes produced here. The reserve only
// saves reallocations while nodes are collected.
void ArmBalMPage::Regenerate() {
    RegenerateWorkingArrays(gInput);
    std::int16_t maxPieces = 0;
    CheckBalkaEnds(gInput, gBalka, gUzel, &maxPieces);
    nodeBuf_.reserve(std::max<int>(maxPieces, 0) + 2);
}

bool ArmBalMPage::Init() {
    if (GenBeams(gInput) == 0 || gInput.head.nodeCount <= 0) return false;
    Regenerate();
    current_ = 0;
    gArmBalkaCur = static_cast<std::uint16_t>(0);
    // The page still counts as created, but ready_ is not set here, and without it nothing is
    // committed from the copy.
    if (RebuildBalkaArm(gBalka, gUzel, nodeBuf_, gInput, gBalkaArm, copy_) != 0) return true;
    ready_ = true;
    TakeSpans();
    SetupPageGrid(grid_, GridKind::ArmBalM, SafeSegments(copy_[0].segments) * spanCount_);
    // Kept for Activate, which restores this layout each time the page is shown.
    layout_ = SaveGridLayoutHead();
    LockFixed();
    FillBalkaArmGrid(grid_, copy_[0], spanBuf_.data(), spanCount_, true);
    return true;
}

void ArmBalMPage::TakeSpans() {
    const BALKAARM& r = Current();
    spanCount_ = RecordSpans(r);
    // One entry more than there are spans, so the buffer is never empty. The copy is also limited
    // by the node count, the length of the record's span list.
    spanBuf_.assign(spanCount_ + 1, PROLET{});
    if (r.spans != nullptr)
        std::copy(r.spans, r.spans + std::min(spanCount_ + 1, RecordNodes(r)), spanBuf_.begin());
}

void ArmBalMPage::LockFixed() {
    const int rows = grid_.MaxRows();
    // Everything is unlocked first, then the fixed columns are locked again; the reverse order
    // would leave the whole grid open.
    grid_.SetLock(1, 1, kBalkaArmGridCols, rows, false);
    grid_.SetLock(1, 1, kBalkaArmFixedCols, rows, true);
}

void ArmBalMPage::LockAll() { grid_.SetLock(1, 1, kBalkaArmGridCols, grid_.MaxRows(), true); }

ArmBalMPage::Activation ArmBalMPage::Activate(bool pendingRemoval) {
    leaveFlag = 0;
    if (current_ >= GenBeams(gInput)) current_ = 0;
    if (pendingRemoval || gInput.head.nodeCount <= 0 || GenBeams(gInput) == 0) {
        // Keeps Leave and SaveBeforeCommand from committing a copy that no longer matches the
        // input.
        ready_ = false;
        return Activation::ToBeamPage;
    }
    Regenerate();
    // Beams and nodes may have changed since the last visit, so the copy is taken anew from the
    // global records.
    if (RebuildBalkaArm(gBalka, gUzel, nodeBuf_, gInput, gBalkaArm, copy_) != 0) {
        ready_ = false;
        MsgBox("%s", Str(kMsgBeamInputErrors));
        return Activation::Refused;
    }
    ready_ = true;
    BuildLists();
    // The grid has no columns yet when Init did not get as far as setting it up. It starts with no
    // rows, and Apply below sizes it.
    if (grid_.MaxCols() == 0) {
        SetupPageGrid(grid_, GridKind::ArmBalM, 0);
        layout_ = SaveGridLayoutHead();
    }
    FillControls();
    fields_.SetChecked(kArmBalOption0, gInput.head.beamOption == 0);
    fields_.SetChecked(kArmBalOption1, gInput.head.beamOption != 0);
    // Both flags are cleared before Apply, which would otherwise read the grid, still showing
    // earlier content, into the current beam.
    editPending_ = false;
    beamSwitched_ = false;
    RestoreGridLayoutHead(layout_);
    fields_.Enable(kArmBalApply, false);
    LockFixed();
    ShowSchemeView(SHEMVIEW_ARMBALKA);
    Apply();
    return Activation::Shown;
}

void ArmBalMPage::BuildLists() {
    entries_.clear();
    std::vector<std::string> items;
    std::unordered_set<std::int16_t> seen;
    const std::string format = Str(kEntryFormat);
    for (int b = 0; b < GenBeams(gInput); ++b) {
        const BALKA& beam = gBalka[b];
        // Beams that share a number appear once, under the first of them. Numbers 1 1 2 give two
        // entries that point to beams 0 and 2.
        if (!seen.insert(beam.number).second) continue;
        char text[96];
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(entries_.size()) + 1,
                      beam.number, beam.startNode, beam.endNode);
        items.emplace_back(text);
        entries_.push_back(b);
    }
    haveEntries_ = true;
    // The list may have become shorter, so a position past its end falls back to the first entry.
    if (current_ >= static_cast<int>(entries_.size())) current_ = 0;
    fields_.SetItems(kArmBalList, items);
    fields_.SetItems(kArmBalCopyList, items);
    fields_.SetSelection(kArmBalList, current_);
    fields_.SetSelection(kArmBalCopyList, current_);
}

void ArmBalMPage::FillControls() {
    const BALKAARM& r = Current();
    fields_.SetChecked(kArmBalMesh, r.meshFlag != 0);
    fields_.SetText(kArmBalCover1, FormatDlgNumber(r.cover1));
    fields_.SetText(kArmBalCover2, FormatDlgNumber(r.cover2));
    fields_.SetText(kArmBalCover3, FormatDlgNumber(r.cover3));
    ShowArmClass(fields_, kArmBalLongClass, kArmBalLongStandard, r.longClass, r.longStandard);
    ShowArmClass(fields_, kArmBalTransClass, kArmBalTransStandard, r.transClass, r.transStandard);
    fields_.SetChecked(kArmBalKindCarrying, r.beamKind != 0);
    fields_.SetChecked(kArmBalKindOrdinary, r.beamKind == 0);
    fields_.Enable(kArmBalSupportsLabel, true);
    fields_.Enable(kArmBalSupports, true);
    fields_.SetText(kArmBalNodes, NumberList(r.nodeList, RecordNodes(r)));
    fields_.SetText(kArmBalSupports, NumberList(r.supportList, RecordSupports(r)));
    fields_.SetText(kArmBalSegments, FormatDlgNumber(r.segments));
    // The copy source starts at the beam itself, a choice CopyFrom ignores until another one is
    // made.
    fields_.SetSelection(kArmBalCopyList, current_);
}

// Only reads and reports; storing is left to the caller, so a refused text leaves the record
// unchanged.
SupportText ArmBalMPage::ReadSupports(std::vector<std::uint16_t>* supports) {
    const SupportText result = SupportsFromText(fields_.Text(kArmBalSupports), Current(), supports);
    if (result == SupportText::Empty) {
        MsgBox(Str(kMsgNoSupportList), static_cast<int>(Current().beamNumber));
    } else if (result == SupportText::Unreadable) {
        MsgBox(Str(kMsgBadSupportList), static_cast<int>(Current().beamNumber));
    }
    return result;
}

bool ArmBalMPage::CheckSegments(float* value) {
    *value = FieldValue(fields_, kArmBalSegments);
    // Fractions pass, and the callers cut them to whole numbers, so 3.5 becomes 3. A refused value
    // is replaced on the page by the stored count.
    if (*value >= 3.0f && *value <= 10.0f) return true;
    MsgBox("%s", Str(kMsgBadSegments));
    fields_.SetText(kArmBalSegments, FormatDlgNumber(Current().segments));
    return false;
}

// Span values stay at their position and only the start nodes are renamed. Changing supports 1 4 9
// to 1 9 leaves the values of the first span in place, now for the span from 1 to 9.
void ArmBalMPage::StoreSupports(const std::vector<std::uint16_t>& supports) {
    BALKAARM& r = Current();
    const int m = std::min<int>(static_cast<int>(supports.size()), RecordNodes(r));
    if (r.supportList == nullptr || r.spans == nullptr) return;
    std::copy(supports.begin(), supports.begin() + m, r.supportList);
    r.supportCount = static_cast<std::uint16_t>(m);
    // The last support gets a start node too, though no span begins there; the span list has one
    // entry per node, so there is room.
    for (int j = 0; j < m; ++j) r.spans[j].startNode = static_cast<std::int16_t>(supports[j]);
}

bool ArmBalMPage::Apply() {
    BALKAARM& r = Current();
    // After a change of beam the grid still shows the previous one, so it is not read. Otherwise
    // it is read here, before the segment count changes, because that count maps rows to spans.
    if (editPending_ && !beamSwitched_) {
        if (ReadBalkaArmGrid(grid_, r, spanBuf_.data(), spanCount_) != 0 && r.spans != nullptr)
            std::copy(spanBuf_.begin(), spanBuf_.begin() + spanCount_, r.spans);
    } else if (beamSwitched_) {
        beamSwitched_ = false;
    }
    std::vector<std::uint16_t> supports;
    if (ReadSupports(&supports) != SupportText::Ok) return false;
    // The segment count is checked before anything changes, so that a refused count leaves the
    // supports and spans of the beam as they were.
    float value = 0.0f;
    if (!CheckSegments(&value)) return false;
    StoreSupports(supports);
    // The small addition keeps a float just below a whole number from losing one: 3.9999 becomes
    // 4.
    r.segments = static_cast<std::uint16_t>(value + 0.001f);
    gArmBalkaCur = static_cast<std::uint16_t>(CurrentBeam());
    if (editPending_) {
        fields_.Enable(kArmBalApply, false);
        editPending_ = false;
    }
    RefreshGrid();
    return true;
}

void ArmBalMPage::RefreshGrid() {
    gArmBalkaCur = static_cast<std::uint16_t>(CurrentBeam());
    TakeSpans();
    const BALKAARM& r = Current();
    // All old rows are unlocked before clearing, the row count is changed next, and LockFixed then
    // locks by the new count. Spans are taken first because they decide the number of rows.
    grid_.SetLock(1, 1, kBalkaArmGridCols, grid_.MaxRows(), false);
    grid_.ClearData();
    grid_.SetMaxRows(SafeSegments(r.segments) * spanCount_);
    LockFixed();
    FillBalkaArmGrid(grid_, r, spanBuf_.data(), spanCount_, true);
}

bool ArmBalMPage::ReadPage() {
    BALKAARM& r = Current();
    gArmBalkaCur = static_cast<std::uint16_t>(CurrentBeam());
    // Read first, while the record still has the segment count the grid was laid out with.
    if (ReadBalkaArmGrid(grid_, r, spanBuf_.data(), spanCount_) != 0 && r.spans != nullptr)
        std::copy(spanBuf_.begin(), spanBuf_.begin() + spanCount_, r.spans);
    r.cover1 = FieldValue(fields_, kArmBalCover1);
    r.cover2 = FieldValue(fields_, kArmBalCover2);
    r.cover3 = FieldValue(fields_, kArmBalCover3);
    r.meshFlag = fields_.Checked(kArmBalMesh) ? 1 : 0;
    // A list without a selection keeps the stored value.
    auto take = [this](int id, std::int16_t& field) {
        const int sel = fields_.Selection(id);
        // List positions start at 0 and the stored classes and standards at 1, so position 2 is
        // stored as 3.
        if (sel >= 0) field = static_cast<std::int16_t>(sel + 1);
    };
    take(kArmBalLongClass, r.longClass);
    take(kArmBalTransClass, r.transClass);
    take(kArmBalLongStandard, r.longStandard);
    take(kArmBalTransStandard, r.transStandard);
    float value = 0.0f;
    // A refusal here or at the supports returns false, but the values read before it are already
    // in the record.
    if (!CheckSegments(&value)) return false;
    r.segments = static_cast<std::uint16_t>(value + 0.001f);
    std::vector<std::uint16_t> supports;
    if (ReadSupports(&supports) != SupportText::Ok) return false;
    const int m = std::min<int>(static_cast<int>(supports.size()), RecordNodes(r));
    if (r.supportList != nullptr) {
        std::copy(supports.begin(), supports.begin() + m, r.supportList);
        r.supportCount = static_cast<std::uint16_t>(m);
    }
    // Brings the classes into range before RefreshArmData works on the record.
    NormaliseArmClasses(r);
    RefreshArmData(r, gInput.head.beamDiameters);
    return true;
}

void ArmBalMPage::ChangeBeam() {
    const int sel = fields_.Selection(kArmBalList);
    if (GenBeams(gInput) < 2 || gInput.head.nodeCount <= 0 || sel == current_ || sel < 0 ||
        sel >= static_cast<int>(entries_.size()))
        return;
    std::vector<std::uint16_t> supports;
    float value = 0.0f;
    // Both fields are checked before the beam changes. A refusal puts the list back to the beam
    // whose fields are still shown.
    if (ReadSupports(&supports) != SupportText::Ok || !CheckSegments(&value)) {
        fields_.SetSelection(kArmBalList, current_);
        return;
    }
    Current().segments = static_cast<std::uint16_t>(value + 0.001f);
    StoreSupports(supports);
    ReadPage();
    // Tells Apply not to read the grid, which shows the old beam until RefreshGrid. current_
    // changes only after ReadPage, which stores into the beam it points to.
    beamSwitched_ = true;
    current_ = sel;
    gArmBalkaCur = static_cast<std::uint16_t>(CurrentBeam());
    TakeSpans();
    // Must precede Apply, which reads supports and segments back from these fields and would store
    // the old beam's values in the new one.
    FillControls();
    ShowSchemeView(SHEMVIEW_ARMBALKA);
    Apply();
}

void ArmBalMPage::ChangeClass(int id) {
    const int sel = fields_.Selection(id);
    if (sel < 0) return;
    BALKAARM& r = Current();
    const bool longBars = id == kArmBalLongClass;
    std::int16_t& k = longBars ? r.longClass : r.transClass;
    std::int16_t& standard = longBars ? r.longStandard : r.transStandard;
    // Choosing the same class again keeps the standard already selected.
    if (sel + 1 == k) return;
    k = static_cast<std::int16_t>(sel + 1);
    // The choice of standards depends on the class, so the old number is reset to the first and
    // the list is filled anew.
    standard = 1;
    const int standardId = longBars ? kArmBalLongStandard : kArmBalTransStandard;
    fields_.SetItems(standardId, ArmStandardNames(k));
    fields_.SetSelection(standardId, 0);
}

// The grid stays locked until Apply, because a pending change may alter the supports or segments
// and with them the rows. RefreshGrid opens the value columns again.
void ArmBalMPage::StartEdit() {
    if (editPending_) return;
    fields_.Enable(kArmBalApply, true);
    LockAll();
    editPending_ = true;
}

void ArmBalMPage::SetBeamKind(int kind) {
    Current().beamKind = static_cast<std::int16_t>(kind);
    fields_.SetChecked(kArmBalKindCarrying, kind != 0);
    fields_.SetChecked(kArmBalKindOrdinary, kind == 0);
    fields_.Enable(kArmBalSupportsLabel, true);
    fields_.Enable(kArmBalSupports, true);
    StartEdit();
}

void ArmBalMPage::SetOption(int option) {
    // Stored in the input head and not in the beam's record, so it holds for all beams at once.
    gInput.head.beamOption = static_cast<std::int16_t>(option);
    fields_.SetChecked(kArmBalOption0, option == 0);
    fields_.SetChecked(kArmBalOption1, option != 0);
}

void ArmBalMPage::SetMesh(bool on) { Current().meshFlag = on ? 1 : 0; }

void ArmBalMPage::CopyFrom() {
    // With an edit pending the grid is locked and its rows may be about to change, so nothing is
    // copied.
    if (editPending_ || !haveEntries_) return;
    const int sel = fields_.Selection(kArmBalCopyList);
    if (sel < 0 || sel == current_ || sel >= static_cast<int>(entries_.size())) return;
    BusyCursor busy;
    // The values go only into the span buffer and the grid; the record gets them when the grid is
    // next read.
    CopySpansFrom(entries_[sel]);
    FillBalkaArmGrid(grid_, Current(), spanBuf_.data(), spanCount_, false);
}

void ArmBalMPage::CopySpansFrom(int other) {
    const BALKAARM& o = copy_[other];
    const int spans = spanCount_;
    if (o.spans == nullptr) {
        for (int s = 0; s < spans; ++s) ZeroValues(spanBuf_[s]);
        return;
    }
    // Spans are paired by position. Copying a beam of 2 spans into one of 4 fills the first two
    // and sets the last two to zero.
    const int k = std::max(0, std::min(spans, RecordSpans(o)));
    for (int s = 0; s < k; ++s) CopyValues(spanBuf_[s], o.spans[s]);
    for (int s = k; s < spans; ++s) ZeroValues(spanBuf_[s]);
}

bool ArmBalMPage::Leave(bool pendingRemoval, bool noNodes) {
    if (gProjectOpen != 0 && leaveFlag == 0 && !pendingRemoval && !noNodes && ready_) {
        BusyCursor busy;
        ReadPage();
        CommitBalkaArm(gInput, copy_);
        // Any answer but 0 counts as not stored, and the false returned below keeps the page open.
        if (gDesign.StoreBalkaArm(gCurGroup, gInput, gBalkaArm) != 0) {
            // The page stays: its copy is taken again from the committed records.
            RebuildBalkaArm(gBalka, gUzel, nodeBuf_, gInput, gBalkaArm, copy_);
            TakeSpans();
            return false;
        }
        // The commit has emptied the copy's lists, so a second commit without a new Activate must
        // not happen.
        ready_ = false;
    }
    haveEntries_ = false;
    return true;
}

// Unlike Leave it ignores leaveFlag and keeps ready_ set, since the page stays in use after the
// command.
void ArmBalMPage::SaveBeforeCommand(bool pendingRemoval, bool noNodes) {
    if (gProjectOpen == 0 || pendingRemoval || noNodes || !ready_) return;
    BusyCursor busy;
    ReadPage();
    CommitBalkaArm(gInput, copy_);
    gDesign.StoreBalkaArm(gCurGroup, gInput, gBalkaArm);
    // The commit freed the lists of the copy, so it is rebuilt from the global records before the
    // page goes on.
    RebuildBalkaArm(gBalka, gUzel, nodeBuf_, gInput, gBalkaArm, copy_);
    TakeSpans();
}
