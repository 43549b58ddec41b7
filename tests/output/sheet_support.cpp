// Test support of the sheet pages.
#include "sheet_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"

// A group the entity doesn't have reads as 0.0, the same as a stored zero, so a check that a group
// is present has to look in groups itself.
double SheetEntity::Real(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? 0.0 : std::atof(it->second.c_str());
}

std::string SheetEntity::Str(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? std::string() : it->second;
}

// A DXF file is a run of line pairs, a group code and then its value. Reading starts after the
// ENTITIES name and stops at ENDSEC; without that section the result is empty, because the search
// leaves the index at the end of the lines.
std::vector<SheetEntity> ReadDxfEntities(const std::string& path) {
    std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(path));
    std::vector<SheetEntity> out;
    size_t i = 0;
    while (i + 1 < lines.size() && !(lines[i] == " 2" && lines[i + 1] == "ENTITIES")) ++i;
    i += 2;
    SheetEntity* current = nullptr;
    while (i + 1 < lines.size()) {
        const int code = std::atoi(lines[i].c_str());
        const std::string& value = lines[i + 1];
        i += 2;
        if (code == 0) {
            if (value == "ENDSEC") break;
            // Code 0 opens a new entity. The push can move the vector's storage, so current is
            // taken again right after it.
            out.push_back(SheetEntity{value, "", {}});
            current = &out.back();
            continue;
        }
        // Pairs ahead of the first entity have no owner, and group 5 is the entity's handle;
        // neither is kept.
        if (!current || code == 5) continue;
        if (code == 8 && current->layer.empty()) current->layer = value;
        current->groups.emplace(code, value);
    }
    return out;
}

// An empty layer matches entities on every layer, and file order is kept.
std::vector<SheetEntity> EntitiesOf(const std::vector<SheetEntity>& all, const std::string& type,
                                    const std::string& layer) {
    std::vector<SheetEntity> out;
    for (const SheetEntity& e : all) {
        if (e.type == type && (layer.empty() || e.layer == layer)) out.push_back(e);
    }
    return out;
}

std::vector<std::string> TextsOf(const std::vector<SheetEntity>& all) {
    std::vector<std::string> out;
    for (const SheetEntity& e : all) {
        if (e.type == "TEXT") out.push_back(e.Str(1));
    }
    return out;
}

// Groups 10 and 20 hold the start point of a LINE, 11 and 21 its end.
std::vector<Seg> LinesOf(const std::vector<SheetEntity>& all, const std::string& layer) {
    std::vector<Seg> out;
    for (const SheetEntity& e : EntitiesOf(all, "LINE", layer)) {
        out.push_back(Seg{e.Real(10), e.Real(20), e.Real(11), e.Real(21)});
    }
    return out;
}

// Replays the recorded calls with a pen position that starts at 0, 0. "MoveToEx 10 20", "LineTo 30
// 20", "LineTo 30 50" give the segments 10,20 to 30,20 and 30,20 to 30,50; other calls are
// ignored.
std::vector<Seg> DeviceLines(const std::vector<std::string>& calls) {
    std::vector<Seg> out;
    double x = 0, y = 0;
    for (const std::string& c : calls) {
        double a = 0, b = 0;
        if (std::sscanf(c.c_str(), "MoveToEx %lf %lf", &a, &b) == 2) {
            x = a;
            y = b;
        } else if (std::sscanf(c.c_str(), "LineTo %lf %lf", &a, &b) == 2) {
            out.push_back(Seg{x, y, a, b});
            x = a;
            y = b;
        }
    }
    return out;
}

// pw and ph are the whole paper, hr and vr its printable part, and offX and offY the offset of
// that part from the paper's corner, all in device pixels.
void SetPrinterCaps(RecordingDc& dc, int pw, int ph, int hr, int vr, int offX, int offY, int dpiX,
                    int dpiY) {
    dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    dc.SetDeviceCap(LOGPIXELSX, dpiX);
    dc.SetDeviceCap(LOGPIXELSY, dpiY);
    dc.SetDeviceCap(PHYSICALWIDTH, pw);
    dc.SetDeviceCap(PHYSICALHEIGHT, ph);
    dc.SetDeviceCap(HORZRES, hr);
    dc.SetDeviceCap(VERTRES, vr);
    dc.SetDeviceCap(PHYSICALOFFSETX, offX);
    dc.SetDeviceCap(PHYSICALOFFSETY, offY);
}

void ResetPageState(int format, bool portrait) {
    // The reset comes first, since it would wipe the values set below.
    gDraw = DRAWSTATE{};
    MakeDrawPens(0);
    gDraw.dxfTop = 0;
    gDraw.unitsPerMm = 10.0f;
    gDraw.devScale = 1.0f;
    gDraw.textH1 = gDraw.textH2 = gDraw.textH3 = 45;
    gDraw.textH4 = 47;
    // Format 2 is A3 and any other value gives the A4 sizes. In all four cases the bottom of page
    // equals dxfSheetH, e.g. 2920 for A4 portrait.
    const bool a3 = format == 2;
    if (portrait) {
        gDraw.dxfSheetH = a3 ? 4150 : 2920;
        gDraw.page = a3 ? RECT{50, 200, 2920, 4150} : RECT{200, 50, 2050, 2920};
    } else {
        gDraw.dxfSheetH = a3 ? 2920 : 2050;
        gDraw.page = a3 ? RECT{200, 50, 4150, 2920} : RECT{50, 200, 2920, 2050};
    }
}

// Tests that pass the same name within one process share a folder.
std::string OutputScratchDir(const std::string& name) {
    // Made afresh once per run, so that the files of one test stay for its checks.
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    // The process's own folder: tests of other processes run beside it.
    if (it == made.end()) {
        it =
            made.emplace(name, ScratchDir("output_" + name + "_" + std::to_string(getpid()))).first;
    }
    return it->second;
}

// EXPECT_EQ doesn't stop the test, so one run reports every failing file with its checker output.
void CheckDxfFiles(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        DxfCheckResult r = RunDxfCheck(p);
        EXPECT_EQ(r.status, 0) << p << "\n" << r.output;
    }
}

std::string W(const char* utf8) { return Utf8ToCp1251(utf8); }
