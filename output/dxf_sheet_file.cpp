// The DXF file of a sheet of the open project.
#include "output/dxf_sheet_file.h"

#include <cstring>
#include <string>

#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "output/page_setup.h"
#include "records/project_file.h"

DxfExtents DxfSheetExtents(int format, bool landscape) {
    int w = 0, h = 0;
    SheetSizeMm(format, !landscape, &w, &h);
    // The sheet's border runs from the device origin over the sheet; DXF Y counts up from the
    // page's flip line.
    DxfExtents e;
    e.maxX = w;
    e.maxY = (gDraw.dxfTop + gDraw.dxfSheetH) * 0.1;
    e.minY = e.maxY - h;
    return e;
}

int OpenDxfFile(int sheet, bool productSet, int format) {
    std::string result(gResultPath, strnlen(gResultPath, sizeof(gResultPath)));
    const DxfExtents extents = DxfSheetExtents(format, gDoc.landscape == 1);
    return OpenDxfFileAt(DxfFilePath(result, productSet, sheet), format, &extents);
}
