// The project document: identification texts, the data groups of the floor and the modified flag.
#include "records/project.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "core/text_copy.h"
#include "platform/string_table.h"

// Holds the program's one project document and implements its in-memory side: groups sit in one
// growing array, and callers work on copies that they fetch from a group and store back. Every
// store first compares the incoming data with what the group holds and sets `modified` on a
// difference, then overwrites, so the comparison has to come before the copy. Beam records own
// three separately allocated lists taken from the document's MEMORY, so they are copied by
// freeing, copying the fixed bytes and taking new lists, while column records carry no such
// blocks. For design work, fetched records also pass through class normalisation and then a
// refresh from the string table, in that order.
DESIGN gDesign;

namespace {

// Row sizes of the six element tables as they are entered and stored.
constexpr std::size_t kUzelBytes = sizeof(UZEL);
constexpr std::size_t kKolonBytes = sizeof(KOLON);
constexpr std::size_t kBalkaBytes = sizeof(BALKA);
constexpr std::size_t kStenaBytes = sizeof(STENA);
constexpr std::size_t kPlitaRowBytes = sizeof(PLITAROW);
constexpr std::size_t kDiraBytes = sizeof(DIRA);

// A count of a record used as a number of rows of a fixed table: kept within 0..limit.
int Rows(int count, int limit = kMaxElements) { return std::clamp(count, 0, limit); }

// Bounds every loop over a group's beam records, so a count outside the table cannot run past it:
// -3 gives 0 and 700 gives kMaxElements.
int GenBeams(const INPUTBLOCK& in) { return Rows(in.beamGenCount); }
int WorkColumns(const INPUTBLOCK& in) { return Rows(in.head.columnCount); }

// Node count of a beam record, bounded by the room its lists can describe.
int BeamNodes(const BALKAARM& r) { return Rows(r.nodeCount, kMaxBeamNodes); }

// Compares raw bytes, so floats count as different when their bits differ (0.0 and -0.0), and
// bytes after a text's terminating zero count too. With n = 0 the blocks are equal, which makes
// empty tables compare as unchanged.
bool Differs(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) != 0; }

// Sets an identification text of at most `keep` bytes; a text that differs marks the project
// modified.
template <std::size_t N>
void SetText(char (&field)[N], const char* text, std::size_t keep, std::uint8_t& modified) {
    // A null text is stored as an empty one, so clearing a field that is already empty does not
    // mark the project.
    if (text == nullptr) text = "";
    // The comparison must run before the copy, while the field still holds the old text. It only
    // raises the flag; an equal text leaves an earlier mark in place.
    if (std::strcmp(field, text) != 0) modified = 1;
    CopyText(field, text, keep);
}

// One class's catalogue of bar diameters as the string table gives it: for each of its entries
// whether it reads as a diameter and a bar area, and those two. The table is compiled in, so each
// class is read once and kept.
struct DiameterCatalogue {
    int count = 0;
    bool read[25] = {};
    short diam[25] = {};
    float area[25] = {};
};

// String 1180 + 20c holds the entry count of class c and the entries follow it: for class 3 the
// count is string 1240 and the first entry 1241. A count that does not parse stays 0 and gives an
// empty catalogue, which is kept like any other.
const DiameterCatalogue& CatalogueOf(int c) {
    static std::unordered_map<int, DiameterCatalogue> catalogues;
    const auto found = catalogues.find(c);
    if (found != catalogues.end()) return found->second;
    DiameterCatalogue cat;
    short count = 0;
    std::sscanf(Str(1180 + 20 * c), "%hd", &count);
    cat.count = std::min<int>(count, 25);
    for (int j = 0; j < cat.count; ++j) {
        short d = 0;
        float a = 0.0f;
        // An entry that does not parse keeps its index with read = false instead of being dropped,
        // because FilterDiameters pairs entry j with flag j of the allowed row; closing the gap
        // here would shift the later flags.
        cat.read[j] = std::sscanf(Str(1181 + 20 * c + j), "%hd %f", &d, &a) == 2;
        cat.diam[j] = d;
        cat.area[j] = a;
    }
    // The returned reference stays valid while further classes are added, since unordered_map does
    // not move its elements on a rehash.
    return catalogues.emplace(c, cat).first->second;
}

