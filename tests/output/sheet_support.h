// Test support of the sheet pages: DXF entities read back from a sheet file, lines of a
// recording device, and the drawing state of a fresh page.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/dc.h"

// One entity of a DXF file's ENTITIES section: its type, layer and group values (the handle
// group 5 left out, so that tests do not depend on the handle numbering).
struct SheetEntity {
    std::string type;
    std::string layer;
    std::multimap<int, std::string> groups;
    double Real(int code) const;  // the first value of the group as a number (0 when missing)
    std::string Str(int code) const;
};

// The entities of a DXF file (POLYLINE, VERTEX and SEQEND each as an entity of its own).
std::vector<SheetEntity> ReadDxfEntities(const std::string& path);
// The entities of a type, optionally on one layer.
std::vector<SheetEntity> EntitiesOf(const std::vector<SheetEntity>& all, const std::string& type,
                                    const std::string& layer = "");
// The texts of the TEXT entities (CP1251 as written).
std::vector<std::string> TextsOf(const std::vector<SheetEntity>& all);

// A line of a drawing in device units, or in DXF 0.1 mm with the Y axis upward.
struct Seg {
    double x1, y1, x2, y2;
    friend bool operator==(const Seg&, const Seg&) = default;
};
std::vector<Seg> LinesOf(const std::vector<SheetEntity>& all, const std::string& layer = "");
// The line segments of MoveToEx/LineTo pairs of a recording device.
std::vector<Seg> DeviceLines(const std::vector<std::string>& calls);

class RecordingDc;
// A recording device as a printer: paper of pw x ph units, printable area hr x vr with the given
// offsets, dpiX x dpiY units per inch.
void SetPrinterCaps(RecordingDc& dc, int pw, int ph, int hr, int vr, int offX, int offY,
                    int dpiX = 300, int dpiY = 300);

// gDraw as a fresh DXF page of the given format and orientation with its pens made.
void ResetPageState(int format = 1, bool portrait = true);

// A scratch folder under the build's test scratch area.
std::string OutputScratchDir(const std::string& name);

// Reads every file back with tests/tools/dxf_check.py; a test failure for each that it refuses.
void CheckDxfFiles(const std::vector<std::string>& paths);

// UTF-8 source text as the CP1251 bytes the program writes.
std::string W(const char* utf8);
