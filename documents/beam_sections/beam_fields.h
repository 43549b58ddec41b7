// The fields of a span and of a support of a designed beam as the beam drawings read them, taken
// from the stored results records by their byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "records/beam_records.h"

// The field of type T at a byte offset of a stored record.
template <class T, class Record>
T RecordField(const Record& record, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

// One span of the beam, lengths in mm.
struct SpanFields {
    int16_t number = 0;       // beam number
    int16_t kind = 0;         // beam kind, 0 or 1
    int16_t alongY = 0;       // 0: the beam runs along X
    float h = 0, b = 0;       // depth and width
    float L = 0;              // span between the support axes
    float slab1 = 0;          // slab thickness on the left side of the rib (0: none)
    float slab2 = 0;          // and on the right side
    float aBottom = 0;        // bottom face to the bottom bar axis
    float aTop = 0;           // top face to the top bar axis
    int16_t flatCages = 0;    // flat cages in the section
    float dBottom = 0;        // bottom bar diameter
    char classText[10] = {};  // class of the longitudinal bars ("A-I" bars get hooks)
    float dTop = 0;           // top bar diameter of the span cage
    int16_t sidePairs = 0;    // pairs of side bars
    float dSide = 0;          // side bar diameter
    float bottom2 = 0;        // a second bottom bar when above 0.0001
    float dStirrup = 0;       // transverse bar diameter of the span cage
    int16_t meshCount = 0;    // meshes at crossing beams (hanger sets)
    float meshHeight = 0;
    float meshPitch = 0;
    int32_t crossMark = 0;  // position of the cross detail
    int32_t sideMark = 0;   // position of the side detail
    float concrete = 0;     // m3, first span
};

// One support of the beam, lengths in mm along the beam from the support axis.
struct SupportFields {
    int32_t node = 0;
    int16_t position = 0;     // 1 first, 2 intermediate, 3 last
    int16_t supportKind = 0;  // 1 crossing beam, 2 wall, 3 column, 4 free end
    int16_t kindFlag = 0;     // crossing beam: 1 at least as deep; wall: 2 with the bearing flag
    float coord = 0;          // m, floor coordinates along the beam
    float crossDepth = 0;
    float width = 0, offset = 0;           // support width and offset of its centre
    float colSize = 0, colOffset = 0;      // column size along the beam and its offset
    float detailLen1 = 0, detailLen2 = 0;  // bottom support bar at a last / first support
    float barLeft = 0, barRight = 0;       // its reach into the left and right span
    float dDetail = 0;
    float topLeft = 0, topLeft2 = 0, topRight = 0, topRight2 = 0;
    int16_t cageBars = 0;
    float cageLength = 0;
    float dCageBar = 0;
    float cageLeg = 0;
    float cage1Left = 0, cage1Right = 0, cage2Left = 0, cage2Right = 0;
    float cageInset = 0;
    float spanCageLeft = 0, spanCageRight = 0;
    float cageExtra = 0;
    int16_t cageCount = 0;
    int32_t cageMark = 0, cage2Mark = 0, detailMark = 0;
};

// The depth of the top bar row of a span cage below the beam's top face, from the depth h and
// the bottom and top bar axis distances a and a2 (any one unit).
float TopBarDepth(float h, float a, float a2);

SpanFields ReadSpanFields(const BEAMSPAN& span);
SupportFields ReadSupportFields(const BEAMSUPPORT& support);

// The support's size along the beam and the offset of its centre: the column's when it has one.
float SupportSize(const SupportFields& s);
float SupportCentreOffset(const SupportFields& s);
bool IsFreeEnd(const SupportFields& s);
bool IsBearingWall(const SupportFields& s);  // a wall of variant 2
