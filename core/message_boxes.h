// The program's message boxes: formatted boxes, the fatal box that ends the program, error boxes.
#pragma once

#include "platform/ui.h"

// Owner of MsgBox; nothing assigns it, so the boxes have no owner.
extern WindowRef gMsgOwner;

// printf into 256 bytes (longer texts are cut); box with owner gMsgOwner, empty caption, stop
// icon and OK. Returns 0.
int MsgBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same without owner.
int MsgBoxNoOwner(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Up to four text lines ended by nullptr, shown with MsgBoxNoOwner; then the program ends with
// exit code 1. Lines after the fourth are not shown.
[[noreturn]] void FatalBox(const char* line, ...);
// Box with string `id` as text (at most 511 bytes), caption "Ошибка" (string 10000), stop icon
// and OK; returns the answer.
int ErrorBoxId(WindowRef owner, int id);
// The same with the given text (cut at 511 bytes).
int ErrorBox(WindowRef owner, const char* text);
