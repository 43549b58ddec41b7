// Row generation: the element rows of an input block expanded into working element arrays.
#pragma once

#include "records/input_records.h"

// Each generator fills `out` with the generated elements of its kind. `out` must be zeroed and
// hold the generated count of the kind (node, column and hole counts of the header; beam, wall
// and slab generated counts of the block); nothing is written beyond that count or 500.
void GenerateUzel(const INPUTBLOCK& input, UZEL* out);
void GenerateKolon(const INPUTBLOCK& input, KOLON* out);
void GenerateBalka(const INPUTBLOCK& input, BALKA* out);
void GenerateStena(const INPUTBLOCK& input, STENA* out);
// Writes only the entered-row part of each working slab; the areas after it stay as they are.
void GeneratePlita(const INPUTBLOCK& input, PLITA* out);
void GenerateDira(const INPUTBLOCK& input, DIRA* out);

// Copies into each of the block's generated slabs the areas of the first reinforcement record
// with the slab's number; a slab without a record keeps its areas.
void AttachPlitaOptions(const INPUTBLOCK& input, PLITA* slabs);