// The design strength of a steel class (string 644 + class), read once a class.
float SteelStrength(int c) {
    // A string that does not parse gives a strength of 0, and that 0 is kept for the class as
    // well.
    static std::unordered_map<int, float> strengths;
    const auto found = strengths.find(c);
    if (found != strengths.end()) return found->second;
    float value = 0.0f;
    std::sscanf(Str(c + 644), "%f", &value);
    return strengths.emplace(c, value).first->second;
}

// The diameters of class c's catalogue allowed by `row`, with their bar areas.
int FilterDiameters(int c, const std::int16_t (&row)[25], std::int16_t (&diam)[25],
                    float (&area)[25]) {
    // Packs the allowed entries to the front in catalogue order and returns their number. With
    // entries 10, 12, 14, 16 and flags 1, 0, 1, 1 the result is 10, 14, 16 and 3.
    const DiameterCatalogue& cat = CatalogueOf(c);
    int kept = 0;
    for (int j = 0; j < cat.count; ++j) {
        if (!cat.read[j] || row[j] == 0) continue;
        diam[kept] = cat.diam[j];
        area[kept] = cat.area[j];
        ++kept;
    }
    // The tail is cleared so that records with the same choice are also the same byte for byte.
    for (int j = kept; j < 25; ++j) {
        diam[j] = 0;
        area[j] = 0.0f;
    }
    return kept;
}

// One body serves beam and column records, which share these field names. Each field is judged on
// its own: a longClass of 0 becomes 3 and a transClass of 9 becomes 1, while values in range stay.
template <class Record>
bool NormaliseClasses(Record& r) {
    bool changed = false;
    auto fix = [&changed](std::int16_t& v, int lo, int hi, std::int16_t def) {
        if (v < lo || v > hi) {
            v = def;
            changed = true;
        }
    };
    fix(r.longClass, 1, 7, 3);
    fix(r.transClass, 1, 7, 1);
    fix(r.longStandard, 1, 2, 1);
    fix(r.transStandard, 1, 2, 1);
    return changed;
}

// The classes must already be within 1..7, because class - 1 picks the row of `allowed`;
// FetchArmForDesign therefore normalises first. For class 3 with standard 1 the class text is
// string 602, the standard text string 831 and the strength string 647.
template <class Record>
void RefreshData(Record& r, const std::int16_t (&allowed)[8][25]) {
    CopyText(r.longClassText, Str(599 + r.longClass));
    CopyText(r.transClassText, Str(599 + r.transClass));
    CopyText(r.longStandardText, Str(r.longClass * 10 + r.longStandard + 800));
    CopyText(r.transStandardText, Str(r.transClass * 10 + r.transStandard + 800));
    r.rs = SteelStrength(r.longClass);
    r.rsw = SteelStrength(r.transClass);
    std::int16_t diam[25];
    float area[25];
    // The memcpy calls below fill the record's arrays from these locals, so both must have exactly
    // the same size.
    static_assert(sizeof diam == sizeof r.longDiam && sizeof area == sizeof r.longArea);
    r.longDiamCount = static_cast<std::int16_t>(
        FilterDiameters(r.longClass, allowed[r.longClass - 1], diam, area));
    std::memcpy(r.longDiam, diam, sizeof diam);
    std::memcpy(r.longArea, area, sizeof area);
    r.transDiamCount = static_cast<std::int16_t>(
        FilterDiameters(r.transClass, allowed[r.transClass - 1], diam, area));
    std::memcpy(r.transDiam, diam, sizeof diam);
    std::memcpy(r.transArea, area, sizeof area);
}

// Copies `n` bytes of a list when the source has it; a missing source leaves the block zero.
void CopyList(void* dest, const void* src, std::size_t n) {
    if (dest != nullptr && src != nullptr && n > 0) std::memcpy(dest, src, n);
}

// The pointers are nulled so that a second pass over the same record, as FetchGroup makes through
// FetchArm, does not hand a block to Free twice. `mem` must be the MEMORY the lists were taken
// from.
void FreeRecordLists(MEMORY& mem, BALKAARM& r) {
    mem.Free(r.nodeList);
    mem.Free(r.supportList);
    mem.Free(r.spans);
    r.nodeList = nullptr;
    r.supportList = nullptr;
    r.spans = nullptr;
}

