// The input check of a floor: the scheme check over the working elements, and in report mode the
// messages file and the box that tells of errors.
#pragma once

#include <cstdint>

#include "core/messages.h"
#include "platform/ui.h"
#include "records/input_records.h"

struct STENALINE;

inline constexpr int kMsgInputErrors = 29;  // box shown after a report with messages

// The elements and records one input check works on.
struct InputCheckData {
    UZEL* uzel = nullptr;
    KOLON* kolon = nullptr;
    BALKA* balka = nullptr;
    STENA* stena = nullptr;
    PLITA* plita = nullptr;
    BALKAARM* balkaArm = nullptr;  // one record per generated beam
    DIRA* dira = nullptr;
    const STENALINE* lines = nullptr;  // one per generated wall; quiet mode only
};

// Checks the working elements of `input` (mode kCheckReport from the input pages, over unsplit
// members; kCheckQuiet from the design preparation) into `ids` and `texts` (1000 entries each),
// sets *error to 1 when an error was found, and returns the number of messages. `autoArm` is the
// [PARAM] AutoArm setting. In report mode the messages file of the results path gResultPath is
// deleted first and, when there are messages, written anew with them (a 1000th message becomes
// the overflow message for `group`); the box "Есть ошибки в исходных данных." is then shown over
// `owner`. A messages file that cannot be written is named in that box with the reason; nothing
// else changes.
int CheckInputData(int group, const InputCheckData& data, const INPUTBLOCK& input,
                   std::int16_t* ids, char (*texts)[kMsgTextSize], std::int32_t* error, int mode,
                   bool autoArm, WindowRef owner = nullptr);
