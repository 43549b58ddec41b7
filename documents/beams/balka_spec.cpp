// The specification of one beam.
#include "documents/beams/balka_spec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/load_results.h"
#include "output/table_heads.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/results_file.h"

namespace {

constexpr int kTitle = 11057;
constexpr int kTitleMore = 11058;  // "СПЕЦИФИКАЦИЯ (продолжение)"
constexpr int kAssemblies = 11059;
constexpr int kCagesHead = 11060;
constexpr int kMeshesHead = 11062;
constexpr int kDetailsHead = 11064;
constexpr int kMaterialsHead = 11065;
constexpr int kCageName = 11053;
constexpr int kMeshName = 11054;

std::string Field(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// Formats into a fixed row buffer, cut to it.
template <class... Args>
std::string Format(const char* format, Args... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

struct SpecLayout {
    float rowMm;  // row height h
    int firstMm;  // offset g of row 0's baseline above the bottom
    int bottom;
    int Baseline(int k) const {
        return bottom - static_cast<int>((firstMm - k * rowMm) * gDraw.unitsPerMm);
    }
};

// The rows' height and offset; on the screen at A4 from the box's height H, at most as high as
// lets the title (its baseline (R + 2) h + 11 mm over the bottom, `titleMm` tall) stand a
// millimetre under the room's top, however many rows R the part shows and whatever stands over
// the table.
SpecLayout Layout(Dc* dc, int top, int roomTop, int bottom, int rows, float titleMm) {
    SpecLayout l{8.0f, static_cast<int>((rows + 1) * 8.0f) - 6, bottom};
    if (IsDisplayDc(dc) && gFormat == 1) {
        const float H = static_cast<float>(bottom - top) / gDraw.unitsPerMm;
        const float room = static_cast<float>(bottom - std::max(top, roomTop)) / gDraw.unitsPerMm;
        l.rowMm = std::min((H - 31) / 25, (room - titleMm - 12) / static_cast<float>(rows + 2));
        l.firstMm = static_cast<int>((rows + 1) * l.rowMm) - 4;
    }
    return l;
}

}  // namespace

std::string ConcreteDesignation() {
    const MATERIALS& m = gMaterials;
    const std::string density = Field(m.marks[0], 8), mix = Field(m.marks[1], 8),
                      work = Field(m.marks[2], 8), frost = Field(m.marks[3], 8),
                      water = Field(m.marks[4], 8), cls = Field(m.concrete, 8);
    const int kind = m.kindIndex == 0 ? 1 : m.kindIndex;
    std::string s = mix + " " + cls + " " + work + " " + frost + " " + water;
    if (kind == 2) return s + " " + density;
    if (kind == 1) return s;
    // A kind the tables do not know: the concrete class alone.
    return cls;
}

void DrawSpecBalka(Dc* dc, int x, int top, int bottom, const BEAMSPAN& firstSpan,
                   const BALKAARM& beam, const BalkaProduct* cages, const BalkaProduct* meshes,
                   const BalkaDetail* details, int cageCount, int meshCount, int detailCount,
                   int rows) {
    DrawSpecBalka(dc, x, top, bottom, firstSpan, beam, cages, meshes, details, cageCount, meshCount,
                  detailCount, rows, SpecRowRange{0, rows, true});
}

void DrawSpecBalka(Dc* dc, int x, int top, int bottom, const BEAMSPAN& firstSpan,
                   const BALKAARM& beam, const BalkaProduct* cages, const BalkaProduct* meshes,
                   const BalkaDetail* details, int cageCount, int meshCount, int detailCount,
                   int /*rows*/, const SpecRowRange& part) {
    // 1. Set-up: the sheet's rows stand as a table of their own; a heading that would end a
    // part goes on with its first row to the next one.
    const SpecRowRange shown = BalkaSpecRowsShown(part, cageCount, meshCount, detailCount);
    SetDxfLayer(LAYER_TEXT);
    const int height = IsPrinterDc(dc) ? static_cast<int>(0.85 * gDraw.textH2) : gDraw.textH2;
    const SpecLayout l = Layout(dc, top, part.roomTop, bottom, shown.count,
                                static_cast<float>(height) / gDraw.unitsPerMm);
    if (!dc) {
        SetDxfWidth(gDraw.dxfWidths[3]);
        gDraw.lineType = LT_CONTINUOUS;
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    }
    const int16_t number = firstSpan.beamNumber;
    const std::string project = Field(gPrjName, sizeof gPrjName);
    // 2. The title above the head: on the part that goes on from an earlier sheet the title
    // says that it goes on, as every continued table does.
    {
        FontScope font(dc, height);
        DrawAnchoredText(dc, x + static_cast<int>(92 * gDraw.unitsPerMm),
                         bottom - static_cast<int>((l.firstMm + l.rowMm + 15) * gDraw.unitsPerMm),
                         Str(shown.first == 0 ? kTitle : kTitleMore), TextAnchor::BaselineCentre);
    }
    // Every row is formed in its turn (the position numbers run on); the sheet draws its own.
    int k = 0;
    const auto row = [&](const SpecRowTexts& texts) {
        if (k >= shown.first && k < shown.first + shown.count)
            DrawSpecRow(dc, x, l.Baseline(k - shown.first), height, texts);
        ++k;
    };
    const auto head = [&](int id) {
        SpecRowTexts t;
        t.groupHead = Str(id);
        row(t);
    };
    // 3. The beam.
    {
        const std::string pos = Format(Str(11506), number);
        const int last = beam.firstSheet + beam.sheetCount - 1;
        const std::string des =
            beam.sheetCount == 1
                ? Format(Str(11507), static_cast<short>(beam.firstSheet))
                : Format(Str(11508), static_cast<short>(beam.firstSheet), static_cast<short>(last));
        const std::string name = Format(Str(11509), number);
        SpecRowTexts t;
        t.position = pos.c_str();
        t.designation = des.c_str();
        t.name = name.c_str();
        row(t);
    }
    // 4. Assemblies and details.
    head(kAssemblies);
    int position = 1;
    const auto products = [&](const BalkaProduct* list, int count, int headId, int desId,
                              int nameId) {
        if (count <= 0) return;
        head(headId);
        for (int i = 0; i < count; ++i) {
            const std::string pos = Format("%hd", static_cast<short>(position++));
            const std::string des =
                Format(Str(desId), project.c_str(), static_cast<short>(list[i].mark));
            const std::string name = Format(Str(nameId), static_cast<short>(list[i].mark));
            const std::string n = Format("%hd", static_cast<short>(list[i].count));
            const std::string mass = Format("%4.2f", static_cast<double>(list[i].unitMass));
            SpecRowTexts t;
            t.position = pos.c_str();
            t.designation = des.c_str();
            t.name = name.c_str();
            t.count = n.c_str();
            t.mass = mass.c_str();
            row(t);
        }
    };
    // 5, 6. Cages and meshes.
    products(cages, cageCount, kCagesHead, 11510, kCageName);
    products(meshes, meshCount, kMeshesHead, 11511, kMeshName);
    // 7. Details.
    bool starred = false;
    if (detailCount > 0) {
        head(kDetailsHead);
        const std::string longClass = Field(beam.longClassText, 8);
        const std::string transClass = Field(beam.transClassText, 8);
        const std::string longStd = Field(beam.longStandardText, 25);
        const std::string transStd = Field(beam.transStandardText, 25);
        for (int i = 0; i < detailCount; ++i) {
            const BalkaDetail& d = details[i];
            const std::string& cls = d.kind == kDetailSide    ? std::string("A-I")
                                     : d.kind == kDetailCross ? transClass
                                                              : longClass;
            const std::string& std = d.kind == kDetailCross ? transStd : longStd;
            const std::string name =
                Format("%g %s %s L=%g", static_cast<double>(d.diameter), cls.c_str(), std.c_str(),
                       static_cast<double>(d.length));
            const std::string pos =
                Format(d.starred ? "%hd*" : "%hd", static_cast<short>(position++));
            const std::string n = Format("%hd", static_cast<short>(d.count));
            const std::string mass = Format("%4.2f", static_cast<double>(d.unitMass));
            starred = starred || d.starred != 0;
            SpecRowTexts t;
            t.position = pos.c_str();
            t.name = name.c_str();
            t.diameterSign = true;
            t.count = n.c_str();
            t.mass = mass.c_str();
            row(t);
        }
    }
    // 8. Materials: the concrete of the beam.
    head(kMaterialsHead);
    {
        const std::string name = ConcreteDesignation();
        const std::string volume =
            Format(Str(11513), static_cast<double>(firstSpan.concreteVolume));
        SpecRowTexts t;
        t.name = name.c_str();
        t.designation = Str(11512);
        t.note = volume.c_str();
        row(t);
    }
    // 10. The note on the starred positions.
    if (starred && part.last) {
        FontScope font(dc, height);
        const std::string note = Format(Str(11514), gBeamAll.docReg.detFirstSheet);
        DrawAnchoredText(dc, x + static_cast<int>(5 * gDraw.unitsPerMm),
                         bottom - static_cast<int>(2 * gDraw.unitsPerMm), note.c_str(),
                         TextAnchor::BaselineLeft);
    }
    // 11. The grid.
    UseLineStyle(dc, ThinLine());
    DrawSpecHead(dc, x, bottom - static_cast<int>(l.rowMm * gDraw.unitsPerMm), l.rowMm, shown.count,
                 shown.count, 0);
}

SpecRowRange BalkaSpecRowsShown(const SpecRowRange& part, int cageCount, int meshCount,
                                int detailCount) {
    // The headings: "Сборочные единицы и детали", each group's and the materials'.
    std::vector<int> heads{1};
    int r = 2;
    for (int n : {cageCount, meshCount, detailCount}) {
        if (n <= 0) continue;
        heads.push_back(r);
        r += n + 1;
    }
    heads.push_back(r);
    const auto isHead = [&](int k) {
        return std::find(heads.begin(), heads.end(), k) != heads.end();
    };
    // The headings that stand right before a part's boundary go over it with their first row.
    const auto moved = [&](int boundary) {
        int n = 0;
        while (boundary - n - 1 > 0 && isHead(boundary - n - 1)) ++n;
        return n;
    };
    SpecRowRange shown = part;
    if (part.first > 0) {
        const int n = moved(part.first);
        shown.first -= n;
        shown.count += n;
    }
    if (!part.last) shown.count -= moved(part.first + part.count);
    if (shown.count < 0) shown.count = 0;
    return shown;
}
