// Registration of slab products: meshes into Net, bars into Det, marks back into the results.
#pragma once

struct SlabDesign;

// Stage 0 registers the bottom meshes or bars, stage 1 the support meshes or bars; the hole bars
// go with the bottom bars of a separate-bar floor and with the support meshes of a mesh floor.
void RegisterPlitaArm(SlabDesign& design, int stage);
