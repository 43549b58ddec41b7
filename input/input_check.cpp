// The input check entry: header copy, scheme check, and the report to the messages file.
#include "input/input_check.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fileprint.h"
#include "core/program_state.h"
#include "input/input_ranges.h"
#include "input/scheme_check.h"
#include "platform/files.h"
#include "platform/string_table.h"
#include "records/project_file.h"
#include "records/results_file.h"

namespace {

// Writes the messages to the messages file; a 1000th one first becomes the overflow message.
// False when the file could not be written (the reason is in gFilePrint.Error()).
bool WriteReport(const std::string& path, int group, std::int16_t* ids, char (*texts)[kMsgTextSize],
                 int count) {
    if (!gFilePrint.TryOpenText(path.c_str(), "w", 60, 78, 0)) return false;
    for (int i = 0; i < count; ++i) {
        if (i == kMsgCapacity - 1) {
            ids[i] = MSG_OVERFLOW;
            FormatMessage(texts[i], MSG_OVERFLOW, group);
            WriteMessageRecord(texts[i], ids[i], 0);
            break;
        }
        WriteMessageRecord(texts[i], ids[i], 0);
    }
    return gFilePrint.Close();
}

}  // namespace

int CheckInputData(int group, const InputCheckData& data, const INPUTBLOCK& input,
                   std::int16_t* ids, char (*texts)[kMsgTextSize], std::int32_t* error, int mode,
                   bool autoArm, WindowRef owner) {
    std::string path;
    if (mode == kCheckReport) {
        // Without an open project there is no results path and no messages file.
        if (gResultPath[0] != '\0') path = MessagesFilePath(gResultPath);
        if (!path.empty()) DeleteFile(path);
    }
    *error = 0;
    SchemeInput in;
    std::memcpy(&in.head, &input.head, kInputHeadCountsBytes);
    if (mode == kCheckReport) {
        // The input pages do not split: their members are the generated ones.
        in.head.beamCount = static_cast<std::int16_t>(input.beamGenCount);
        in.head.wallCount = static_cast<std::int16_t>(input.wallGenCount);
        in.head.slabCount = static_cast<std::int16_t>(input.slabGenCount);
    }
    in.uzel = data.uzel;
    in.kolon = data.kolon;
    in.balka = data.balka;
    in.stena = data.stena;
    in.plita = data.plita;
    in.dira = data.dira;
    in.balkaArm = data.balkaArm;
    in.lines = data.lines;
    in.genWallCount = input.wallGenCount;
    in.genBeamCount = input.beamGenCount;
    in.autoArm = autoArm;
    CheckMessages msgs{ids, texts, 0};
    // Numbers the program cannot design or draw are reported first, naming their elements; the
    // scheme check, which computes with them, then does not run.
    const int outOfRange = CheckElementRanges(in, input, group, [&msgs, error](const char* text) {
        if (msgs.count >= kCheckMessageLimit) return;
        msgs.ids[msgs.count] = kMsgOutOfRange;
        std::snprintf(msgs.texts[msgs.count], kMsgTextSize, "%s", text);
        ++msgs.count;
        *error = 1;
    });
    const int count = outOfRange > 0 ? msgs.count : CheckShema(in, msgs, error, mode);
    if (mode == kCheckReport && count > 0) {
        std::string text = Str(kMsgInputErrors);
        // A messages file that the user's folders do not let us write is said in the same box;
        // the input stays as it is.
        if (!path.empty() && !WriteReport(path, group, ids, texts, count)) {
            text += "\n" + MessagesFileFailure(path.c_str(), gFilePrint.Error());
        }
        // The caption is the title of the main windows, with the open project in it.
        GetUi().MessageBox(owner, text, gTitle, BoxIcon::Stop, BoxButtons::Ok);
    }
    return count;
}
