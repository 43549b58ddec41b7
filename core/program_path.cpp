// Paths of the files that live beside the program.
#include "core/program_path.h"

#include <string>

#include "platform/paths.h"

namespace {

// The path of the last call, whole: a program folder of any depth names its own files.
std::string gProgramPathText;

}  // namespace

const char* GetProgramPath(const char* fileName) {
    gProgramPathText = ProgramFolder();
    gProgramPathText += FileNamePart(fileName ? fileName : "");
    return gProgramPathText.c_str();
}
