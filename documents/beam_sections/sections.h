// The cross-sections of a beam span on the beam sheets: the concrete outline with its dimensions,
// the bars of the span and support cages as dots, the bars across the width and the mesh; for
// beams hanging from the slab and for beams standing on it.
#pragma once

#include <vector>

#include "documents/beam_sections/sheet_box.h"
#include "platform/dc.h"
#include "records/beam_records.h"
#include "records/input_records.h"

// What differs between the sections of the two sheets.
struct SectionTwin {
    bool up;  // the slab lies at the bottom of the section
};
inline constexpr SectionTwin kSectionDown{false};
inline constexpr SectionTwin kSectionUp{true};

// The geometry the outline is drawn from (metres, from the centre line and the top face).
struct SectionFrame {
    int x0 = 0, y0 = 0;      // cell origin
    float sx = 0, sy = 0;    // device units per metre
    float cx = 0, ytop = 0;  // centre line and top face within the cell
    float XL = 0, XR = 0;    // side faces
    float tL = 0, tR = 0, H = 0;
    int X(float x) const { return x0 + static_cast<int>(cx + x * sx); }
    int Y(float y) const { return y0 + static_cast<int>(ytop + y * sy); }
};

// The outline with its dimensions at place k (0, 1, 2) for N cages across; a, c and t are the
// insets and the dot size (m).
void DrawBalkaRazrezOutline(const SectionTwin& twin, Dc* dc, const SectionFrame& f,
                            const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                            const BEAMSUPPORT& right, float a, float c, float t, int k, int N);

// The left edges (m) of the dots of the m cages of a kind-1 section spread across b: one cage
// stands on the centre line whatever the place.
void SpreadCages(float b, float t, int m, float* edges);

// One cross-section at place k (3 to 5 mean 0 to 2) in the cell (x, y, w, h), titled with its
// number: kind 0 or any other beam kind. Its title, values and callouts are placed clear of what
// the sheet holds once its lines are drawn (the title well clear of the elevation's cut marks).
void DrawBalkaRazrez(const SectionTwin& twin, bool kindZero, Dc* dc, int k, int x, int y, int w,
                     int h, float sx, float sy, const BALKAARM& beam, const BEAMSPAN& span,
                     const BEAMSUPPORT& left, const BEAMSUPPORT& right, int number);

void DrawBalkaRazrez0BeamDown(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                              const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                              const BEAMSUPPORT& right, int number);
void DrawBalkaRazrez0BeamUp(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                            const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                            const BEAMSUPPORT& right, int number);
void DrawBalkaRazrez1BeamDown(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                              const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                              const BEAMSUPPORT& right, int number);
void DrawBalkaRazrez1BeamUp(Dc* dc, int k, int x, int y, int w, int h, float sx, float sy,
                            const BALKAARM& beam, const BEAMSPAN& span, const BEAMSUPPORT& left,
                            const BEAMSUPPORT& right, int number);
