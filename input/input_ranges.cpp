// The range check of a floor's numbers, element by element.
#include "input/input_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/messages.h"
#include "input/scheme_check.h"
#include "platform/string_table.h"

namespace {

// String ids: the message, the element names and the value names with their units.
enum : int {
    kNameNode = 10301,
    kNameColumn = 10302,
    kNameBeam = 10303,
    kNameWall = 10304,
    kNameSlab = 10305,
    kNameHole = 10306,
    kNameBeamArm = 10307,
    kNameColumnArm = 10308,
    kNameSlabArm = 10309,
    kNameGroup = 10310,
    kUnitM = 10311,
    kUnitMm = 10312,
    kUnitArea = 10313,
    kUnitAreaPerM = 10314,
    kUnitCm = 10315,
    // The values' names as the input pages show them.
    kFieldX = 10330,
    kFieldY = 10331,
    kFieldHx = 10332,
    kFieldHy = 10333,
    kFieldEx = 10334,
    kFieldEy = 10335,
    kFieldL = 10336,
    kFieldH = 10337,
    kFieldB = 10338,
    kFieldE = 10339,
    kFieldAStart = 10340,
    kFieldAEnd = 10341,
    kFieldAAB = 10342,
    kFieldABC = 10343,
    kFieldACD = 10344,
    kFieldADA = 10345,
    kFieldCx = 10346,
    kFieldCy = 10347,
    kFieldD = 10348,
    kFieldDx = 10349,
    kFieldDy = 10350,
    // The cover names serve several tables: the header's slab values, the beam records and the
    // column records. The element name in the message tells them apart.
    kFieldCover1 = 10351,
    kFieldCover2 = 10352,
    kFieldCover3 = 10353,
    kFieldAs1 = 10354,
    kFieldAs2 = 10355,
    kFieldAsw1 = 10356,
    kFieldAsw2 = 10357,
    kFieldAs3 = 10358,
    kFieldDw = 10359,
    kFieldSw = 10360,
    kFieldLmax = 10361,
    kFieldAsxTop = 10362,
    kFieldAsyTop = 10363,
    kFieldAsxBottom = 10364,
    kFieldAsyBottom = 10365,
};

// One kind of value: its limit and unit.
struct Limit {
    // Largest magnitude accepted, itself included; negative values are held to the same bound.
    float max;
    int unit;
};
constexpr Limit kCoordinate{kMaxCoordinate, kUnitM};
constexpr Limit kSection{kMaxSectionSize, kUnitMm};
constexpr Limit kLength{kMaxMemberLength, kUnitM};
constexpr Limit kHole{kMaxHoleSize, kUnitMm};
constexpr Limit kCover{kMaxCover, kUnitMm};
constexpr Limit kArea{kMaxArea, kUnitArea};
// Same bound as kArea; only the unit printed in the message differs.
constexpr Limit kAreaPerM{kMaxArea, kUnitAreaPerM};
constexpr Limit kTieDiameter{kMaxTieDiameter, kUnitMm};
constexpr Limit kTiePitch{kMaxTiePitch, kUnitCm};

// A string missing from the table becomes an empty text, because Check builds a std::string from
// the result and that must not be given a null pointer.
const char* Text(int id) {
    const char* s = FindString(id);
    return s != nullptr ? s : "";
}

// Checks the values of one element, naming it by `name` and its number.
class Element {
public:
    // Keeps references to the callback and to the caller's counter, so an Element must not outlive
    // either. Several Elements made in turn add to the same counter.
    Element(const RangeReport& report, int& reported, int name, int number)
        : report_(report), reported_(reported), name_(name), number_(number) {}