// Takes the three lists of a record for its node count n from `mem` (all zero); none when n is 0.
void TakeRecordLists(MEMORY& mem, BALKAARM& r) {
    // The old pointers are overwritten without being freed, so callers run FreeRecordLists first.
    const int n = BeamNodes(r);
    if (n == 0) return;
    r.nodeList = static_cast<std::uint16_t*>(mem.AllocArray(n, 2));
    r.supportList = static_cast<std::uint16_t*>(mem.AllocArray(n, 2));
    r.spans = static_cast<PROLET*>(mem.AllocArray(n, sizeof(PROLET)));
}

// Copies a beam record with its lists from `src` into `dest`, taking the lists from `mem`: the
// node list when the node count is non-zero, the support and span lists when the support count
// is non-zero as well.
void CopyBalkaArm(MEMORY& mem, BALKAARM& dest, const BALKAARM& src) {
    // The lists go while dest still holds its own pointers. The fixed bytes must then arrive
    // before TakeRecordLists, which sizes the new lists from dest's node count.
    FreeRecordLists(mem, dest);
    std::memcpy(&dest, &src, kBalkaArmFileBytes);
    TakeRecordLists(mem, dest);
    const int n = BeamNodes(src);
    if (n == 0) return;
    CopyList(dest.nodeList, src.nodeList, n * 2u);
    // Without supports the support and span lists still exist at full length for the node count,
    // but stay zero.
    if (src.supportCount == 0) return;
    CopyList(dest.supportList, src.supportList, n * 2u);
    CopyList(dest.spans, src.spans, n * sizeof(PROLET));
}

// Limits the segment rows compared and copied to 0..5, whatever count the record holds.
int Segments(const KOLONARM& r) { return Rows(r.segmentCount, 5); }

// Only the rows in use are copied; segment rows of dest beyond the source's count keep their
// earlier contents.
void CopyKolonArm(KOLONARM& dest, const KOLONARM& src) {
    std::memcpy(&dest, &src, kKolonArmFileBytes);
    std::memcpy(dest.segments, src.segments, Segments(src) * sizeof(UCHASTOK));
}

}  // namespace

// --- Texts -------------------------------------------------------------------------------------

void DESIGN::SetText1(const char* t) { SetText(text1, t, 100, modified); }
void DESIGN::SetText2(const char* t) { SetText(text2, t, 100, modified); }
void DESIGN::SetText3(const char* t) { SetText(text3, t, 128, modified); }
void DESIGN::SetText4(const char* t) { SetText(text4, t, 128, modified); }
void DESIGN::SetText5(const char* t) { SetText(text5, t, 14, modified); }

// --- Groups ------------------------------------------------------------------------------------

GROUP* DESIGN::GetGroup(std::uint16_t n) {
    // Groups are numbered from 1, so group 1 is groups[0]. The pointer leads into the array and is
    // no longer valid once GrowGroups has moved it.
    if (n == 0 || n > groupCount || groups == nullptr) return nullptr;
    return &groups[n - 1];
}

std::uint16_t DESIGN::GetBalkaArmCount(std::uint16_t n) {
    GROUP* g = GetGroup(n);
    return g != nullptr ? static_cast<std::uint16_t>(GenBeams(g->input)) : 0;
}

// Once the document is marked there is nothing more to find out, so the comparison is skipped.
void DESIGN::CompareInput(const GROUP& g, const INPUTBLOCK& in) {
    if (modified != 0) return;
    const INPUTBLOCK& old = g.input;
    const auto* a = reinterpret_cast<const std::uint8_t*>(&old.head);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&in.head);
    // The head is compared in two pieces around tailFlag, so a change of that flag alone does not
    // mark the project.
    constexpr std::size_t flagAt = offsetof(INPUTHEAD, tailFlag);
    constexpr std::size_t afterFlag = flagAt + sizeof(std::int16_t);
    // The row counts are part of the head, which is compared first; when the tables are reached
    // both sides have the same counts. Only rows in use are compared, so leftovers beyond them do
    // not mark the project.
    const bool differs =
        Differs(a, b, flagAt) ||
        Differs(a + afterFlag, b + afterFlag, sizeof(INPUTHEAD) - afterFlag) ||
        Differs(old.uzel, in.uzel, Rows(in.head.nodeRows) * kUzelBytes) ||
        Differs(old.kolon, in.kolon, Rows(in.head.columnRows) * kKolonBytes) ||
        Differs(old.balka, in.balka, Rows(in.head.beamRows) * kBalkaBytes) ||
        Differs(old.stena, in.stena, Rows(in.head.wallRows) * kStenaBytes) ||
        Differs(old.plita, in.plita, Rows(in.head.slabRows) * kPlitaRowBytes) ||
        Differs(old.dira, in.dira, Rows(in.head.holeRows) * kDiraBytes) ||
        old.beamGenCount != in.beamGenCount || old.wallGenCount != in.wallGenCount ||
        old.slabGenCount != in.slabGenCount ||
        Differs(old.plitaArm, in.plitaArm, Rows(in.slabGenCount) * sizeof(PLITAARM));
    if (differs) modified = 1;
}

