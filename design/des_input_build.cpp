// Design input preparation: working arrays, wall lines, materials and the loaded group.
#include "design/des_input_build.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/memory.h"
#include "core/program_path.h"
#include "core/text_copy.h"
#include "input/generate.h"
#include "input/input_check.h"
#include "input/member_split.h"
#include "input/scheme_check.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "records/project.h"

namespace {

// The message of a floor without nodes.
constexpr int16_t kMsgNoNodes = 2808;

// Copies a string-table text into a fixed field (cut to the field, always terminated); a missing
// string leaves the field empty.
void CopyString(char* field, size_t size, int id) { CopyText(field, size, Str(id)); }

// A design strength string read as "%f"; 0 when the string is missing or holds no number.
float ReadStrength(int id) {
    float value = 0.0f;
    if (std::sscanf(Str(id), "%f", &value) != 1) return 0.0f;
    return value;
}

// The allowed diameters of rebar class k: the catalogue pairs whose flag in row k - 1 is set.
int16_t ReadCatalogue(int k, const int16_t (&allowed)[8][25], int16_t* dia, float* area) {
    if (k < 1 || k > 7) return 0;
    short n = 0;
    if (std::sscanf(Str(1180 + 20 * k), "%hd", &n) != 1 || n <= 0) return 0;
    if (n > 25) n = 25;
    int16_t kept = 0;
    for (int i = 0; i < n; ++i) {
        short d = 0;
        float a = 0.0f;
        if (std::sscanf(Str(1181 + 20 * k + i), "%hd %f", &d, &a) != 2) continue;
        if (allowed[k - 1][i] == 0) continue;
        dia[kept] = d;
        area[kept] = a;
        ++kept;
    }
    return kept;
}

int16_t OneBased(int16_t index) { return index == 0 ? 1 : index; }

}  // namespace

// Catalogue sizes of the string table: an index outside its catalogue reads no string, so that
// it never picks up a neighbouring catalogue's text.
constexpr int kConcreteClasses = 13;
constexpr int kRebarClasses = 7;
constexpr int kConcreteKinds = 8;
constexpr int kMarkCounts[5] = {13, 2, 5, 7, 3};
constexpr int kMarkBases[5] = {502, 1399, 1409, 1419, 1429};

namespace {
bool InRange(int index, int last) { return index >= 1 && index <= last; }

// Standard s of rebar class k (the class's strings 800 + 10k + 1 .. 9); empty outside them.
void CopyStandard(char* field, size_t size, int k, int s) {
    if (InRange(s, 9)) CopyString(field, size, 800 + 10 * k + s);
}
}  // namespace

void BuildMaterials(const INPUTHEAD& head, MATERIALS& out) {
    std::memset(&out, 0, sizeof out);
    const int c = head.concreteClass;
    // Index 0 names the first catalogue class but keeps the strength string of index 0; the run
    // refuses a class outside the catalogue before any engine reads it.
    if (c >= 0 && c <= kConcreteClasses) {
        CopyString(out.concrete, sizeof out.concrete, 555 + (c == 0 ? 1 : c));
        out.Rb = ReadStrength(575 + c);
    }

    const int k = head.slabClass1;
    if (InRange(k, kRebarClasses)) {
        CopyString(out.rebarMain, sizeof out.rebarMain, 599 + k);
        CopyStandard(out.stdMain, sizeof out.stdMain, k, head.slabStandard1);
        out.countMain = ReadCatalogue(k, head.slabDiameters, out.diaMain, out.areaMain);
        out.Rs = ReadStrength(644 + k);
    } else if (k == 0) {
        out.Rs = ReadStrength(645);
    }
    const int t = head.slabClass2;
    if (InRange(t, kRebarClasses)) {
        CopyString(out.rebarTrans, sizeof out.rebarTrans, 599 + t);
        CopyStandard(out.stdTrans, sizeof out.stdTrans, t, head.slabStandard2);
        out.countTrans = ReadCatalogue(t, head.slabDiameters, out.diaTrans, out.areaTrans);
        out.Rsw = ReadStrength(659 + t);
    } else if (t == 0) {
        out.Rsw = ReadStrength(660);
    }

    out.kindIndex = OneBased(head.concreteKind);
    if (InRange(out.kindIndex, kConcreteKinds)) {
        CopyString(out.kind, sizeof out.kind, 999 + out.kindIndex);
    }
    const int16_t marks[5] = {head.densityGrade, head.mixtureMark, head.workabilityMark,
                              head.frostMark, head.waterMark};
    for (int i = 0; i < 5; ++i) {
        const int index = OneBased(marks[i]);
        if (InRange(index, kMarkCounts[i])) {
            CopyString(out.marks[i], sizeof out.marks[i], kMarkBases[i] + index);
        }
    }
}

