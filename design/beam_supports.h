// Support cages of a beam: end and inner support cages, joining bars, joined cages of short spans.
#pragma once

#include <cstdint>

#include "records/beam_records.h"

struct BALKAARM;
struct PROLET;
struct BeamAll;

// Designs the support cage (and, for ordinary beams, the joining bars) at the start support of
// span `spanIndex`: the first support, or an inner support between span spanIndex - 1 and span
// spanIndex. `spans` is the whole span array of the beam, `support` the record of that support.
// Returns 0 when done (or nothing to do), 1 after an error message.
int32_t DesignBalkaSupportCage(int32_t spanIndex, BeamAll* totals, BEAMSPAN* spans,
                               BEAMSUPPORT* support, const BALKAARM& arm, const PROLET& span,
                               float a1, float omega, int16_t classL, int16_t classT,
                               int32_t identical);

// Designs the support cage at the last support from the last span. Returns 0, or 1 after an
// error message.
int32_t DesignBalkaLastSupport(BeamAll* totals, const BEAMSPAN& lastSpan, BEAMSUPPORT* support,
                               const BALKAARM& arm, const PROLET& span, float a1, float omega,
                               int16_t classL, int16_t classT, int32_t identical);

// After a beam designed without errors: the two support cages around every short inner span
// (at most half of both neighbours) become one cage; the steel totals follow.
void JoinShortSpanSupportCages(BeamAll* totals, BEAMSPAN* spans, BEAMSUPPORT* supports,
                               const BALKAARM& arm, int32_t identical, int16_t classL,
                               int16_t classT);

// Small rules shared by the span engine and the support cage designers.
namespace beamrules {

inline constexpr float kPi = 3.14159265f;
// No layout of a real beam needs more bars, cages or pitches than this; loops stop there.
inline constexpr int32_t kMaxCount = 32767;

// Message ids of the engine's own guards.
inline constexpr int16_t kMsgBadBeam = 10014;
inline constexpr int16_t kMsgCountOverflow = 10160;

// Errors of a span or a support: the bars do not fit, no steel, too much steel.
inline constexpr int16_t kMsgSpanTopBarsDoNotFit = 10004;
inline constexpr int16_t kMsgSpanBottomBarsDoNotFit = 10104;
inline constexpr int16_t kMsgSpanStirrupsDoNotFit = 10005;
inline constexpr int16_t kMsgSupportTopBarsDoNotFit = 10006;
inline constexpr int16_t kMsgSpanWithoutSteel = 10007;
inline constexpr int16_t kMsgSteelOverHalfSection = 10010;
// Warnings: a bar took the largest diameter of its list, or the span cage does not fit (with
// the advice appended to it).
inline constexpr int16_t kMsgSupportBottomBarLargest = 10073;
inline constexpr int16_t kMsgSpanBottomBarLargest = 10083;
inline constexpr int16_t kMsgSpanTopBarLargest = 10084;
inline constexpr int16_t kMsgSpanStirrupLargest = 10085;
inline constexpr int16_t kMsgSideBarLargest = 10086;
inline constexpr int16_t kMsgSupportStirrupLargest = 10087;
inline constexpr int16_t kMsgSupportTopBarLargest = 10088;
inline constexpr int16_t kMsgJoinBarLargest = 10089;
inline constexpr int16_t kMsgSpanCageDoesNotFit = 10109;
inline constexpr int16_t kMsgSpanCageAdvice = 10110;

// A bar end beyond an axis: 20 when below 20, else to the nearest 5.
float Overhang(float value);
// Clear distance e is enough for bars of diameter d (limit 30 mm).
bool Fits(float e, float d);
// Anchorage length max((omega * Rs / Rb + 11) * d, 20 * d, floor).
float Anchorage(float omega, float rs, float d, float floor);
// End-zone transverse pitch for a beam height: min(h/3, 500) above 450, else min(h/2, 150),
// rounded down to 50.
float EndZonePitch(float h);
// Truncation toward zero of a computed count, clamped into 32 bits; NaN gives 0.
int32_t Trunc(float value);
// Books a bar length of diameter d into class slot `slot` of the floor totals.
void Book(BeamAll* totals, int slot, float d, float length);
// The class text is that of plain bars (A-I).
bool IsPlainBar(const char* classText);
// Picks a listed diameter of the beam (mode 0 longitudinal, 1 transverse); true when found.
bool Pick(float& d, int mode, const BALKAARM& arm);
// Largest listed diameter and its bar area.
float LargestDiameter(int mode, const BALKAARM& arm);
float LargestArea(int mode, const BALKAARM& arm);
// Stores a piece count into its 16-bit field (of a packed record: written as bytes); a count that
// does not fit raises the overflow error for the beam at `node` and gives false.
bool StoreCount(int16_t* field, int32_t count, int beamNumber, int node);

}  // namespace beamrules
