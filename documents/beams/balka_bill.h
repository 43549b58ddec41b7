// The steel bill "ВЕДОМОСТЬ РАСХОДА СТАЛИ, кг" of one beam: its mark, the mass of every bar
// diameter of every steel class, the class totals and the grand total, in one tier or more.
#pragma once

#include <string>
#include <vector>

#include "output/beam_tallies.h"
#include "platform/dc.h"
#include "records/input_records.h"

// The depth (mm under the area's top) of a bill of one tier with the gap kept under it: on an A4
// sheet that carries the bill over the specification, the room's top of the table.
inline constexpr int kBillOfOneTierMm = 63;

// Draws the bill right-aligned in `area`, hanging from its top. Null `dc` writes DXF.
void DrawBalkaSteelBill(Dc* dc, const RECT* area, const BALKAARM& beam, const ARMMASS* tally,
                        int classCount);

// A mass as the bill prints it: "%5.0f" above 999, "%5.1f" from 100, else "%4.1f".
std::string BillMass(float mass);

// The tiers of a bill of n classes with the given diameter columns: the classes of each tier.
std::vector<int> BillTiers(const std::vector<int>& diameters);
