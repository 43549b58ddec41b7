// The program's compiled-in string table: CP1251 texts by number, built from resources/strings/.
#pragma once

// The text of string `id` in CP1251, or nullptr when the table has no such string.
const char* FindString(int id);

// The text of string `id` in CP1251, or "" when the table has no such string: the look-up for
// every text that is shown, written or parsed as it stands.
const char* Str(int id);
