// The slab holes on the plan: the clear panel of each hole's slab (the slab pulled in to the
// faces of the beams and walls along its edges), the hole's outline and symbol, its dimensions
// to the panel faces on the structural scheme and its extra bars on the bottom layout.
#pragma once

#include "documents/plans/plan_frame.h"
#include "records/slab_records.h"

struct PlanIndex;

// A hole's clear panel (plan metres: west, north, east and south faces) and its offsets from the
// panel's west and south faces (mm), for one slab.
struct DiraPanel {
    float x1, y1, x2, y2;
    float cx, cy;
};

// The clear panel of the slab for a hole entered at (cx, cy) mm from the slab's west and south
// node lines. With an index of the same arrays only the beams and walls with an end at a corner
// of the slab are visited, with the same result.
DiraPanel DiraPanelOf(const PLANPLITA& slab, float cx, float cy, const PlanArrays& a,
                      const PlanIndex* index = nullptr);

// Fills the clear panel of every plan hole and its offsets from the panel faces, for the first
// slab of the hole's number, from the offsets as entered (the working holes): calling it again
// gives the same records.
void SetDiraPanels(const PlanArrays& a);

// The extra bars of a hole beside its edges: xW, xE plan X, vN, vS downward plan coordinates.
void DrawDiraBars(Dc* dc, float scale, int x0, int y0, const SlabHoleBars& bars, float xW, float xE,
                  float vN, float vS);

// Every hole in every slab of its number, in that slab's clear panel.
void DrawPlanDira(Dc* dc, float scale, int x0, int y0, const PlanArrays& a);