void DESIGN::CopyInput(GROUP& g, const INPUTBLOCK& in) {
    CompareInput(g, in);
    std::memcpy(&g.input, &in, sizeof(INPUTBLOCK));
}

int DESIGN::StoreInput(std::uint16_t n, const INPUTBLOCK& input) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    CopyInput(*g, input);
    return 0;
}

// The new input, number list and text replace the old ones entirely. `list` and `text` must not
// point at the group's own blocks, because those are freed before the new contents are copied.
int DESIGN::StoreGroup(std::uint16_t n, const INPUTBLOCK& input, const char* text,
                       std::uint16_t count, const std::int16_t* list) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    CompareInput(*g, input);
    if (modified == 0) {
        // A null text and an empty one mean the same: going from one to the other is no change,
        // while null against "abc" is.
        const bool haveNew = text != nullptr;
        const bool haveOld = g->text != nullptr;
        if (haveNew && haveOld) {
            if (std::strcmp(text, g->text) != 0) modified = 1;
        } else if (haveNew) {
            if (text[0] != '\0') modified = 1;
        } else if (haveOld) {
            if (g->text[0] != '\0') modified = 1;
        }
    }
    std::memcpy(&g->input, &input, sizeof(INPUTBLOCK));
    g->numberCount = count;
    Free(g->numbers);
    g->numbers = nullptr;
    if (count > 0 && list != nullptr) {
        g->numbers = static_cast<std::int16_t*>(AllocArray(count, 2));
        std::memcpy(g->numbers, list, count * 2u);
    } else {
        // Without a list the count goes back to 0, so a non-zero count always comes with a block
        // here.
        g->numberCount = 0;
    }
    Free(g->text);
    g->text = nullptr;
    if (text != nullptr && text[0] != '\0') {
        // Longer texts are cut to kGroupTextBytes - 1 bytes. Only len bytes are copied into the
        // len + 1 taken, so the terminating zero relies on Alloc returning zeroed memory.
        const std::size_t len = std::min(std::strlen(text), kGroupTextBytes - 1);
        g->text = static_cast<char*>(Alloc(static_cast<std::uint32_t>(len + 1)));
        std::memcpy(g->text, text, len);
    }
    return 0;
}

// `arm` must hold at least as many records as the input's generated beam count. Stored records
// beyond that count are left as they were.
int DESIGN::StoreBalkaArm(std::uint16_t n, const INPUTBLOCK& input, const BALKAARM* arm) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    CopyInput(*g, input);
    for (int i = 0; i < GenBeams(input); ++i) {
        const BALKAARM& src = arm[i];
        BALKAARM& dst = g->balkaArm[i];
        if (modified == 0) {
            // The lists are compared only when the fixed bytes agree; both records then have the
            // same node count, so reading `nodes` entries stays inside either list.
            const int nodes = BeamNodes(src);
            if (Differs(&dst, &src, kBalkaArmFileBytes)) {
                modified = 1;
            } else if (nodes > 0 && dst.nodeList != nullptr && src.nodeList != nullptr) {
                if (Differs(dst.nodeList, src.nodeList, nodes * 2u)) {
                    modified = 1;
                } else if (src.supportCount != 0 && dst.supportList != nullptr &&
                           src.supportList != nullptr && dst.spans != nullptr &&
                           src.spans != nullptr) {
                    if (Differs(dst.supportList, src.supportList, nodes * 2u) ||
                        Differs(dst.spans, src.spans, nodes * sizeof(PROLET))) {
                        modified = 1;
                    }
                }
            }
        }
        // Copied whether or not anything differed, and only after the comparison, since it frees
        // the old lists of dst.
        CopyBalkaArm(*this, dst, src);
    }
    return 0;
}

