// Texts of the program's string table copied into the shared result buffer.
#pragma once

// Result buffer of LoadStr (overwritten by the next call).
extern char gStrBuf[512];

// String `id` of the program's string table copied into gStrBuf (at most 511 bytes, CP1251);
// nullptr when the table has no such string.
char* LoadStr(int id);
