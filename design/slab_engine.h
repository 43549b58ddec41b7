// Slab design engines of the floor: bottom meshes or bars, hole bars, support runs, registration.
#pragma once

#include <cstdint>
#include <vector>

#include "design/slab_plan.h"

struct PLATERES;
struct PltV;
struct PlateM;
struct BeamAll;

// Everything one slab design works on. The engines write only within the counts given here.
struct SlabDesign {
    PLATERES* results = nullptr;  // one zeroed record per working slab
    int resultCount = 0;
    PltV* runs = nullptr;  // zeroed support runs, room for runCapacity (0 without an array)
    int runCapacity = 0;
    SlabFloor floor;
    const std::int16_t* slabNumbers = nullptr;  // distinct slab numbers in order of first use
    int numberCount = 0;
    PlateM* plateM = nullptr;
    std::int32_t* bentCounter = nullptr;  // separate bars: the bent-detail count of BeamAll
    bool bars = false;                    // separate bars instead of welded meshes
    float meshWidth = 3.0f;               // largest mesh width (m)
    float topCover = 15.0f;               // cover of the top bars (mm)
    int unifPer = 1;                      // multiplier of pieces and masses
    // Per working slab: 1 when the mesh layout left the panel without reinforcement (fewer than
    // two bars, no mesh count); its support runs are skipped while the rest of the line goes on.
    std::vector<std::uint8_t> meshless;
};

// The design run's slab engines over the loaded floor's working arrays and globals. The counts of
// the arrays are the working counts; the support runs have room for beams + 2 x walls + 1.
void DesignPlitaSetka(PLATERES* results, PltV* runs, const UZEL* nodes, const KOLON* columns,
                      const BALKA* beams, const STENA* walls, const PLITA* slabs, const DIRA* holes,
                      const BALKAARM* arms, const std::int16_t* slabNumbers);
void DesignPlitaBars(PLATERES* results, PltV* runs, const UZEL* nodes, const KOLON* columns,
                     const BALKA* beams, const STENA* walls, const PLITA* slabs, const DIRA* holes,
                     const BALKAARM* arms, const std::int16_t* slabNumbers,
                     const std::int16_t* slabCounts, std::int32_t numberCount, BeamAll& beamAll);

// The slab design of a floor: bottom panels, hole bars, registration and support runs.
void DesignSlabs(SlabDesign& design);

// Top-steel check of a slab: 1 when it has nothing to design, else the number of directions
// whose edge top steel is missing (message 10021 for the first slab of a number only).
int CheckPlitaTopSteel(const PLITA& slab, bool repeat);

// Moves the panel's corners to the edges of its mesh reinforcement and sets its area.
void TrimPlitaEdges(const SlabFloor& floor, PLATERES& res);
// The same for separate bars, which run into the supports by the edge allowances.
void TrimPlitaEdgesBars(const SlabFloor& floor, PLATERES& res);
