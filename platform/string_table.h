// The program's compiled-in string table: CP1251 texts by number, built from resources/strings/.
#pragma once

// The text of string `id` in CP1251, or nullptr when the table has no such string.
const char* FindString(int id);
