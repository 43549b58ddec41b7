// Look-up in the compiled-in string table (sorted by id at build time).
#include "platform/string_table.h"

#include <algorithm>

#include "string_table_data.h"

const char* FindString(int id) {
    const StringEntry* end = kStringTable + kStringTableSize;
    const StringEntry* it = std::lower_bound(
        kStringTable, end, id, [](const StringEntry& e, int key) { return e.id < key; });
    return (it != end && it->id == id) ? it->text : nullptr;
}

const char* Str(int id) {
    const char* text = FindString(id);
    return text != nullptr ? text : "";
}
