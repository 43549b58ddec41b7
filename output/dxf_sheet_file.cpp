// The DXF file of a sheet of the open project.
#include "output/dxf_sheet_file.h"

#include <cstring>
#include <string>

#include "graphics/dxf_file.h"
#include "records/project_file.h"

int OpenDxfFile(int sheet, bool productSet, int format) {
    std::string result(gResultPath, strnlen(gResultPath, sizeof(gResultPath)));
    return OpenDxfFileAt(DxfFilePath(result, productSet, sheet), format);
}
