// The state table of the project commands.
#include "app/menu_state.h"

#include <cstring>

#include "app/commands.h"
#include "core/program_state.h"

namespace {

// Keeps one state byte per project command in gMenuState, at the id less 3000, so command 3014
// sits in entry 14. Each public function fills ranges, both ends included, then applies the table
// to the windows once. The open and closed states leave commands outside their ranges, such as
// 3006 to 3013, as they were.
void Set(int first, int last, std::uint8_t state) {
    for (int id = first; id <= last; ++id) gMenuState[id - 3000] = state;
}

}  // namespace

void ResetMenuState() {
    std::memset(gMenuState, 0, sizeof gMenuState);
    Set(3001, 3002, 1);
    Set(3003, 3005, 0);
    Set(3006, 3014, 1);
    Set(3015, 3015, 0);
    Set(3016, 3022, 1);
    Set(3023, 3023, 0);
    Set(3024, 3025, 1);
    Windows().ApplyMenuState();
}

void SetMenuStateProjectOpen() {
    Set(3001, 3005, 1);
    Set(3014, 3014, 0);
    Set(3015, 3022, 1);
    Windows().ApplyMenuState();
}

void SetMenuStateProjectClosed() {
    Set(3001, 3002, 1);
    Set(3003, 3005, 0);
    Set(3014, 3014, 1);
    Set(3015, 3015, 0);
    Set(3016, 3016, 1);
    Windows().ApplyMenuState();
}
