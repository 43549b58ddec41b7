// Beam design engine: span cages, support classification, steel masses and position numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "records/beam_records.h"

struct UZEL;
struct KOLON;
struct BALKA;
struct STENA;
struct PLITA;
struct BALKAARM;
struct BeamAll;

// Largest longitudinal diameter allowed for the beam being designed (mm); set for every span and
// read by the support cage designers.
extern float gBalkaMaxDiameter;

// Running cage mark: the next span designed takes it. The design run sets it to 0 before the
// first beam; a beam that ends in an error leaves it as it found it.
extern int32_t gMarkCounter;

// [PARAM] D12: 1 raises longitudinal bars below 12 mm to 12 mm. Set from the settings before the
// design run.
extern int16_t gD12;

// Designs one beam number: fills the spans' records (support count - 1) and the supports' records
// (support count), both zero-filled by the caller, books the steel into `totals`, registers the
// products and numbers the positions. The working arrays are those of the design input (their
// counts are gDesUzelCount ..). `numbers`/`counts` are the identical-beam list of `entries`
// entries. Messages go to the engine list; on an error every span is left undesigned, the mark
// counter and the totals are as they were on entry. Returns 0.
int32_t DesignBalka(UZEL* nodes, KOLON* columns, BALKA* beams, STENA* walls, PLITA* slabs,
                    const BALKAARM& arm, BeamAll* totals, BEAMSPAN* spans, BEAMSUPPORT* supports,
                    const int16_t* numbers, const uint16_t* counts, int32_t entries);

// Nodes of the beam's node list from `startNode` up to `endNode`, both included, with their
// coordinates along the beam (Y when `direction` is 1, else X; the last node of that number in
// the node array wins). Returns the item count, or 0 when the start node is not in the list or
// the end node does not follow it.
int32_t ListBalkaSpanNodes(uint16_t startNode, uint16_t endNode, const BALKAARM& arm,
                           std::vector<SpanNode>& out, const UZEL* nodes, int nodeCount,
                           int16_t direction);

// Classifies the first support of the beam (only for span 0): position, kind, variant, crossing
// element sizes, faces and cage limits.
void ClassifySpanStartSupport(int nodeIndex, int spanIndex, int16_t direction, const UZEL* nodes,
                              const KOLON* columns, const BALKA* beams, const STENA* walls,
                              const BEAMSPAN* span, BEAMSUPPORT* support);

// Classifies the end support of a span (support index supportIndex of supportCount).
void ClassifySpanEndSupport(int nodeIndex, int supportIndex, int16_t direction, int supportCount,
                            const UZEL* nodes, const KOLON* columns, const BALKA* beams,
                            const STENA* walls, const BEAMSPAN* span, BEAMSUPPORT* support);

// Gives every distinct product key of the beam a position number from 1 in a fixed order.
void NumberBalkaMarks(const BALKAARM& arm, BEAMSPAN* spans, BEAMSUPPORT* supports);
