// FILEPRINT: the paginated text writer, and the message records of the design messages file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/program_path.h"
#include "core/memory.h"

// Writes a text file line by line with fixed line and page geometry: characters gather in a line
// buffer, lines are cut hard after `charsPerLine` characters, lines are counted per page and, with
// page numbering on, pages are separated by a form feed and a numbered page header. Every line
// ends with CR LF. A failed open or write is a fatal file error; output to a closed object is
// ignored. All fields are zero while closed.
class FILEPRINT : public MEMORY {
public:
    using PageHook = void (*)(uint32_t data);

    FILEPRINT();
    ~FILEPRINT();
    FILEPRINT(const FILEPRINT&) = delete;
    FILEPRINT& operator=(const FILEPRINT&) = delete;

    // Opens the file for `lines` lines per page (at most 255) of `chars` characters (1 to 254, the
    // room of the line buffer); page numbering when `numbering` is non-zero. `mode` is the text
    // stream mode ("w" to write anew, "a" to append).
    void OpenText(const char* path, const char* mode, int lines, int chars, uint8_t numbering);
    // Opens as OpenText does, for a file in one of the user's folders: a file that cannot be
    // opened leaves the object closed and returns false, and a write that fails later (a full
    // disk) is kept instead of ending the program: the rest of the output is dropped and Close
    // returns false. Error() tells why in both cases.
    bool TryOpenText(const char* path, const char* mode, int lines, int chars, uint8_t numbering);
    // Ends the current line, finishes the page and closes the file. Nothing when closed. False
    // when a file opened with TryOpenText did not receive all of its lines.
    bool Close();
    // The system's error number of the last failed TryOpenText or of the failed writes of the
    // file closed last; 0 when none failed.
    int Error() const { return failure_; }
    // Goes to column n (from 1): a new line first when the line is past it or full, then blanks.
    // Column 0 ends the current line when it holds text.
    void GotoColumn(int n);
    void PutString(const char* text);
    void Write(const char* text, int n);
    void PutChar(char c);
    void PutChars(char c, int count);
    // The text at the left of the page headers (at most 40 characters).
    void SetTitle(const char* text);
    bool IsOpen() const { return file != nullptr; }

    char path[kMaxPath];
    FILE* file;
    int16_t pageNo;  // 0: no numbering; else the number of the next page header
    uint16_t vPos;   // vertical position on the page, lineHeight per line
    uint16_t hPos;   // horizontal position in the line, charWidth per character
    uint8_t charWidth;
    uint16_t lineHeight;
    int16_t charsPerLine;
    int16_t bodyLimit;  // a line end at or past it starts a new page
    int16_t lineLimit;  // a character arriving at or past it starts a new line
    uint16_t lineLen;
    char lastChar;
    char title[41];
    char* lineBuf;  // 256 bytes from the object's own list
    PageHook pageStartHook;
    PageHook pageEndHook;
    uint32_t hookData;

private:
    void Open(const char* path, const char* mode, int lines, int chars, uint8_t numbering);
    void ZeroFields();
    void PutRaw(const char* text);
    void FlushLine();
    void NewPage();
    void CallHook(PageHook hook);

    bool checked_ = false;  // opened with TryOpenText: failures are kept, not fatal
    int failure_ = 0;
};

// The reason of the system's error number `error` of a file that could not be written, in the
// user's words ("папка отсутствует", "диск заполнен", ...).
const char* FileFailureReason(int error);
// The text of a box saying that the file `path` (CP1251, shortened in its middle when the box
// has no room for all of it) could not be written, with the reason of the system's error number
// `error`: "Файл ...\nне записан: нет права записи."
std::string FileNotWrittenMessage(const std::string& path, int error);
// The text of a box saying that the messages file at `path` could not be written, with the reason
// of the system's error number `error` in the user's words.
std::string MessagesFileFailure(const char* path, int error);

// The writer of the design messages file.
extern FILEPRINT gFilePrint;

// Appends one record to the messages file through gFilePrint: a line "DES<id>", then a blank, the
// group part (string 2809 with the group number, when group is not 0) and the text, cut every
// line length. Returns 0.
int WriteMessageRecord(const char* text, int16_t id, int16_t group);

// The same record with the text of string `id` formatted with up to four numbers (the numbers
// after the first are for texts that take them; -1 marks one not given). A text whose
// conversions are not integer ones, or more than four, is written as it stands. Returns 0.
int WriteMessageRecordFmt(int16_t id, int16_t group, int16_t n1, int16_t n2 = -1, int16_t n3 = -1,
                          int16_t n4 = -1);