void SetWorkingCounts(const GROUPHEAD& head) {
    gDesKolonCount = head.kolonCount;
    gDesBalkaCount = head.balkaCount;
    gDesStenaCount = head.stenaCount;
    gDesPlitaCount = head.plitaCount;
    gDesUzelCount = head.uzelCount;
    gDesDiraCount = head.diraCount;
}

void UseDesignArrays(const DESINPUT& des) {
    gDesUzel = des.uzel;
    gDesKolon = des.kolon;
    gDesBalka = des.balka;
    gDesStena = des.stena;
    gDesPlita = des.plita;
    gDesDira = des.dira;
}

void CountPlitaMarks(int16_t* numbers, int16_t* counts, int32_t* count, const PLITA* slabs) {
    *count = 0;
    if (!slabs) return;
    *count = CountDistinctNumbers(
        std::max<int>(gDesPlitaCount, 0), numbers, counts,
        [slabs](int i) { return slabs[i].number; },
        [](int i, int16_t number) { return number == 0 && i > 0; });
}

namespace {

template <class T>
T* AllocRecords(MEMORY& mem, int count) {
    if (count <= 0) return nullptr;
    return static_cast<T*>(mem.AllocArray(static_cast<uint32_t>(count), sizeof(T)));
}

template <class T>
void FreeRecords(MEMORY& mem, T*& records) {
    if (records) mem.Free(records);
    records = nullptr;
}

// Column counts and slab corner counts of the working nodes; slab corners A and C give the
// slab its corner coordinates (the later of the two in node order wins).
void TagNodes(DESINPUT& des, const INPUTHEAD& head) {
    const int nodes = head.nodeCount;
    std::unordered_map<int16_t, int> firstNode;
    for (int i = 0; i < nodes; ++i) firstNode.emplace(des.uzel[i].number, i);
    for (int c = 0; c < head.columnCount && des.kolon; ++c) {
        auto it = firstNode.find(des.kolon[c].node);
        if (it != firstNode.end()) ++des.uzel[it->second].columnCount;
    }
    // The nodes of each number in their order: a slab's corners are found as a scan of the nodes
    // in order finds them, up to the node at which all four have been met.
    std::unordered_map<uint16_t, std::vector<int>> nodesOf;
    for (int i = 0; i < nodes; ++i) nodesOf[static_cast<uint16_t>(des.uzel[i].number)].push_back(i);
    std::vector<int> met;
    for (int s = 0; s < head.slabCount && des.plita; ++s) {
        PLITA& slab = des.plita[s];
        const uint16_t corners[4] = {slab.A, slab.B, slab.C, slab.D};
        int stop = nodes - 1;
        int lastFirst = -1;
        for (uint16_t corner : corners) {
            const auto it = nodesOf.find(corner);
            if (it == nodesOf.end()) {
                lastFirst = -1;
                break;
            }
            lastFirst = std::max(lastFirst, it->second.front());
        }
        if (lastFirst >= 0) stop = lastFirst;
        met.clear();
        for (int k = 0; k < 4; ++k) {
            bool repeated = false;
            for (int q = 0; q < k; ++q) repeated = repeated || corners[q] == corners[k];
            const auto it = nodesOf.find(corners[k]);
            if (repeated || it == nodesOf.end()) continue;
            for (int i : it->second) {
                if (i > stop) break;
                met.push_back(i);
            }
        }
        std::sort(met.begin(), met.end());
        for (int i : met) {
            UZEL& node = des.uzel[i];
            const uint16_t number = static_cast<uint16_t>(node.number);
            ++node.slabCorners;
            if (number == slab.A || number == slab.C) {
                slab.cornerX = node.x;
                slab.cornerY = node.y;
            }
        }
    }
}

// Traces the wall lines of the generated walls: their nodes in order along each wall.
void TraceWallLines(MEMORY& mem, const INPUTBLOCK& input, const DESINPUT& des, STENALINE* lines) {
    if (!lines || !des.stena) return;
    std::vector<uint16_t> found;
    const MemberNodeIndex nodes(des.uzel, input.head.nodeCount);
    for (int i = 0; i < input.wallGenCount; ++i) {
        const STENA& wall = des.stena[i];
        found.clear();
        if (FindNodesOnStena(wall, des.uzel, nodes, &found) != 0) continue;
        STENALINE& line = lines[i];
        line.number = static_cast<uint16_t>(wall.number);
        line.nodeStart = static_cast<uint16_t>(wall.startNode);
        line.nodeEnd = static_cast<uint16_t>(wall.endNode);
        line.thickness = wall.h;
        line.offset = wall.e;
        line.kind = wall.material;
        line.vertical = wall.vertical;
        line.nodeCount = static_cast<uint16_t>(found.size());
        line.nodes = AllocRecords<uint16_t>(mem, line.nodeCount);
        for (size_t k = 0; k < found.size(); ++k) {
            line.nodes[k] = static_cast<uint16_t>(des.uzel[found[k]].number);
        }
    }
}

// Replaces a generated member array by one of the split count and cuts the members.
template <class T, class Split>
void SplitMembers(MEMORY& mem, const INPUTBLOCK& input, T*& members, int generated, int split,
                  const UZEL* nodes, Split cut) {
    if (split <= generated || !members) return;
    T* larger = AllocRecords<T>(mem, split);
    std::memcpy(larger, members, sizeof(T) * static_cast<size_t>(generated));
    mem.Free(members);
    members = larger;
    cut(input, members, nodes);
}

}  // namespace

