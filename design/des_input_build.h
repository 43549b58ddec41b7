// Preparation of the design input: working arrays, wall lines, materials and the loaded group.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "records/design_input.h"

class MEMORY;
class DESIGN;

// Builds the design input from the group's input block with blocks of `mem`: working arrays,
// node tags, wall lines (`lines`: the group's zeroed wall-line array, null without walls), beam
// and wall splitting and the quiet input check over `balkaArm`. The outcome is des.status and
// its messages.
void BuildDesInput(MEMORY& mem, INPUTBLOCK& input, DESINPUT& des, STENALINE* lines,
                   BALKAARM* balkaArm);

// Frees group n's working arrays and wall lines and builds its design input again; the rebuilt
// status, or 1 when the group does not exist.
int16_t RebuildDesInput(DESIGN& design, uint16_t group);

// Copies group n's input block, axes block and design input into the outputs, its head into
// `headOut`, compiles its materials and sets the working counts; 0, or 1 for a missing group
// (head and materials zeroed, nothing else touched).
int32_t LoadGroupData(DESIGN& design, uint16_t group, INPUTBLOCK& inputOut, OSI& osiOut,
                      DESINPUT& desOut, GROUPHEAD& headOut, MATERIALS& matOut);

// Group n's wall lines, or null when the group does not exist.
STENALINE* GetStenaLines(DESIGN& design, uint16_t group);

// Sets gDesKolonCount .. gDesDiraCount from a head copy.
void SetWorkingCounts(const GROUPHEAD& head);

// Points gDesUzel .. gDesDira at the working arrays of a design input.
void UseDesignArrays(const DESINPUT& des);

// A number of the settings file's [PARAM] section (`def` when it is missing).
int ReadParamSetting(const char* key, int def);

// Compiles the materials of an input header from the string-table catalogues.
void BuildMaterials(const INPUTHEAD& head, MATERIALS& out);

// Distinct numbers of `n` records in order of first appearance and how many records share each
// (identical elements); `numberAt(i)` is record i's number and a record with `skip(i, number)`
// is left out. `numbers` and `counts` have room for n entries. Returns the count listed.
template <class Count, class NumberAt, class Skip>
int32_t CountDistinctNumbers(int n, int16_t* numbers, Count* counts, NumberAt numberAt, Skip skip) {
    int32_t listed = 0;
    std::unordered_map<int16_t, int32_t> index;
    for (int i = 0; i < n; ++i) {
        const int16_t number = numberAt(i);
        if (skip(i, number)) continue;
        auto [it, added] = index.emplace(number, listed);
        if (added) {
            numbers[listed] = number;
            counts[listed] = 1;
            ++listed;
        } else {
            ++counts[it->second];
        }
    }
    return listed;
}

// Distinct slab numbers of the first gDesPlitaCount working slabs in order of first appearance
// and how many slabs share each (the first slab is taken even with number 0). `numbers` and
// `counts` have room for gDesPlitaCount entries.
void CountPlitaMarks(int16_t* numbers, int16_t* counts, int32_t* count, const PLITA* slabs);