int DESIGN::StoreKolonArm(std::uint16_t n, const INPUTBLOCK& input, const KOLONARM* arm) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    CopyInput(*g, input);
    for (int i = 0; i < WorkColumns(input); ++i) {
        const KOLONARM& src = arm[i];
        KOLONARM& dst = g->kolonArm[i];
        // The fixed bytes come first, so the segment rows are compared only between records whose
        // heads agree.
        if (modified == 0 &&
            (Differs(&dst, &src, kKolonArmFileBytes) ||
             Differs(dst.segments, src.segments, Segments(src) * sizeof(UCHASTOK)))) {
            modified = 1;
        }
        CopyKolonArm(dst, src);
    }
    return 0;
}

int DESIGN::StoreOsi(std::uint16_t n, const OSI& osi) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    if (modified == 0) {
        const OSI& o = g->osi;
        // The incoming counts, clamped to the array sizes, limit the comparison to entries in use.
        // The copy below still takes the whole OSI, unused entries included.
        const int hg = Rows(osi.hGroupCount, kMaxAxisGroups);
        const int vg = Rows(osi.vGroupCount, kMaxAxisGroups);
        const int h = Rows(osi.hCount, kMaxAxes);
        const int v = Rows(osi.vCount, kMaxAxes);
        if (Differs(&o, &osi, kOsiHeadBytes) || Differs(o.hSteps, osi.hSteps, hg * 4u) ||
            Differs(o.hRepeats, osi.hRepeats, hg * 4u) || Differs(o.vSteps, osi.vSteps, vg * 4u) ||
            Differs(o.vRepeats, osi.vRepeats, vg * 4u) || Differs(o.hCoords, osi.hCoords, h * 4u) ||
            Differs(o.hNames, osi.hNames, h * 16u) || Differs(o.vCoords, osi.vCoords, v * 4u) ||
            Differs(o.vNames, osi.vNames, v * 16u)) {
            modified = 1;
        }
    }
    std::memcpy(&g->osi, &osi, sizeof(OSI));
    return 0;
}

std::uint16_t DESIGN::AddGroup(const INPUTBLOCK& input, int /*unused*/, const char* text,
                               std::uint16_t count, const std::int16_t* list) {
    // Room is made first and the count raised before storing, because GetGroup refuses numbers
    // above groupCount. StoreGroup also frees the slot's old pointers, so a new slot has to be
    // zeroed.
    GrowGroups();
    ++groupCount;
    StoreGroup(groupCount, input, text, count, list);
    return groupCount;
}

// Capacity goes 0, 5, 10 and so on. Records are moved byte for byte, so their lists and texts pass
// to the new array, and only the old array itself is freed, not the blocks its groups own.
void DESIGN::GrowGroups() {
    if (groupCount < groupCapacity) return;
    const std::uint16_t capacity = static_cast<std::uint16_t>(groupCapacity + 5);
    auto* grown = static_cast<GROUP*>(AllocArray(capacity, sizeof(GROUP)));
    if (groups != nullptr) std::memcpy(grown, groups, groupCount * sizeof(GROUP));
    Free(groups);
    groups = grown;
    groupCapacity = capacity;
}

// The remaining groups keep their numbers: groupCount is unchanged and the emptied slot stays in
// the array. Zeroing the record drops the freed pointers, so freeing the same group again finds
// only nulls.
void DESIGN::FreeGroup(std::uint16_t n) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return;
    Free(g->numbers);
    Free(g->text);
    for (BALKAARM& r : g->balkaArm) FreeRecordLists(*this, r);
    DESINPUT& d = g->desInput;
    Free(d.uzel);
    Free(d.kolon);
    Free(d.balka);
    Free(d.stena);
    Free(d.plita);
    Free(d.dira);
    if (g->stenaLines != nullptr) {
        // Each line owns a node block, which must go before the array that holds its pointer.
        for (int i = 0; i < g->stenaLineCount; ++i) Free(g->stenaLines[i].nodes);
        Free(g->stenaLines);
    }
    std::memset(static_cast<void*>(g), 0, sizeof(GROUP));
}

// Forgets the group array without freeing it, so Clear releases the groups and the array
// beforehand.
void DESIGN::ZeroDocument() {
    std::memset(text1, 0, sizeof(text1));
    std::memset(text2, 0, sizeof(text2));
    std::memset(text3, 0, sizeof(text3));
    std::memset(text4, 0, sizeof(text4));
    std::memset(text5, 0, sizeof(text5));
    groupCount = 0;
    groupCapacity = 0;
    groups = nullptr;
    modified = 0;
}

