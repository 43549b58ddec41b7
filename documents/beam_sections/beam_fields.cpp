// The fields of the stored span and support records by their byte offsets.
#include "documents/beam_sections/beam_fields.h"

#include <cstring>

// Copies chosen values out of the raw span and support records into named structs, then answers
// small questions about a decoded support. Each read pairs a type with a byte offset from the
// record's start, so both must match the stored layout; bytes between the listed offsets are
// simply not read. The support helpers work only on SupportFields and never touch the raw record,
// while TopBarDepth works on plain numbers alone.
SpanFields ReadSpanFields(const BEAMSPAN& r) {
    SpanFields s;
    s.number = RecordField<int16_t>(r, 2);
    s.kind = RecordField<int16_t>(r, 6);
    s.alongY = RecordField<int16_t>(r, 8);
    // This float starts right after the 16-bit value at 8, so fields are not aligned to their size
    // and offsets cannot be worked out from usual struct padding.
    s.h = RecordField<float>(r, 10);
    s.b = RecordField<float>(r, 14);
    s.L = RecordField<float>(r, 18);
    s.slab1 = RecordField<float>(r, 50);
    s.slab2 = RecordField<float>(r, 54);
    s.aBottom = RecordField<float>(r, 58);
    s.aTop = RecordField<float>(r, 62);
    s.flatCages = RecordField<int16_t>(r, 66);
    s.dBottom = RecordField<float>(r, 70);
    // The class text is at most 9 bytes and ends early at its terminator.
    std::memcpy(s.classText, reinterpret_cast<const char*>(&r) + 74, 9);
    // The nine bytes at 74..82 may all be text with no terminator among them, so the tenth element
    // closes the string. The next field starts at 83.
    s.classText[9] = '\0';
    s.dTop = RecordField<float>(r, 83);
    s.sidePairs = RecordField<int16_t>(r, 87);
    s.dSide = RecordField<float>(r, 89);
    s.bottom2 = RecordField<float>(r, 105);
    s.dStirrup = RecordField<float>(r, 113);
    s.meshCount = RecordField<int16_t>(r, 164);
    s.meshHeight = RecordField<float>(r, 166);
    s.meshPitch = RecordField<float>(r, 178);
    s.crossMark = RecordField<int32_t>(r, 252);
    s.sideMark = RecordField<int32_t>(r, 270);
    s.concrete = RecordField<float>(r, 334);
    return s;
}

// Offsets here are independent of the span record's: 50 holds slab1 there but barLeft here.
SupportFields ReadSupportFields(const BEAMSUPPORT& r) {
    SupportFields s;
    s.node = RecordField<int32_t>(r, 0);
    s.position = RecordField<int16_t>(r, 4);
    s.supportKind = RecordField<int16_t>(r, 6);
    s.kindFlag = RecordField<int16_t>(r, 8);
    s.coord = RecordField<float>(r, 10);
    s.crossDepth = RecordField<float>(r, 22);
    s.width = RecordField<float>(r, 26);
    s.offset = RecordField<float>(r, 30);
    s.colSize = RecordField<float>(r, 34);
    s.colOffset = RecordField<float>(r, 38);
    s.detailLen1 = RecordField<float>(r, 42);
    s.detailLen2 = RecordField<float>(r, 46);
    s.barLeft = RecordField<float>(r, 50);
    s.barRight = RecordField<float>(r, 54);
    s.dDetail = RecordField<float>(r, 58);
    // Four adjacent floats fill bytes 76..91, the left pair before the right pair.
    s.topLeft = RecordField<float>(r, 76);
    s.topLeft2 = RecordField<float>(r, 80);
    s.topRight = RecordField<float>(r, 84);
    s.topRight2 = RecordField<float>(r, 88);
    s.cageBars = RecordField<int16_t>(r, 92);
    s.cageLength = RecordField<float>(r, 100);
    s.dCageBar = RecordField<float>(r, 104);
    s.cageLeg = RecordField<float>(r, 124);
    s.cage1Left = RecordField<float>(r, 128);
    s.cage1Right = RecordField<float>(r, 132);
    s.cage2Left = RecordField<float>(r, 136);
    s.cage2Right = RecordField<float>(r, 140);
    s.cageInset = RecordField<float>(r, 158);
    s.spanCageLeft = RecordField<float>(r, 162);
    s.spanCageRight = RecordField<float>(r, 166);
    s.cageExtra = RecordField<float>(r, 186);
    s.cageCount = RecordField<int16_t>(r, 190);
    s.cageMark = RecordField<int32_t>(r, 192);
    s.cage2Mark = RecordField<int32_t>(r, 196);
    s.detailMark = RecordField<int32_t>(r, 212);
    return s;
}

// A positive colSize takes precedence; zero or less falls back to width, so colSize 0 with width
// 300 gives 300.
float SupportSize(const SupportFields& s) { return s.colSize > 0 ? s.colSize : s.width; }

// Uses the same test as SupportSize so that size and offset come from the same pair; change the
// two together.
float SupportCentreOffset(const SupportFields& s) { return s.colSize > 0 ? s.colOffset : s.offset; }

bool IsFreeEnd(const SupportFields& s) { return s.supportKind == 4; }

// Both values must match: kind 2 with another flag is not a bearing wall.
bool IsBearingWall(const SupportFields& s) { return s.supportKind == 2 && s.kindFlag == 2; }

// Returns a2 when it already reaches 3a; otherwise tries 3a, then 2a, accepting a depth only if it
// plus one more a stays within half of h, equality included. With a = 40 and a2 = 70, h = 400
// gives 120 (160 <= 200), h = 300 gives 80 (160 > 150, 120 <= 150), and h = 200 falls back to 70.
float TopBarDepth(float h, float a, float a2) {
    if (3 * a <= a2) return a2;
    if (a + 3 * a <= h / 2) return 3 * a;
    if (a + 2 * a <= h / 2) return 2 * a;
    return a2;
}
