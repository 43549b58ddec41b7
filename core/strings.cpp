// Texts of the program's string table copied into the shared result buffer.
#include "core/strings.h"

#include "core/text_copy.h"
#include "platform/string_table.h"

char gStrBuf[512];

char* LoadStr(int id) {
    const char* text = FindString(id);
    if (!text) return nullptr;
    CopyText(gStrBuf, sizeof gStrBuf, text);
    return gStrBuf;
}
