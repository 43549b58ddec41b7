// The program's message boxes: formatted boxes, the fatal box that ends the program, error boxes.
#include "core/message_boxes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/text_copy.h"
#include "platform/string_table.h"

// Builds the text of each box and passes it to the UI with a caption from the string table. The
// printf-style boxes share one formatter, and FatalBox goes through MsgBoxNoOwner before it ends
// the program. FillPathMessage puts the other values in first and the path last, because
// PathForMessage can only tell how much of the path fits once the rest of the text is known.
WindowRef gMsgOwner = nullptr;

namespace {

constexpr int kStrProductName = 1;  // "ЗЕМБРАЛ"
constexpr int kStrError = 10000;    // "Ошибка"

int ShowFormatted(WindowRef owner, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    GetUi().MessageBox(owner, text, ProgramCaption(), BoxIcon::Stop, BoxButtons::Ok);
    return 0;
}

}  // namespace

const char* ProgramCaption() { return Str(kStrProductName); }

// Expects a format whose only open conversion is the path's "%s"; those two bytes do not count,
// since the path replaces them.
std::string PathForMessage(const char* format, const std::string& path) {
    const size_t formatBytes = std::strlen(format);
    const size_t placeholder = std::strstr(format, "%s") ? 2 : 0;
    const size_t fixed = formatBytes - placeholder;
    // The sizes are unsigned, so the comparison must come before the subtraction, which would wrap
    // for a long format.
    const size_t room = kMessageRoom - 1 > fixed ? kMessageRoom - 1 - fixed : 0;
    if (path.size() <= room) return path;
    static constexpr char kGap[] = "...";
    const size_t gap = sizeof kGap - 1;
    // There is no room for any of the path, so only as many dots as fit are returned.
    if (room <= gap) return std::string(kGap, room);
    // The end of the path (its file name) matters most: two thirds of the room are the end's.
    const size_t keep = room - gap;
    // A room of 50 leaves 47 bytes: tail 31, head 16, and with the gap 50 again.
    const size_t tail = keep * 2 / 3;
    const size_t head = keep - tail;
    return path.substr(0, head) + kGap + path.substr(path.size() - tail);
}

// Conversions are matched to values by order, not by type, and each must be two characters long,
// such as "%s" or "%d". With "%s: error %d", the values "a.txt" and "5" and pathAt 0, the text
// becomes "%s: error 5", and PathForMessage counts 9 fixed bytes.
std::string FillPathMessage(const char* format, std::initializer_list<std::string_view> values,
                            std::size_t pathAt) {
    // Every value but the path goes in first; the path's conversion stays for PathForMessage.
    std::string text = format;
    std::size_t pathPlace = std::string::npos;
    std::size_t at = 0;
    std::size_t index = 0;
    for (std::string_view value : values) {
        at = text.find('%', at);
        while (at != std::string::npos && text.compare(at, 2, "%%") == 0)
            at = text.find('%', at + 2);
        // Values left over when the conversions run out are dropped.
        if (at == std::string::npos || at + 1 >= text.size()) break;
        if (index == pathAt) {
            text.replace(at, 2, "%s");
            // The place is remembered because an inserted value may itself contain "%s". It stays
            // valid, as later replacements all lie to its right.
            pathPlace = at;
            at += 2;
        } else {
            text.replace(at, 2, value);
            // Stepping past the value keeps a percent sign inside it from being taken for a
            // conversion.
            at += value.size();
        }
        ++index;
    }
    if (pathPlace == std::string::npos || pathAt >= values.size())
        return text.substr(0, kMessageRoom - 1);
    const std::string path(values.begin()[pathAt]);
    const std::string shown = PathForMessage(text.c_str(), path);
    text.replace(pathPlace, 2, shown);
    return text.substr(0, kMessageRoom - 1);
}

int MsgBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowFormatted(gMsgOwner, format, args);
    va_end(args);
    return 0;
}

int MsgBoxNoOwner(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowFormatted(nullptr, format, args);
    va_end(args);
    return 0;
}

// Fewer than four lines must be followed by nullptr, the only end mark the loop knows.
void FatalBox(const char* line, ...) {
    const char* lines[4] = {line, nullptr, nullptr, nullptr};
    int count = line ? 1 : 0;
    va_list args;
    va_start(args, line);
    while (count > 0 && count < 4) {
        const char* next = va_arg(args, const char*);
        if (!next) break;
        lines[count++] = next;
    }
    va_end(args);
    switch (count) {
        case 0:
            MsgBoxNoOwner("%s", "");
            break;
        case 1:
            MsgBoxNoOwner("%s", lines[0]);
            break;
        case 2:
            MsgBoxNoOwner("%s\n%s", lines[0], lines[1]);
            break;
        case 3:
            MsgBoxNoOwner("%s\n%s\n%s", lines[0], lines[1], lines[2]);
            break;
        default:
            MsgBoxNoOwner("%s\n%s\n%s\n%s ", lines[0], lines[1], lines[2], lines[3]);
            break;
    }
    EndProgram(1);
}

// The text is shown as it is, without printf formatting.
void InfoBox(WindowRef owner, const std::string& text) {
    GetUi().MessageBox(owner, text, ProgramCaption(), BoxIcon::Information, BoxButtons::Ok);
}

// Both texts are cut to their local buffers before the box opens.
int ErrorBox(WindowRef owner, const char* text) {
    char body[512];
    char caption[512];
    CopyText(body, sizeof body, text);
    CopyText(caption, sizeof caption, Str(kStrError));
    return GetUi().MessageBox(owner, body, caption, BoxIcon::Stop, BoxButtons::Ok);
}

int ErrorBoxId(WindowRef owner, int id) { return ErrorBox(owner, Str(id)); }