    // `value` of field `field` (its name's string id) within `limit`; `suffix` follows the name.
    void Check(int field, float value, const Limit& limit, const char* suffix = "") {
        // Limits are inclusive: a coordinate of -10000 passes, while 10001, an infinity or a NaN
        // goes on to the report.
        if (std::isfinite(value) && std::fabs(value) <= limit.max) return;
        const std::string name = std::string(Text(field)) + suffix;
        char text[kMsgTextSize];
        FormatMessage(text, kMsgOutOfRange, Text(name_), number_, name.c_str(), value, limit.max,
                      Text(limit.unit));
        // The text lies in a local buffer that is gone when Check returns, so a callback that
        // keeps messages has to copy it.
        report_(text);
        // Counted even if the callback drops the text. CheckInputData's callback ignores texts
        // past its message limit, yet the result still tells it that values were out of range.
        ++reported_;
    }

private:
    const RangeReport& report_;
    int& reported_;
    int name_;
    int number_;
};

// Bounds a stored count before it drives a loop: a null array or a negative count gives 0, and a
// count above kMaxElements is cut to it.
template <class T>
int Count(int n, const T* array) {
    return array != nullptr ? std::clamp(n, 0, kMaxElements) : 0;
}

// A value of a stored record: its name, where it lies in the record and its limit.
struct Field {
    // The member at the offset must be a float. ValueAt copies sizeof(float) bytes whatever the
    // member's type, so an entry for an integer or double member would compile and yield a
    // meaningless number.
    int name;
    std::size_t offset;
    Limit limit;
};

// The value at `offset` of a record, read by bytes: the records are packed.
float ValueAt(const void* record, std::size_t offset) {
    float value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(record) + offset, sizeof value);
    return value;
}

// The record comes as a bare pointer, so the compiler cannot tell whether the table belongs to its
// type; each caller has to pair them correctly. Values are reported in table order.
void CheckFields(Element& e, const void* record, std::span<const Field> fields) {
    for (const Field& f : fields) e.Check(f.name, ValueAt(record, f.offset), f.limit);
}

// Every record of a kind: its fields, each record named by its kind and number.
template <class T, class NumberOf>
void CheckRecords(const RangeReport& report, int& reported, int name, const T* records, int count,
                  NumberOf numberOf, std::span<const Field> fields) {
    for (int i = 0; i < count; ++i) {
        Element e(report, reported, name, numberOf(records[i]));
        CheckFields(e, &records[i], fields);
    }
}

// Offsets are measured in INPUTHEAD and applied to the header inside SchemeInput, so the two must
// agree in layout up to these members.
constexpr Field kHeadFields[] = {
    {kFieldLmax, offsetof(INPUTHEAD, slabLengthLimit), kLength},
    {kFieldCover1, offsetof(INPUTHEAD, slabCover1), kCover},
    {kFieldCover2, offsetof(INPUTHEAD, slabCover2), kCover},
};
constexpr Field kNodeFields[] = {
    {kFieldX, offsetof(UZEL, x), kCoordinate},
    {kFieldY, offsetof(UZEL, y), kCoordinate},
};
constexpr Field kColumnFields[] = {
    {kFieldHx, offsetof(KOLON, hx), kSection},   {kFieldHy, offsetof(KOLON, hy), kSection},
    {kFieldEx, offsetof(KOLON, ex), kSection},   {kFieldEy, offsetof(KOLON, ey), kSection},
    {kFieldL, offsetof(KOLON, length), kLength},
};
// The e of a beam may be negative, and the splitting of members can reverse its sign; a bound on
// magnitude gives the same verdict either way.
constexpr Field kBeamFields[] = {
    {kFieldH, offsetof(BALKA, h), kSection},
    {kFieldB, offsetof(BALKA, b), kSection},
    {kFieldE, offsetof(BALKA, e), kSection},
    {kFieldAStart, offsetof(BALKA, aStart), kSection},
    {kFieldAEnd, offsetof(BALKA, aEnd), kSection},
};
constexpr Field kWallFields[] = {
    {kFieldH, offsetof(STENA, h), kSection},
    {kFieldE, offsetof(STENA, e), kSection},
};
constexpr Field kSlabFields[] = {
    {kFieldH, offsetof(PLITA, h), kSection},     {kFieldAAB, offsetof(PLITA, aAB), kSection},
    {kFieldABC, offsetof(PLITA, aBC), kSection}, {kFieldACD, offsetof(PLITA, aCD), kSection},
    {kFieldADA, offsetof(PLITA, aDA), kSection},
};
constexpr Field kHoleFields[] = {
    {kFieldCx, offsetof(DIRA, cx), kHole}, {kFieldCy, offsetof(DIRA, cy), kHole},
    {kFieldD, offsetof(DIRA, d), kHole},   {kFieldDx, offsetof(DIRA, dx), kHole},
    {kFieldDy, offsetof(DIRA, dy), kHole},
};
constexpr Field kBeamArmFields[] = {
    {kFieldCover1, offsetof(BALKAARM, cover1), kCover},
    {kFieldCover2, offsetof(BALKAARM, cover2), kCover},
    {kFieldCover3, offsetof(BALKAARM, cover3), kCover},
};
constexpr Field kColumnArmFields[] = {
    {kFieldCover1, offsetof(KOLONARM, cover1), kCover},
    {kFieldCover2, offsetof(KOLONARM, cover2), kCover},
};
constexpr Field kSegmentFields[] = {
    {kFieldAs1, offsetof(UCHASTOK, as1), kArea},
    {kFieldAs3, offsetof(UCHASTOK, as3), kArea},
    {kFieldAsw1, offsetof(UCHASTOK, asw1), kAreaPerM},
    {kFieldAsw2, offsetof(UCHASTOK, asw2), kAreaPerM},
    {kFieldL, offsetof(UCHASTOK, length), kLength},
    {kFieldDw, offsetof(UCHASTOK, dw), kTieDiameter},
    {kFieldSw, offsetof(UCHASTOK, sw), kTiePitch},
};

