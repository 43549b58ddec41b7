// The logic of the main menu's small dialogs: project texts, viewer program, working folders and
// environment options. The window side copies the controls to and from these records.
#pragma once

#include <array>
#include <string>

#include "platform/ui.h"

// --- Project texts "IDENTIF" (edits 201 to 205) -------------------------------------------------

// The five edits in control order: 201 text 1 (name), 202 text 4, 203 text 3, 204 text 2,
// 205 text 5. Filled only while a project is open.
std::array<std::string, 5> IdentifTexts();
// OK: each edit (cut at 256 characters) through the setter of its text, edit 201 only when not
// empty (then the open sheet's title names the project); a modified document closes the drawings
// window. Returns 1.
int StoreIdentif(const std::array<std::string, 5>& edits);

// --- Viewer program "ERROR_RES" (edit 104) -------------------------------------------------------

// [AGENT] WriteViewer (at most 80 characters).
std::string ViewerText();
// The program chooser of button 105: true and `path` set when one was chosen; the last choice is
// offered again next time.
bool BrowseViewer(WindowRef owner, std::string& path);
// OK: the text (cut at 80) written to [AGENT] WriteViewer and TextViewer.
void StoreViewer(const std::string& text);

// --- Working folders "SELWORKDIR" (edit 10 input, edit 11 output) --------------------------------

// The folder part of a folder buffer as the edit shows it.
std::string WorkDirText(const char* buffer);
// The folder chooser with title string 20002 (input) or 20001 (output); the chosen folder
// replaces `text`.
bool BrowseFolder(WindowRef owner, std::string& text, bool inputFolder);
// Removes one trailing separator; true when the folder exists, or when it was missing and the
// user agreed to create it and it was created. A path that names a file is refused with a message.
bool EnsureFolder(std::string& path);
// OK: both folders checked (the dialog stays on a failure: false), then stored in the buffers and
// [DIRECTORIES] TxtInput and Output.
bool StoreWorkDirs(std::string input, std::string output);

// --- Environment options "SREDA" -----------------------------------------------------------------

struct SredaValues {
    // Check boxes 459 AutoLoad, 458 AutoArm, 460 D12, 461 BeamUp, 462 DopShtamp.
    bool autoLoad = false, autoArm = false, d12 = false, beamUp = false, dopShtamp = false;
    // Edits 201 to 206: Kar_N, Net_N, Det_N, UnifPer, List_N, List_NKG, as "%g".
    std::array<std::string, 6> numbers;
};

// Start: the check boxes and the four flags from their keys, the numbers from theirs into their
// globals (0 becomes 1); the ten values remembered for OK.
SredaValues LoadSreda();
// OK: keys and globals from the controls (an unreadable number is 0, which becomes 1); a change
// of any of the ten globals means the finished design run no longer counts.
void StoreSreda(const SredaValues& values);

// The dialogs' control ids.
constexpr int kSredaChecks[5] = {459, 458, 460, 461, 462};
constexpr int kSredaEdits[6] = {201, 202, 203, 204, 205, 206};

// What field `n` of title-block form 3 to 6 holds, for its edit's tooltip (CP1251): the column
// and row of the left part, the caption of a caption cell, or the line of the right part, with
// the note "заполняет программа" on the fields the drawings fill; empty for a field out of range.
std::string ShtampFieldLabel(int form, int n);