void DESIGN::Clear() {
    // The groups' blocks are reachable only through the array, so they are freed before it.
    for (std::uint16_t n = 1; n <= groupCount; ++n) FreeGroup(n);
    Free(groups);
    ZeroDocument();
}

// --- Fetching ----------------------------------------------------------------------------------

int DESIGN::FetchInput(std::uint16_t n, INPUTBLOCK& input, char* text, std::size_t textRoom) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    std::memcpy(&input, &g->input, sizeof(INPUTBLOCK));
    if (text != nullptr) CopyText(text, textRoom, g->text);
    return 0;
}

// Replaces the caller's working copies; `balkaArm` must be a full table of kMaxElements records
// with lists that are null or come from this document.
int DESIGN::FetchGroup(std::uint16_t n, INPUTBLOCK& input, BALKAARM* balkaArm, KOLONARM* kolonArm,
                       OSI& osi, char* text, std::size_t textRoom) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    FreeBalkaArmLists(*this, &input, balkaArm);
    std::memcpy(&input, &g->input, sizeof(INPUTBLOCK));
    std::memcpy(&osi, &g->osi, sizeof(OSI));
    if (text != nullptr) CopyText(text, textRoom, g->text);
    return FetchArm(n, input, balkaArm, kolonArm);
}

// The number of records comes from the group's stored input, not from the `input` argument, which
// only goes on to FreeBalkaArmLists.
int DESIGN::FetchArm(std::uint16_t n, const INPUTBLOCK& input, BALKAARM* balkaArm,
                     KOLONARM* kolonArm) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    FreeBalkaArmLists(*this, &input, balkaArm);
    for (int i = 0; i < GenBeams(g->input); ++i) CopyBalkaArm(*this, balkaArm[i], g->balkaArm[i]);
    for (int i = 0; i < WorkColumns(g->input); ++i) CopyKolonArm(kolonArm[i], g->kolonArm[i]);
    return 0;
}

// Works on the caller's copies only, so corrected classes and refreshed texts do not reach the
// group or the modified flag. The record counts come from the stored group, but the allowed
// diameters from the `input` passed in.
int DESIGN::FetchArmForDesign(std::uint16_t n, const INPUTBLOCK& input, BALKAARM* balkaArm,
                              KOLONARM* kolonArm) {
    GROUP* g = GetGroup(n);
    if (g == nullptr) return 1;
    FreeBalkaArmLists(*this, &input, balkaArm);
    for (int i = 0; i < GenBeams(g->input); ++i) {
        CopyBalkaArm(*this, balkaArm[i], g->balkaArm[i]);
        // Must precede the refresh, which uses the classes as table indices.
        NormaliseArmClasses(balkaArm[i]);
        RefreshArmData(balkaArm[i], input.head.beamDiameters);
    }
    for (int i = 0; i < WorkColumns(g->input); ++i) {
        CopyKolonArm(kolonArm[i], g->kolonArm[i]);
        NormaliseArmClasses(kolonArm[i]);
        RefreshArmData(kolonArm[i], input.head.columnDiameters);
    }
    return 0;
}

// --- Beam lists and record normalisation -------------------------------------------------------

void FreeBalkaArmLists(MEMORY& mem, const INPUTBLOCK* /*input*/, BALKAARM* balkaArm) {
    // Walks the whole table rather than a count, so lists left from an earlier, larger group are
    // released too.
    for (int i = 0; i < kMaxElements; ++i) {
        FreeRecordLists(mem, balkaArm[i]);
        // Clearing the stored bytes sets the node count to 0 as well, matching the null lists.
        std::memset(&balkaArm[i], 0, kBalkaArmStoredBytes);
    }
}

// The node count must be set before the call. Earlier list contents are lost, and a count of 0
// leaves all three pointers null.
void AllocBalkaArmLists(MEMORY& mem, BALKAARM& r) {
    FreeRecordLists(mem, r);
    TakeRecordLists(mem, r);
}

bool NormaliseArmClasses(BALKAARM& r) { return NormaliseClasses(r); }
bool NormaliseArmClasses(KOLONARM& r) { return NormaliseClasses(r); }
void RefreshArmData(BALKAARM& r, const std::int16_t (&allowed)[8][25]) { RefreshData(r, allowed); }
void RefreshArmData(KOLONARM& r, const std::int16_t (&allowed)[8][25]) { RefreshData(r, allowed); }