void BuildDesInput(MEMORY& mem, INPUTBLOCK& input, DESINPUT& des, STENALINE* lines,
                   BALKAARM* balkaArm) {
    INPUTHEAD& head = input.head;
    ResetDesMessages(des);
    if (head.nodeCount <= 0) {
        des.status = kDesStatusInputErrors;
        des.msgIds[0] = kMsgNoNodes;
        CopyString(des.msgTexts[0], kMsgTextSize, kMsgNoNodes);
        des.msgCount = 1;
        return;
    }
    des.uzel = AllocRecords<UZEL>(mem, head.nodeCount);
    GenerateUzel(input, des.uzel);
    if (head.columnCount > 0) {
        des.kolon = AllocRecords<KOLON>(mem, head.columnCount);
        GenerateKolon(input, des.kolon);
    }
    head.beamCount = static_cast<int16_t>(input.beamGenCount);
    if (input.beamGenCount > 0) {
        des.balka = AllocRecords<BALKA>(mem, input.beamGenCount);
        GenerateBalka(input, des.balka);
    }
    head.wallCount = static_cast<int16_t>(input.wallGenCount);
    if (input.wallGenCount > 0) {
        des.stena = AllocRecords<STENA>(mem, input.wallGenCount);
        GenerateStena(input, des.stena);
    }
    head.slabCount = static_cast<int16_t>(input.slabGenCount);
    if (input.slabGenCount > 0) {
        des.plita = AllocRecords<PLITA>(mem, input.slabGenCount);
        GeneratePlita(input, des.plita);
        AttachPlitaOptions(input, des.plita);
    }
    if (head.holeCount > 0) {
        des.dira = AllocRecords<DIRA>(mem, head.holeCount);
        GenerateDira(input, des.dira);
    }
    TagNodes(des, head);

    int16_t beamPieces = 0;
    if (CheckBalkaEnds(input, des.balka, des.uzel, &beamPieces) != 0) {
        StoreUniqueInputMessage(des, kMsgBeamNodeName, gMemberMessage);
    }
    int16_t wallPieces = 0;
    if (CheckStenaEnds(input, des.stena, des.uzel, &wallPieces) != 0) {
        StoreUniqueInputMessage(des, kMsgWallNodeName, gMemberMessage);
    } else {
        TraceWallLines(mem, input, des, lines);
    }
    if (des.status == kDesStatusOk) {
        SplitMembers(mem, input, des.balka, input.beamGenCount, head.beamCount, des.uzel,
                     SplitBalka);
        SplitMembers(mem, input, des.stena, input.wallGenCount, head.wallCount, des.uzel,
                     SplitStena);
    } else {
        // Not split: the end checks have already counted the pieces into the header, but the
        // arrays hold the generated members only; the counts follow the arrays, so that the check
        // below and every later reader stay inside them.
        head.beamCount = static_cast<int16_t>(input.beamGenCount);
        head.wallCount = static_cast<int16_t>(input.wallGenCount);
    }

    // The quiet input check over the split members and the wall lines, into a list of its own.
    auto ids = std::make_unique<int16_t[]>(kMsgCapacity);
    auto texts = std::make_unique<char[][kMsgTextSize]>(kMsgCapacity);
    InputCheckData data;
    data.uzel = des.uzel;
    data.kolon = des.kolon;
    data.balka = des.balka;
    data.stena = des.stena;
    data.plita = des.plita;
    data.balkaArm = balkaArm;
    data.dira = des.dira;
    data.lines = lines;
    int32_t error = 0;
    const int count = CheckInputData(kMsgGroupNumber, data, input, ids.get(), texts.get(), &error,
                                     kCheckQuiet, ReadParamSetting("AutoArm", 0) != 0);
    CopyCheckMessages(des, ids.get(), texts.get(), std::clamp(count, 0, kMsgCapacity), error != 0);
}

