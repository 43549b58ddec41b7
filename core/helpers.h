// Shared helpers of every subsystem: strings, the program path, message boxes, printer choice,
// rounding to a step, element-number lists, bit sets and strict number parsing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/ui.h"

// --- Strings and paths ---------------------------------------------------------------------

// Room of every path buffer: a path of at most kMaxPath - 1 bytes and its terminating zero. A
// longer path is refused with a message, never cut (a cut path names another file).
inline constexpr std::size_t kMaxPath = 260;

// Result buffer of LoadStr (overwritten by the next call).
extern char gStrBuf[512];
// Result buffer of GetProgramPath (overwritten by the next call).
extern char gPathBuf[kMaxPath];

// Most bytes of a path shown inside a message: a longer one keeps its start and its end around
// "...", so that the message and the reason after the path still fit a box.
inline constexpr std::size_t kMessagePathBytes = 120;
// `path` as a message shows it (see kMessagePathBytes).
std::string PathForMessage(std::string_view path);

// String `id` of the program's string table copied into gStrBuf (at most 511 bytes, CP1251);
// nullptr when the table has no such string.
char* LoadStr(int id);
// The program's folder followed by the file name and extension of `fileName` (any drive or
// folder in it is dropped), in gPathBuf.
char* GetProgramPath(const char* fileName);

// --- Message boxes ---------------------------------------------------------------------------

// Owner of MsgBox; nothing assigns it, so the boxes have no owner.
extern WindowRef gMsgOwner;

// printf into 256 bytes (longer texts are cut); box with owner gMsgOwner, empty caption, stop
// icon and OK. Returns 0.
int MsgBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same without owner.
int MsgBoxNoOwner(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with an explicit owner.
int MsgBoxOwner(WindowRef owner, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Up to four text lines ended by nullptr, shown with MsgBoxNoOwner; then the program ends with
// exit code 1. Lines after the fourth are not shown.
[[noreturn]] void FatalBox(const char* line, ...);
// Box with string `id` as text (at most 511 bytes), caption "Ошибка" (string 10000), stop icon
// and OK; returns the answer.
int ErrorBoxId(WindowRef owner, int id);
// The same with the given text (cut at 511 bytes).
int ErrorBox(WindowRef owner, const char* text);

// --- Menu state and printer ------------------------------------------------------------------

// State of menu command 3000 + i at index i: 0 greyed, 1 enabled, 2 enabled and checked.
extern std::uint8_t gMenuState[100];

// The printer settings of the last successful ChoosePrinter (the output stage takes paper size
// and orientation from them and releases them after printing); empty before.
extern std::unique_ptr<PrinterSettings> gPrinterDevMode;

// The printer chooser, starting from the default printer each time. On OK the choice replaces
// gPrinterDevMode and is returned; on Cancel nullptr and nothing changes.
PrinterSettings* ChoosePrinter(WindowRef owner);

// --- Window placement ------------------------------------------------------------------------

// Left and top that centre a window of `size` over `reference`: each halved difference is
// truncated toward zero and a negative left or top becomes 0.
void CenteredPosition(const RECT& reference, const RECT& window, std::int32_t& left,
                      std::int32_t& top);

// --- Numbers -------------------------------------------------------------------------------

// Rounds *length to a multiple of step. Mode 0 truncates to the step below; 1 goes up only when
// the fraction of a step is above 0.5; 2 goes up when it is above 0.0001 of a step; any other
// mode leaves the length alone. A negative length rounds toward zero in every mode.
void RoundToStep(float* length, int mode, float step);

// Error bits of ParseNumberList (bit n of errors[0]).
enum : std::uint8_t {
    kListNotInteger = 1 << 0,  // an item is not an integer
    kListSyntax = 1 << 1,      // a list starting with r/R/-, a bad range end or step
    kListEmpty = 1 << 2,       // the list yields no number
    kListBackward = 1 << 3,    // a range whose end is below its start
    kListOutOfRange = 1 << 4,  // a number outside 1..max
    kListRepeated = 1 << 5,    // a number given twice
};

// Reads a list of element numbers separated by blanks or ';': "a-b" is a..b, "a r b s" is a, a+s,
// ... up to b. The numbers found go to `numbers` in ascending order (room for `max`) and their
// count to *count; errors[0] gets the error bits. Returns 1 when bit 0..3 is set, -1 when only
// bit 4 or 5 is, else 0. A step below 1 is a syntax error.
int ParseNumberList(const char* text, std::uint16_t max, std::uint16_t* count,
                    std::uint16_t* numbers, std::uint8_t* errors);

// Bit n (n >= 0) of a byte array, least significant bit first.
int IsBitSet(const std::uint8_t* bits, int n);
void SetBit(std::uint8_t* bits, int n);

// The number of a dialog field as "%g" reads it: 1 and *value set, or 0 and *value 0.0 when the
// text is empty or holds no finite number.
int ParseDlgNumber(const char* text, float* value);
// A value as a dialog field shows it: "%g".
std::string FormatDlgNumber(float value);

// Strict parsers. Leading spaces are skipped; *error is 0 on success, 1 otherwise (result 0).
// ParseDouble: the rest must be one finite number; an empty or blank text is 0.0 without error.
double ParseDouble(const char* text, std::uint8_t* error);
// ParseInt: base 10, nothing may follow; an empty text is an error.
int ParseInt(const char* text, std::uint8_t* error);
// ParseUnsigned: as ParseInt, and a minus sign is an error too.
unsigned ParseUnsigned(const char* text, std::uint8_t* error);

// --- Bitmaps --------------------------------------------------------------------------------

// Copies a picture unscaled to (rect.left, rect.top); rect.right and rect.bottom are the width and
// height of the part copied (callers pass rectangles whose left and top are 0). Nothing is drawn
// for an empty picture.
void DrawBitmap(Dc& dc, const RECT& rect, const DcBitmap& bitmap);

// Copies n bytes forward, one at a time (overlapping copies repeat the leading bytes).
void CopyBytes(void* destination, const void* source, std::size_t n);
