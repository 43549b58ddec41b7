// Registration of slab products: meshes into Net, bars into Det, marks back into the results.
#pragma once

#include <vector>

#include "design/products.h"

struct SlabDesign;
struct PLATERES;
struct PltV;

// Stage 0 registers the bottom meshes or bars, stage 1 the support meshes or bars; the hole bars
// go with the bottom bars of a separate-bar floor and with the support meshes of a mesh floor.
void RegisterPlitaArm(SlabDesign& design, int stage);

// The bottom mesh or bars a designed panel names, held against the lists (`bars`: the floor's
// slabs are of separate bars) as the registration compares them; numbers the lists do not hold
// are left out.
std::vector<NamedProduct> PanelProducts(const PLATERES& r, bool bars);
// The meshes or bars a support run names, held likewise.
std::vector<NamedProduct> RunProducts(const PltV& r, bool bars);
