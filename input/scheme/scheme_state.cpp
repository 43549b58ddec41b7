// The scheme view's program-wide state and the layer matrix of a fresh window.
#include "input/scheme/scheme_state.h"

// Keeps the scheme view's globals and answers three questions about them: which layers a fresh
// window shows, whether a layer is on, and which element index a view highlights. Requests to the
// scheme window go through function pointers in gHooks, so page logic can ask for a repaint
// without knowing the toolkit.
std::int32_t gShemView = SHEMVIEW_UZEL;
WindowRef gShemWnd = nullptr;
std::int32_t gShemLayers[kShemViewCount][kShemSlotCount] = {};
std::int32_t gShemZoom = 0;
ShemScroll gShemScrollV;
ShemScroll gShemScrollH;
std::uint16_t gArmBalkaCur = 0;
std::uint16_t gArmPlitaCur = 0;
std::uint16_t gArmKolonCur = 0;
std::int32_t gShemPortrait = 0;
RECT gShemFrame;
POINT gShemTitlePos;
float gShemPixPerMm = 0.0f;

namespace {

ShemWindowHooks gHooks;

void Show(std::int32_t view, std::initializer_list<int> slots) {
    for (int slot : slots) gShemLayers[view][slot] = 1;
}

}  // namespace

void ResetShemLayers() {
    for (auto& view : gShemLayers) {
        // Show only ever writes ones, so a layer switched on earlier would stay on without this
        // clearing pass.
        for (auto& slot : view) slot = 0;
    }
    Show(SHEMVIEW_UZEL, {0, 1});
    Show(SHEMVIEW_KOLON, {0, 1, 2, 3});
    Show(SHEMVIEW_BALKA, {0, 1, 4, 5});
    Show(SHEMVIEW_STENA, {0, 1, 6, 7});
    Show(SHEMVIEW_PLITA, {0, 1, 8, 9});
    Show(5, {0, 1});
    Show(SHEMVIEW_ARMPLIT, {0, 1, 2, 4, 6, 8});
    Show(SHEMVIEW_ARMBALKA, {0, 1, 2, 4, 6});
    Show(SHEMVIEW_AXISHOR, {0, 1, 10, 11});
    Show(SHEMVIEW_AXISVER, {0, 1, 10, 11});
    Show(SHEMVIEW_ARMKOLON, {0, 1, 2, 4, 6});
}

bool ShemLayerOn(std::int32_t view, int slot) {
    if (view < 0 || view >= kShemViewCount || slot < 0 || slot >= kShemSlotCount) return false;
    return gShemLayers[view][slot] != 0;
}

std::uint16_t ShemSelectedIndex(std::int32_t view) {
    if (view == SHEMVIEW_ARMPLIT) return gArmPlitaCur;
    if (view == SHEMVIEW_ARMKOLON) return gArmKolonCur;
    return gArmBalkaCur;
}

void SetShemWindowHooks(const ShemWindowHooks& hooks) { gHooks = hooks; }

void InvalidateShemWindow() {
    // The window handle and the hooks are set separately, so a request goes out only when both are
    // there.
    if (gShemWnd && gHooks.invalidate) gHooks.invalidate();
}

void ShowShemWindow() {
    if (gShemWnd && gHooks.show) gHooks.show();
}

void UpdateShemWindow() {
    if (gShemWnd && gHooks.update) gHooks.update();
}
