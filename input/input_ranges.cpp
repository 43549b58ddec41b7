// The range check of a floor's numbers, element by element.
#include "input/input_ranges.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/string_table.h"
#include "design/messages.h"
#include "input/scheme_check.h"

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
    float max;
    int unit;
};
constexpr Limit kCoordinate{kMaxCoordinate, kUnitM};
constexpr Limit kSection{kMaxSectionSize, kUnitMm};
constexpr Limit kLength{kMaxMemberLength, kUnitM};
constexpr Limit kHole{kMaxHoleSize, kUnitMm};
constexpr Limit kCover{kMaxCover, kUnitMm};
constexpr Limit kArea{kMaxArea, kUnitArea};
constexpr Limit kAreaPerM{kMaxArea, kUnitAreaPerM};
constexpr Limit kTieDiameter{kMaxTieDiameter, kUnitMm};
constexpr Limit kTiePitch{kMaxTiePitch, kUnitCm};

const char* Text(int id) {
    const char* s = FindString(id);
    return s != nullptr ? s : "";
}

// Checks the values of one element, naming it by `name` and its number.
class Element {
public:
    Element(const RangeReport& report, int& reported, int name, int number)
        : report_(report), reported_(reported), name_(name), number_(number) {}

    // `value` of field `field` (its name's string id) within `limit`; `suffix` follows the name.
    void Check(int field, float value, const Limit& limit, const char* suffix = "") {
        if (std::isfinite(value) && std::fabs(value) <= limit.max) return;
        const std::string name = std::string(Text(field)) + suffix;
        char text[kMsgTextSize];
        FormatMessage(text, kMsgOutOfRange, Text(name_), number_, name.c_str(), value, limit.max,
                      Text(limit.unit));
        report_(text);
        ++reported_;
    }

private:
    const RangeReport& report_;
    int& reported_;
    int name_;
    int number_;
};

template <class T>
int Count(int n, const T* array) {
    return array != nullptr ? std::clamp(n, 0, kMaxElements) : 0;
}

void CheckBeamRecord(Element& e, const BALKAARM& r) {
    e.Check(kFieldCover1, r.cover1, kCover);
    e.Check(kFieldCover2, r.cover2, kCover);
    e.Check(kFieldCover3, r.cover3, kCover);
    if (r.spans == nullptr) return;
    // The span rows the engines read: one per pair of supports, each at its segment points.
    const int nodes = std::clamp<int>(r.nodeCount, 0, kMaxElements - 1);
    const int spans = std::clamp<int>(r.supportCount, 1, std::max(nodes, 1)) - 1;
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

void CheckSlabAreas(Element& e, const PLITAAREAS& a) {
    // The edges A-B, B-C, C-D, D-A, then the field.
    const char* edges[4] = {" AB", " BC", " CD", " DA"};
    for (int k = 0; k < 4; ++k) {
        e.Check(kFieldAsxTop, a.asxTop[k], kAreaPerM, edges[k]);
        e.Check(kFieldAsyTop, a.asyTop[k], kAreaPerM, edges[k]);
        e.Check(kFieldAsxBottom, a.asxBottom[k], kAreaPerM, edges[k]);
        e.Check(kFieldAsyBottom, a.asyBottom[k], kAreaPerM, edges[k]);
    }
    e.Check(kFieldAsxTop, a.asxTopField, kAreaPerM);
    e.Check(kFieldAsyTop, a.asyTopField, kAreaPerM);
    e.Check(kFieldAsxBottom, a.asxBottomField, kAreaPerM);
    e.Check(kFieldAsyBottom, a.asyBottomField, kAreaPerM);
}

}  // namespace

