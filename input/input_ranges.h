// The numbers a floor may hold: every value entered or read from a project file must be a finite
// number no larger in magnitude than the limit of its kind, so that the program can design and
// draw the floor. The check names each element whose value is outside.
#pragma once

#include <functional>

#include "records/input_records.h"

struct SchemeInput;

// The limits, by kind of value (the help pages of the input give them to the engineer).
// Node coordinates (m): up to here a float still holds a millimetre.
inline constexpr float kMaxCoordinate = 10000.0f;
// Section sizes, thicknesses, offsets and bearing depths of columns, beams, walls, slabs (mm).
inline constexpr float kMaxSectionSize = 5000.0f;
// Column and segment lengths and the slab length limit (m).
inline constexpr float kMaxMemberLength = 100.0f;
// A hole's position in its slab and its sizes (mm).
inline constexpr float kMaxHoleSize = 2000000.0f;
// Concrete covers (mm).
inline constexpr float kMaxCover = 500.0f;
// Required reinforcement areas (cm² and cm²/m).
inline constexpr float kMaxArea = 10000.0f;
// The tie diameter (mm) and pitch (cm) a column record gives.
inline constexpr float kMaxTieDiameter = 100.0f;
inline constexpr float kMaxTiePitch = 1000.0f;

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
