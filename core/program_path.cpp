// Paths of the files that live beside the program.
#include "core/program_path.h"

#include <string>

#include "core/text_copy.h"
#include "platform/paths.h"

char gPathBuf[kMaxPath];

char* GetProgramPath(const char* fileName) {
    std::string path = ProgramFolder();
    path += FileNamePart(fileName ? fileName : "");
    CopyText(gPathBuf, sizeof gPathBuf, path.c_str());
    return gPathBuf;
}
