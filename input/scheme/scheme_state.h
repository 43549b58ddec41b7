// The scheme view's program-wide state: the view each page sets, the layers, zoom and scroll
// bars of the scheme window, the elements the reinforcement pages highlight and the print frame.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/ui.h"

// Views of the scheme, one per kind of input page (view 5 has no page).
constexpr std::int32_t SHEMVIEW_UZEL = 0;
constexpr std::int32_t SHEMVIEW_KOLON = 1;
constexpr std::int32_t SHEMVIEW_BALKA = 2;
constexpr std::int32_t SHEMVIEW_STENA = 3;
constexpr std::int32_t SHEMVIEW_PLITA = 4;  // slabs and holes
constexpr std::int32_t SHEMVIEW_ARMPLIT = 6;
constexpr std::int32_t SHEMVIEW_ARMBALKA = 7;
constexpr std::int32_t SHEMVIEW_AXISHOR = 8;
constexpr std::int32_t SHEMVIEW_AXISVER = 9;
constexpr std::int32_t SHEMVIEW_ARMKOLON = 10;
constexpr int kShemViewCount = 11;

// Layer slots of a view; slots 12 to 19 exist but are never set.
constexpr int kShemSlotCount = 20;
constexpr int kShemLayerCount = 12;
constexpr int SHEMLAYER_UZEL = 0;
constexpr int SHEMLAYER_UZELNUM = 1;
constexpr int SHEMLAYER_KOLON = 2;
constexpr int SHEMLAYER_KOLONMARK = 3;
constexpr int SHEMLAYER_BALKA = 4;
constexpr int SHEMLAYER_BALKAMARK = 5;
constexpr int SHEMLAYER_STENA = 6;
constexpr int SHEMLAYER_STENAMARK = 7;
constexpr int SHEMLAYER_PLITA = 8;
constexpr int SHEMLAYER_PLITAMARK = 9;
constexpr int SHEMLAYER_AXES = 10;
constexpr int SHEMLAYER_DIMS = 11;

// Toolbar commands of the scheme window: 200 + slot toggles a layer, then the zoom and print.
constexpr int kShemCmdLayer0 = 200;
constexpr int kShemCmdZoomReset = 212;
constexpr int kShemCmdZoomIn = 213;
constexpr int kShemCmdZoomOut = 214;
constexpr int kShemCmdPrint = 215;
constexpr int kShemButtonCount = 16;

constexpr std::int32_t kShemZoomMax = 12;
constexpr std::int32_t kShemZoomStep = 2;
constexpr std::int32_t kShemScrollLine = 5;

// One scroll bar of the scheme window.
struct ShemScroll {
    std::int32_t pos = 0;
    std::int32_t max = 0;
    std::int32_t page = 0;
    std::int32_t line = kShemScrollLine;
};

// The current view, set by each input page when it becomes active.
extern std::int32_t gShemView;
// The scheme window while a sheet is open, else null (a toolkit window, opaque here).
extern WindowRef gShemWnd;
// Per view, the visibility of each layer slot (1 shown).
extern std::int32_t gShemLayers[kShemViewCount][kShemSlotCount];
// Zoom level 0..12 in steps of 2; 0 fits the whole scheme to the window.
extern std::int32_t gShemZoom;
extern ShemScroll gShemScrollV;
extern ShemScroll gShemScrollH;
// Working-array indexes of the elements the beam, slab and column reinforcement pages show.
extern std::uint16_t gArmBalkaCur;
extern std::uint16_t gArmPlitaCur;
extern std::uint16_t gArmKolonCur;
// Print state, set by the print command and read when the scheme is drawn on a printer.
extern std::int32_t gShemPortrait;  // 1 for portrait paper
extern RECT gShemFrame;             // the printed frame
extern POINT gShemTitlePos;         // where the printed title stands
extern float gShemPixPerMm;         // printer pixels per millimetre

// The layer matrix of a fresh scheme window.
void ResetShemLayers();
// Whether the slot is shown in the view (false for a view or slot out of range).
bool ShemLayerOn(std::int32_t view, int slot);
// The index the scheme highlights in a view: the slab's in view 6, the column's in view 10, the
// beam's otherwise.
std::uint16_t ShemSelectedIndex(std::int32_t view);

// --- The scheme window seen from page logic (no toolkit needed) ------------------------------

// What the window layer does when asked; the scheme window installs them while it exists.
struct ShemWindowHooks {
    void (*invalidate)() = nullptr;  // repaint soon
    void (*show)() = nullptr;        // make visible (it was hidden or closed with its close box)
    void (*update)() = nullptr;      // repaint now
};
void SetShemWindowHooks(const ShemWindowHooks& hooks);

// Each does nothing while no scheme window exists.
void InvalidateShemWindow();
void ShowShemWindow();
void UpdateShemWindow();
