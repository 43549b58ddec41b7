// The specification and the steel bill of one column.
#pragma once

#include <string>

#include "documents/columns/column_document.h"
#include "platform/dc.h"

// A mass of the steel bill: "%5.0f" above 999, "%4.1f" below 100, "%5.1f" otherwise.
std::string KolonBillMass(float mass);

// Draws the specification; returns the device y of its frame's lower edge.
int DrawSpecKolon(Dc* dc, int left, int top, int bottom, const COLUMNRES& res, const KOLONARM& arm,
                  int rows);
// Draws the steel bill at the box's right edge, its top at the box's middle, or lower when a
// specification above it (its lower edge at `clearOf`) reaches that far.
void DrawKolonSteelBill(Dc* dc, const RECT& box, const KOLONARM& arm, const COLUMNRES& res,
                        const KolonTally& tally, int clearOf = 0);