// Checks the covers first, then the areas of each span. A record without a span array has only its
// covers checked. Otherwise the array must hold as many spans as are computed below.
void CheckBeamRecord(Element& e, const BALKAARM& r) {
    CheckFields(e, &r, kBeamArmFields);
    if (r.spans == nullptr) return;
    // The span rows the engines read: one per pair of supports, each at its segment points.
    const int nodes = std::clamp<int>(r.nodeCount, 0, kMaxElements - 1);
    // Supports are limited to the node count and number one more than the spans: 4 nodes and 3
    // supports give 2 spans, 3 nodes and 9 supports also give 2, and 0 supports give none. The
    // inner max keeps the upper bound of the clamp from falling below its lower bound of 1, which
    // std::clamp does not allow.
    const int spans = std::clamp<int>(r.supportCount, 1, std::max(nodes, 1)) - 1;
    // Caps the index into the per-point arrays at 9, whatever segment count the record holds.
    const int points = std::clamp<int>(r.segments, 0, 10);
    for (int s = 0; s < spans; ++s) {
        const PROLET& p = r.spans[s];
        for (int k = 0; k < points; ++k) {
            e.Check(kFieldAs1, p.as1[k], kArea);
            e.Check(kFieldAs2, p.as2[k], kArea);
            e.Check(kFieldAsw1, p.asw1[k], kAreaPerM);
            e.Check(kFieldAsw2, p.asw2[k], kAreaPerM);
        }
    }
}

// Shared by the slabs and by the slab records of the input block, which hold the same area
// structure.
void CheckSlabAreas(Element& e, const PLITAAREAS& a) {
    // The edges A-B, B-C, C-D, D-A, then the field.
    const char* edges[4] = {" AB", " BC", " CD", " DA"};
    // The suffix carries its own leading space and follows the value's name, so a bad asxTop[1] is
    // reported under that name with BC after it.
    for (int k = 0; k < 4; ++k) {
        e.Check(kFieldAsxTop, a.asxTop[k], kAreaPerM, edges[k]);
        e.Check(kFieldAsyTop, a.asyTop[k], kAreaPerM, edges[k]);
        e.Check(kFieldAsxBottom, a.asxBottom[k], kAreaPerM, edges[k]);
        e.Check(kFieldAsyBottom, a.asyBottom[k], kAreaPerM, edges[k]);
    }
    // Without a suffix, which is how a message about the field differs from one about an edge.
    e.Check(kFieldAsxTop, a.asxTopField, kAreaPerM);
    e.Check(kFieldAsyTop, a.asyTopField, kAreaPerM);
    e.Check(kFieldAsxBottom, a.asxBottomField, kAreaPerM);
    e.Check(kFieldAsyBottom, a.asyBottomField, kAreaPerM);
}

}  // namespace

