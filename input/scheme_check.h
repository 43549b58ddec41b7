// The scheme check of a floor's working elements: references, geometry, bearings, holes and
// elements that share a number, reported as numbered messages.
#pragma once

#include <cstdint>

#include "core/messages.h"
#include "records/input_records.h"

struct STENALINE;

// Check modes: report (the input pages, members not split) and quiet (the design preparation,
// members split, wall lines and node counters built).
inline constexpr int kCheckReport = 0;
inline constexpr int kCheckQuiet = 1;

// The scheme check stops once the list holds this many messages; the hole-span and same-mark
// checks may still add the last of the 1000.
inline constexpr int kCheckMessageLimit = 999;

// The working elements of one floor as the check sees them. The counts come from `head` (a copy
// of the header's counts: beam, wall and slab counts split in quiet mode, generated in report
// mode); `balkaArm` holds one record per generated beam and `lines` one per generated wall.
struct SchemeInput {
    UZEL* uzel = nullptr;
    KOLON* kolon = nullptr;
    BALKA* balka = nullptr;
    STENA* stena = nullptr;
    PLITA* plita = nullptr;
    DIRA* dira = nullptr;
    BALKAARM* balkaArm = nullptr;
    const STENALINE* lines = nullptr;
    INPUTHEAD head{};
    int genWallCount = 0;
    int genBeamCount = 0;
    bool autoArm = false;  // fill minimum required areas where none are given
};

// The message list the check appends to: ids, texts and their count (1000 entries each).
struct CheckMessages {
    std::int16_t* ids;
    char (*texts)[kMsgTextSize];
    int count = 0;
};

// Runs every check in order, marking faulty elements and filling missing bearing depths (and,
// with autoArm, minimum areas). Sets *error to 1 when an error was found, else 0. Returns the
// number of messages in the list.
int CheckShema(SchemeInput& in, CheckMessages& msgs, std::int32_t* error, int mode);

// Checks one hole against the clear span of its slab; p1 and p2 receive the narrowed top-left and
// bottom-right corners (m). Sets *error on an error (never clears it). Returns the messages added.
int CheckDiraSpans(const SchemeInput& in, const PLITA& slab, const DIRA& hole, float p1[2],
                   float p2[2], CheckMessages& msgs, std::int32_t* error);

// Elements that share a number must be alike. Sets *error on an error; returns the messages added.
int CheckSameMarks(SchemeInput& in, CheckMessages& msgs, std::int32_t* error, int mode);

// Minimum required areas where none are given (the AutoArm setting).
void FillBeamMinAreas(SchemeInput& in);
void FillSlabMinAreas(SchemeInput& in);