STENALINE* GetStenaLines(DESIGN& design, uint16_t group) {
    GROUP* g = design.GetGroup(group);
    return g ? g->stenaLines : nullptr;
}

int16_t RebuildDesInput(DESIGN& design, uint16_t group) {
    GROUP* g = design.GetGroup(group);
    if (!g) return 1;
    DESINPUT& des = g->desInput;
    FreeRecords(design, des.uzel);
    FreeRecords(design, des.kolon);
    FreeRecords(design, des.balka);
    FreeRecords(design, des.stena);
    FreeRecords(design, des.plita);
    FreeRecords(design, des.dira);
    if (g->stenaLines) {
        for (int i = 0; i < g->stenaLineCount; ++i) FreeRecords(design, g->stenaLines[i].nodes);
        FreeRecords(design, g->stenaLines);
    }
    g->stenaLineCount = g->input.wallGenCount;
    g->stenaLines = AllocRecords<STENALINE>(design, g->stenaLineCount);
    BuildDesInput(design, g->input, des, g->stenaLines, g->balkaArm);
    return des.status;
}

int32_t LoadGroupData(DESIGN& design, uint16_t group, INPUTBLOCK& inputOut, OSI& osiOut,
                      DESINPUT& desOut, GROUPHEAD& headOut, MATERIALS& matOut) {
    GROUP* g = design.GetGroup(group);
    if (!g) {
        std::memset(&headOut, 0, sizeof headOut);
        std::memset(&matOut, 0, sizeof matOut);
        return 1;
    }
    if (&inputOut != &g->input) std::memcpy(&inputOut, &g->input, sizeof inputOut);
    if (&desOut != &g->desInput) std::memcpy(&desOut, &g->desInput, sizeof desOut);
    if (&osiOut != &g->osi) std::memcpy(&osiOut, &g->osi, sizeof osiOut);
    std::memcpy(&headOut, &inputOut.head, sizeof headOut);
    BuildMaterials(inputOut.head, matOut);
    SetWorkingCounts(headOut);
    return 0;
}

int ReadParamSetting(const char* key, int def) {
    return ProfileGetInt("PARAM", key, def, GetProgramPath("ZEMBRAL.INI"));
}