int CheckElementRanges(const SchemeInput& in, const INPUTBLOCK& input, int group,
                       const RangeReport& report) {
    int reported = 0;
    {
        Element e(report, reported, kNameGroup, group);
        e.Check(kFieldLmax, in.head.slabLengthLimit, kLength);
        e.Check(kFieldCover1, in.head.slabCover1, kCover);
        e.Check(kFieldCover2, in.head.slabCover2, kCover);
    }
    for (int i = 0; i < Count(in.head.nodeCount, in.uzel); ++i) {
        const UZEL& u = in.uzel[i];
        Element e(report, reported, kNameNode, u.number);
        e.Check(kFieldX, u.x, kCoordinate);
        e.Check(kFieldY, u.y, kCoordinate);
    }
    for (int i = 0; i < Count(in.head.columnCount, in.kolon); ++i) {
        const KOLON& k = in.kolon[i];
        Element e(report, reported, kNameColumn, k.number);
        e.Check(kFieldHx, k.hx, kSection);
        e.Check(kFieldHy, k.hy, kSection);
        e.Check(kFieldEx, k.ex, kSection);
        e.Check(kFieldEy, k.ey, kSection);
        e.Check(kFieldL, k.length, kLength);
    }
    for (int i = 0; i < Count(in.head.beamCount, in.balka); ++i) {
        const BALKA& b = in.balka[i];
        Element e(report, reported, kNameBeam, b.number);
        e.Check(kFieldH, b.h, kSection);
        e.Check(kFieldB, b.b, kSection);
        e.Check(kFieldE, b.e, kSection);
        e.Check(kFieldAStart, b.aStart, kSection);
        e.Check(kFieldAEnd, b.aEnd, kSection);
    }
    for (int i = 0; i < Count(in.head.wallCount, in.stena); ++i) {
        const STENA& w = in.stena[i];
        Element e(report, reported, kNameWall, w.number);
        e.Check(kFieldH, w.h, kSection);
        e.Check(kFieldE, w.e, kSection);
    }
    for (int i = 0; i < Count(in.head.slabCount, in.plita); ++i) {
        const PLITA& p = in.plita[i];
        Element e(report, reported, kNameSlab, p.number);
        e.Check(kFieldH, p.h, kSection);
        e.Check(kFieldAAB, p.aAB, kSection);
        e.Check(kFieldABC, p.aBC, kSection);
        e.Check(kFieldACD, p.aCD, kSection);
        e.Check(kFieldADA, p.aDA, kSection);
        CheckSlabAreas(e, p.areas);
    }
    for (int i = 0; i < Count(in.head.holeCount, in.dira); ++i) {
        const DIRA& d = in.dira[i];
        Element e(report, reported, kNameHole, d.slab);
        e.Check(kFieldCx, d.cx, kHole);
        e.Check(kFieldCy, d.cy, kHole);
        e.Check(kFieldD, d.d, kHole);
        e.Check(kFieldDx, d.dx, kHole);
        e.Check(kFieldDy, d.dy, kHole);
    }
    for (int i = 0; i < Count(in.genBeamCount, in.balkaArm); ++i) {
        Element e(report, reported, kNameBeamArm, in.balkaArm[i].beamNumber);
        CheckBeamRecord(e, in.balkaArm[i]);
    }
    for (int i = 0; i < std::min<int>(input.slabGenCount, kMaxElements); ++i) {
        Element e(report, reported, kNameSlabArm, input.plitaArm[i].number);
        CheckSlabAreas(e, input.plitaArm[i].areas);
    }
    return reported;
}

int CheckColumnArmRanges(const KOLONARM* records, int count, const RangeReport& report) {
    int reported = 0;
    for (int i = 0; i < Count(count, records); ++i) {
        const KOLONARM& r = records[i];
        Element e(report, reported, kNameColumnArm, r.columnNumber);
        e.Check(kFieldCover1, r.cover1, kCover);
        e.Check(kFieldCover2, r.cover2, kCover);
        for (int s = 0; s < std::clamp<int>(r.segmentCount, 0, 5); ++s) {
            const UCHASTOK& u = r.segments[s];
            e.Check(kFieldAs1, u.as1, kArea);
            e.Check(kFieldAs3, u.as3, kArea);
            e.Check(kFieldAsw1, u.asw1, kAreaPerM);
            e.Check(kFieldAsw2, u.asw2, kAreaPerM);
            e.Check(kFieldL, u.length, kLength);
            e.Check(kFieldDw, u.dw, kTieDiameter);
            e.Check(kFieldSw, u.sw, kTiePitch);
        }
    }
    return reported;
}
