// Design run of data group 1: preparation, the engines element by element, the results file and
// the messages file, the after-design check and the closing box.
#pragma once

#include <cstdint>
#include <functional>

#include "design/column_engine.h"
#include "design/run_ui.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

struct BEAMSPAN;
struct BEAMSUPPORT;

// The engines the run calls. The program's set is bound to the beam, slab and column engines;
// an engine that is not bound designs nothing and the run writes a message saying so.
struct DesignEngines {
    // One beam record: totals, span and support arrays, the distinct beam numbers, their
    // multiplicities and their count. Messages go to the engine list.
    std::function<int32_t(const BALKAARM&, BeamAll&, BEAMSPAN*, BEAMSUPPORT*, const int16_t*,
                          uint16_t*, int32_t)>
        balka;
    // All slabs with welded meshes: slab results, top runs, distinct slab numbers.
    std::function<void(PLATERES*, PltV*, const int16_t*)> plitaSetka;
    // All slabs with separate bars: the same, the multiplicities, their count and the totals.
    std::function<void(PLATERES*, PltV*, const int16_t*, int16_t*, int32_t, BeamAll&)> plitaBars;
    // One column: totals, its record, the distinct column numbers, their multiplicities (in/out),
    // their count and its result.
    std::function<void(BeamAll&, const KOLONARM&, const int16_t*, int16_t*, int32_t, COLUMNRES&)>
        kolon;
};

// The engines the run uses; tests put stand-ins here.
DesignEngines& RunEngines();

// State of the last run (gDesignDone, a run made since start-up or new/open, is the core's).
extern int32_t gInputErrors;     // the last run had input errors or raised messages
extern int32_t gRunHadMessages;  // the last run produced messages (the messages button)

// Distinct non-zero numbers of the first gDesBalkaArmCount beam records in order of first
// appearance and how often each occurs; `numbers` and `counts` have room for that many.
void CountBalkaMarks(int16_t* numbers, uint16_t* counts, int32_t* count, const BALKAARM* arm);
// The same over the first gDesKolonCount column records.
void CountKolonMarks(int16_t* numbers, int16_t* counts, int32_t* count, const KOLONARM* arm);

// The design command of the main menu and the input pages.
void StartDesign(RunUi& ui);
// The run itself: 0 when it ended normally (also when refused for input errors), 1 when the
// results file or the messages file could not be created or written (the box names the file and
// the run keeps no results).
int32_t DesignGroup(RunUi& ui);
