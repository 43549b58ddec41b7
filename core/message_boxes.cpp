// The program's message boxes: formatted boxes, the fatal box that ends the program, error boxes.
#include "core/message_boxes.h"

#include <cstdarg>
#include <cstdio>

#include "core/text_cut.h"
#include "platform/string_table.h"

WindowRef gMsgOwner = nullptr;

namespace {

int ShowFormatted(WindowRef owner, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    GetUi().MessageBox(owner, text, "", BoxIcon::Stop, BoxButtons::Ok);
    return 0;
}

}  // namespace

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

int ErrorBox(WindowRef owner, const char* text) {
    char body[512];
    char caption[512];
    CopyCut(body, sizeof body, text ? text : "");
    CopyCut(caption, sizeof caption, Str(10000));
    return GetUi().MessageBox(owner, body, caption, BoxIcon::Stop, BoxButtons::Ok);
}

int ErrorBoxId(WindowRef owner, int id) { return ErrorBox(owner, Str(id)); }
