// The section profiles laid into the formwork plan along the cut lines: the cut members and the
// slab bands between them, hatched on a device, with the cut markers at both ends.
#pragma once

#include <cstdint>

#include "output/cut_sections.h"
#include "output/plan_data.h"
#include "platform/dc.h"

// One cut of n >= 2 crossings: `cut` is the cut's coordinate relative to the plan minimum (its Y
// for orientation 0, a cut at a given Y; its X for orientation 1), s the plan scale in device
// units per metre, (originX, originY) the plan's upper-left corner on the page, T the text height
// of the markers' numbers. The profile is drawn when the cut lines are shown on the plan
// (gDoc.razrezOnPlan); the markers always. BeamDown: the ribs hang below the slabs; BeamUp: the
// ribs stand on a common soffit.
void DrawPlanRazrezBeamDown(Dc* dc, const RazrezCrossings& crossings, int32_t originX,
                            int32_t originY, float s, float cut, const PlanRecords& records,
                            int32_t number, int32_t orientation, int32_t T);
void DrawPlanRazrezBeamUp(Dc* dc, const RazrezCrossings& crossings, int32_t originX,
                          int32_t originY, float s, float cut, const PlanRecords& records,
                          int32_t number, int32_t orientation, int32_t T);
