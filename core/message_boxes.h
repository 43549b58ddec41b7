// The program's message boxes: formatted boxes, the fatal box that ends the program, error boxes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/ui.h"

// The bound of a message text (a box shows at most this many bytes).
inline constexpr std::size_t kMessageRoom = 256;

// A path as a message shows it: whole when the message `format` (holding one "%s") leaves room
// for it within kMessageRoom, else its beginning and its end (the file name) joined by "...".
std::string PathForMessage(const char* format, const std::string& path);
// The text of `format` with its conversions ("%s", "%d") filled in order by `values`, the one at
// `pathAt` being a path: the other values stand whole and the path is shortened in its middle so
// that the whole text fits kMessageRoom, its reason after the path included.
std::string FillPathMessage(const char* format, std::initializer_list<std::string_view> values,
                            std::size_t pathAt = 0);

// The caption of the program's boxes: its product name "ЗЕМБРАЛ" (string 1). Every box the
// program shows carries it, except the error boxes of the drawings, captioned "Ошибка".
const char* ProgramCaption();

// Owner of MsgBox; nothing assigns it, so the boxes have no owner.
extern WindowRef gMsgOwner;

// printf into 256 bytes (longer texts are cut); box with owner gMsgOwner, the program's caption,
// stop icon and OK. Returns 0.
int MsgBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same without owner.
int MsgBoxNoOwner(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Up to four text lines ended by nullptr, shown with MsgBoxNoOwner; then the program ends with
// exit code 1. Lines after the fourth are not shown.
[[noreturn]] void FatalBox(const char* line, ...);
// A report that is no error (an output finished, or stopped by the user): the program's caption,
// the information icon and OK.
void InfoBox(WindowRef owner, const std::string& text);
// Box with string `id` as text (at most 511 bytes), caption "Ошибка" (string 10000), stop icon
// and OK; returns the answer.
int ErrorBoxId(WindowRef owner, int id);
// The same with the given text (cut at 511 bytes).
int ErrorBox(WindowRef owner, const char* text);
