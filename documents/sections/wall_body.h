// A cut wall as the section sheet and its member details draw it: the body filled with the
// concrete pattern on a device when the slabs bear on it (their bearing notches left in the
// fill), and its two faces.
#pragma once

#include "platform/dc.h"

// The wall's outline in device units: its faces xL and xR, the ends of the bearing slabs xLb
// (from the left) and xRb, the levels of its far end, of the left and right slab faces away from
// the shared face, of the shared face and of the end beyond it.
struct WallBody {
    int xL, xLb, xR, xRb;
    int yFar, yLeftSlab, yRightSlab, yShared, yBeyond;
};

// Fills the body with the pattern, its edges covered with the white pen, when `filled` and on a
// device; then the faces with the thick lines of the caller's pen, which is selected again.
void DrawCutWall(Dc* dc, const WallBody& w, bool filled);
