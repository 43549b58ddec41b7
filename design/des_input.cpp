// Design input preparation: working arrays, wall lines, materials and the loaded group's globals.
#include "design/des_input.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/string_table.h"

DESINPUT gDesInput;
GROUPHEAD gGroupHead;
MATERIALS gMaterials;

int16_t gDesKolonCount = 0;
int16_t gDesBalkaCount = 0;
int16_t gDesStenaCount = 0;
int16_t gDesPlitaCount = 0;
int16_t gDesUzelCount = 0;
int16_t gDesDiraCount = 0;

UZEL* gDesUzel = nullptr;
KOLON* gDesKolon = nullptr;
BALKA* gDesBalka = nullptr;
STENA* gDesStena = nullptr;
PLITA* gDesPlita = nullptr;
DIRA* gDesDira = nullptr;

uint16_t gDesBalkaArmCount = 0;
STENALINE* gStenaLines = nullptr;
uint16_t gStenaLineCount = 0;

int16_t gPlitaBarsFlag = 0;
int16_t gKolonOptionFlag = 0;
int16_t gBalkaOptionFlag = 0;

namespace {

// Copies a string-table text into a fixed field (cut to the field, always terminated); a missing
// string leaves the field empty.
void CopyString(char* field, size_t size, int id) {
    const char* text = FindString(id);
    std::snprintf(field, size, "%s", text ? text : "");
}

// A design strength string read as "%f"; 0 when the string is missing or holds no number.
float ReadStrength(int id) {
    const char* text = FindString(id);
    float value = 0.0f;
    if (!text || std::sscanf(text, "%f", &value) != 1) return 0.0f;
    return value;
}

// The allowed diameters of rebar class k: the catalogue pairs whose flag in row k - 1 is set.
int16_t ReadCatalogue(int k, const int16_t (&allowed)[8][25], int16_t* dia, float* area) {
    if (k < 1 || k > 8) return 0;
    const char* countText = FindString(1180 + 20 * k);
    short n = 0;
    if (!countText || std::sscanf(countText, "%hd", &n) != 1 || n <= 0) return 0;
    if (n > 25) n = 25;
    int16_t kept = 0;
    for (int i = 0; i < n; ++i) {
        const char* entry = FindString(1181 + 20 * k + i);
        short d = 0;
        float a = 0.0f;
        if (!entry || std::sscanf(entry, "%hd %f", &d, &a) != 2) continue;
        if (allowed[k - 1][i] == 0) continue;
        dia[kept] = d;
        area[kept] = a;
        ++kept;
    }
    return kept;
}

int16_t OneBased(int16_t index) { return index == 0 ? 1 : index; }

}  // namespace

void BuildMaterials(const INPUTHEAD& head, MATERIALS& out) {
    std::memset(&out, 0, sizeof out);
    const int c = head.concreteClass;
    // Index 0 names the first catalogue class but keeps the strength string of index 0; the run
    // refuses a class outside the catalogue before any engine reads it.
    CopyString(out.concrete, sizeof out.concrete, 555 + (c == 0 ? 1 : c));

    const int k = head.slabClass1;
    if (k != 0) {
        CopyString(out.rebarMain, sizeof out.rebarMain, 599 + k);
        CopyString(out.stdMain, sizeof out.stdMain, 800 + 10 * k + head.slabStandard1);
        out.countMain = ReadCatalogue(k, head.slabDiameters, out.diaMain, out.areaMain);
    }
    const int t = head.slabClass2;
    if (t != 0) {
        CopyString(out.rebarTrans, sizeof out.rebarTrans, 599 + t);
        CopyString(out.stdTrans, sizeof out.stdTrans, 800 + 10 * t + head.slabStandard2);
        out.countTrans = ReadCatalogue(t, head.slabDiameters, out.diaTrans, out.areaTrans);
    }
    out.Rs = ReadStrength(k != 0 ? 644 + k : 645);
    out.Rsw = ReadStrength(t != 0 ? 659 + t : 660);
    out.Rb = ReadStrength(575 + c);

    out.kindIndex = OneBased(head.concreteKind);
    CopyString(out.kind, sizeof out.kind, 999 + out.kindIndex);
    CopyString(out.marks[0], sizeof out.marks[0], 502 + OneBased(head.densityGrade));
    CopyString(out.marks[1], sizeof out.marks[1], 1399 + OneBased(head.mixtureMark));
    CopyString(out.marks[2], sizeof out.marks[2], 1409 + OneBased(head.workabilityMark));
    CopyString(out.marks[3], sizeof out.marks[3], 1419 + OneBased(head.frostMark));
    CopyString(out.marks[4], sizeof out.marks[4], 1429 + OneBased(head.waterMark));
}

void SetWorkingCounts(const GROUPHEAD& head) {
    gDesKolonCount = head.kolonCount;
    gDesBalkaCount = head.balkaCount;
    gDesStenaCount = head.stenaCount;
    gDesPlitaCount = head.plitaCount;
    gDesUzelCount = head.uzelCount;
    gDesDiraCount = head.diraCount;
}

void CountPlitaMarks(int16_t* numbers, int16_t* counts, int32_t* count, const PLITA* slabs) {
    *count = 0;
    if (!slabs) return;
    std::unordered_map<int16_t, int32_t> seen;
    for (int i = 0; i < gDesPlitaCount; ++i) {
        const int16_t number = slabs[i].number;
        if (number == 0 && i > 0) continue;
        auto [it, added] = seen.emplace(number, *count);
        if (added) {
            numbers[*count] = number;
            counts[*count] = 1;
            ++*count;
        } else {
            ++counts[it->second];
        }
    }
}
