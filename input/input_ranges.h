// The numbers a floor may hold: every value entered or read from a project file must be a finite
// number no larger in magnitude than the limit of its kind, so that the program can design and
// draw the floor. The check names each element whose value is outside.
#pragma once

#include <functional>

#include "input/records.h"

struct SchemeInput;

// The limits, by kind of value (the help pages of the input give them to the engineer).
inline constexpr float kMaxCoordinate = 1000.0f;   // m: node coordinates
inline constexpr float kMaxSectionSize = 5000.0f;  // mm: section sizes, thicknesses, offsets and
                                                   // bearing depths of columns, beams, walls, slabs
inline constexpr float kMaxMemberLength =
    100.0f;  // m: column and segment lengths, slab length limit
inline constexpr float kMaxHoleSize = 2000000.0f;  // mm: hole position and sizes in its slab
inline constexpr float kMaxCover = 500.0f;         // mm: concrete covers
inline constexpr float kMaxArea = 10000.0f;        // cm² and cm²/m: required reinforcement areas
inline constexpr float kMaxTieDiameter = 100.0f;   // mm: the tie diameter a column record gives
inline constexpr float kMaxTiePitch = 1000.0f;     // cm: the tie pitch a column record gives

// The message of a value outside its range.
inline constexpr int kMsgOutOfRange = 10300;

// The text of one value outside its range ("ОШИБКА. Узел 5: X = nan м, ..."), CP1251.
using RangeReport = std::function<void(const char* text)>;

// Reports every value outside its range in the working elements of `in` (its counts and arrays as
// the scheme check takes them: nodes, columns, beams, walls, slabs, holes, the beam records and
// their spans), the header's slab values and the slab records of `input`; `group` names the data
// group of the header. Returns the number of values reported.
int CheckElementRanges(const SchemeInput& in, const INPUTBLOCK& input, int group,
                       const RangeReport& report);

// Reports every value outside its range in the first `count` column records: covers and the
// used segment rows.
int CheckColumnArmRanges(const KOLONARM* records, int count, const RangeReport& report);
