// The bodies of the fuzz targets: each takes the bytes of one outside file, runs on it what the
// program runs on such a file, and tells what the program said and which promise it broke.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// What one run of a target gave.
struct FuzzOutcome {
    std::vector<std::string> boxes;  // the texts of the boxes shown, CP1251, in order; the
                                     // targets' own folder reads "<folder>"
    std::string messages;            // the messages file the input check or the run wrote, CP1251
    std::string fault;               // empty, or the promise the program broke on this file
};

// The program state every target needs: a program folder of its own in the temporary folder
// with the program's settings, the recording window answers and the program-wide state. Once per
// process; the targets call it themselves.
void FuzzSetUp();

// A project file: read; an accepted file is saved, read again, and must give the same document
// (and saved again, the same bytes); a refused one must leave the document empty.
FuzzOutcome FuzzProjectFile(std::span<const std::uint8_t> bytes);
// A results file read by the five results readers against the open seed project: every beam's
// spans and supports, every slab's result and hole bars, every column's result.
FuzzOutcome FuzzResultsFile(std::span<const std::uint8_t> bytes);
// A settings file read by the program's settings readers (units, fonts, colours, window
// placements, recent projects, working folders, options); a key written is then read back.
FuzzOutcome FuzzSettingsFile(std::span<const std::uint8_t> bytes);
// A project file that the reader accepts: the input pages' check and the scheme over its working
// arrays, then the design run, and the results it writes read back.
FuzzOutcome FuzzDesignRun(std::span<const std::uint8_t> bytes);

// The whole drawing road on a results file of a designed sample: the first byte names the project
// (FuzzDrawingsProjects, modulo their count) and the sheet format (A4 in its first round of the
// projects, A3 in the next, and so on), the rest is its results file. Both sets are opened with
// their registers counted; every sheet is written through the DXF batch, then printed through the
// print batch on recording devices. Broken promises: two sheets of a set with one number, DXF
// output past kFuzzDxfBound bytes for the input.
FuzzOutcome FuzzDrawingRoad(std::span<const std::uint8_t> bytes);
// The DXF bytes one input may write: some ten times the largest good set of the samples.
inline constexpr long kFuzzDxfBound = 40L << 20;
// The projects of the drawing road, by the first byte of an input (taken modulo their count).
const std::vector<std::string>& FuzzDrawingsProjects();
// The seed of project `index` for the drawing road: the project designed, its results file with
// the byte that names it in front. Empty when the design wrote no results. `change`, when given,
// changes the open project (gDesign) before its design: the results are then those of another
// floor of the same name.
std::vector<std::uint8_t> FuzzDrawingsSeed(int index, const std::function<void()>& change = {});

// The folder of the seed corpus and the reproducers in the source tree.
std::string FuzzTreeFolder();