// Reports in a fixed order: header, nodes, columns, beams, walls, slabs, holes, beam records, slab
// records. A callback that stops storing at some limit therefore keeps the earliest kinds and
// loses the later ones.
int CheckElementRanges(const SchemeInput& in, const INPUTBLOCK& input, int group,
                       const RangeReport& report) {
    int reported = 0;
    {
        Element e(report, reported, kNameGroup, group);
        CheckFields(e, &in.head, kHeadFields);
    }
    // Generic, so one lambda serves the five kinds that have a number member; holes need their
    // own.
    const auto number = [](const auto& r) { return static_cast<int>(r.number); };
    CheckRecords(report, reported, kNameNode, in.uzel, Count(in.head.nodeCount, in.uzel), number,
                 kNodeFields);
    CheckRecords(report, reported, kNameColumn, in.kolon, Count(in.head.columnCount, in.kolon),
                 number, kColumnFields);
    CheckRecords(report, reported, kNameBeam, in.balka, Count(in.head.beamCount, in.balka), number,
                 kBeamFields);
    CheckRecords(report, reported, kNameWall, in.stena, Count(in.head.wallCount, in.stena), number,
                 kWallFields);
    CheckRecords(report, reported, kNameSlab, in.plita, Count(in.head.slabCount, in.plita), number,
                 kSlabFields);
    // A second pass over the slabs, so the size messages of all slabs come before the first area
    // message.
    for (int i = 0; i < Count(in.head.slabCount, in.plita); ++i) {
        Element e(report, reported, kNameSlab, in.plita[i].number);
        CheckSlabAreas(e, in.plita[i].areas);
    }
    // A hole is named by the number of its slab, so two holes of one slab carry the same number in
    // their messages.
    CheckRecords(
        report, reported, kNameHole, in.dira, Count(in.head.holeCount, in.dira),
        [](const DIRA& d) { return static_cast<int>(d.slab); }, kHoleFields);
    // Bounded by the generated count, not by the header's beam count: there is one record per
    // generated beam, and the header's count can be larger once beams are split.
    for (int i = 0; i < Count(in.genBeamCount, in.balkaArm); ++i) {
        Element e(report, reported, kNameBeamArm, in.balkaArm[i].beamNumber);
        CheckBeamRecord(e, in.balkaArm[i]);
    }
    // Only the upper bound is needed here, as a negative count never enters the loop.
    for (int i = 0; i < std::min<int>(input.slabGenCount, kMaxElements); ++i) {
        Element e(report, reported, kNameSlabArm, input.plitaArm[i].number);
        CheckSlabAreas(e, input.plitaArm[i].areas);
    }
    return reported;
}

// Column records are not covered by CheckElementRanges; a caller that has them must run this check
// as well. A null array reports nothing and returns 0.
int CheckColumnArmRanges(const KOLONARM* records, int count, const RangeReport& report) {
    int reported = 0;
    for (int i = 0; i < Count(count, records); ++i) {
        const KOLONARM& r = records[i];
        Element e(report, reported, kNameColumnArm, r.columnNumber);
        CheckFields(e, &r, kColumnArmFields);
        // At most five segments are read. They share the Element of their column, so a message
        // gives the column's number and not which segment it was.
        for (int s = 0; s < std::clamp<int>(r.segmentCount, 0, 5); ++s) {
            CheckFields(e, &r.segments[s], kSegmentFields);
        }
    }
    return reported;
}
