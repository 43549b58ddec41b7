// The project file (.PPR): head, data groups behind their size words, and the cut-section tail.
#pragma once

#include <cstdint>

#include "core/program_path.h"
#include "records/input_records.h"

class MEMORY;
struct DESINPUT;
struct STENALINE;

// Version written; versions 300 to 302 and the older fixed-row layout are read.
inline constexpr std::int32_t kProjectVersion = 302;
// Most records of each cut-section list.
inline constexpr int kMaxRazrez = 20;

// Position of the tail in the project file last written or read; 0 when no tail is pending.
extern std::int32_t gPrjTailPos;
// The two cut-section lists of the drawings (20 records each; start-up takes them from gMemory,
// the reader takes them when they are missing) and their counts.
extern RAZREZ* gRazrezAtY;
extern RAZREZ* gRazrezAtX;
extern std::int32_t gRazrezAtYCount;
extern std::int32_t gRazrezAtXCount;
extern std::int32_t gRazrezTotal;
// Sheet-number base of the section sheets of the drawings: taken when the working drawings first
// start after a project was made or opened; 0 until then.
extern std::int32_t gRazrezFirstSheet;
// Path of the results file of the open project (".F95"); set by the caller before a read.
extern char gResultPath[kMaxPath];

// Rewrites the tail's counts and records in place when a tail is pending and the cut sections
// differ from those the file holds since it was last read or written, then clears gPrjTailPos.
// 0 on success or when nothing is pending or changed (the file is not touched); on a failed
// write a message and 1 (the position is kept so that a later call can try again).
int WriteProjectTrailer(const char* path);

// Builds a group's design input from its input block once the group is read (working arrays, wall
// lines, splitting and the quiet input check, all with blocks of `mem`). The reader calls it for
// every group it loads; the application installs the design layer's preparation at start-up.
// Without one the design input of a read group stays empty.
using DesInputBuilder = void (*)(MEMORY& mem, INPUTBLOCK& input, DESINPUT& des, STENALINE* lines,
                                 BALKAARM* balkaArm);
void SetDesInputBuilder(DesInputBuilder builder);
