// Support reinforcement of the slabs: runs over beams and walls with meshes or separate bars.
#pragma once

struct SlabDesign;
struct PltV;

// Builds the support runs of the floor along beam and wall lines, sorts them by decreasing top
// requirement and drops the empty ones at the end; returns the number kept (PlateM.runCount).
int BuildSupportRuns(SlabDesign& design);

// Sorts runs by decreasing top requirement.
void SortPltV(PltV* runs, int count);

// Support meshes (welded-mesh floors) and support bars (separate-bar floors); both register
// their products at the end.
void DesignSupportSetka(SlabDesign& design);
void DesignSupportBars(SlabDesign& design);
