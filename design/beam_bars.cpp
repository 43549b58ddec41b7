// Cut lengths of the bars of a beam's span and support cages.
#include "design/beam_bars.h"

#include "core/rounding.h"

float SpanCageBarLength(const BEAMSPAN& span) { return 2.0f * span.endGap + span.cageLength; }

float WideCrossBarLength(float leg, float width) { return 2.0f * leg + width; }

float WideEndBarLength(float width, float overhang) { return width - 30.0f + 2.0f * overhang; }

SupportCageBars SupportCageBarsOf(const BEAMSUPPORT& s, bool flat, bool plainLong) {
    SupportCageBars bars;
    const bool end = s.position == 1 || s.position == 3;
    if (flat && end) {
        // The length of a flat end cage holds the top bars' projection beyond its last cross
        // bar: the top bar is that length, its bent-down leg and its hook.
        const float h1 = RoundToStep(plainLong ? 7.5f * s.topDiameter : 0.0f, kRoundNearest, 5.0f);
        bars.top = s.cageLength + s.bottomReach + h1;
        const float h2 =
            RoundToStep(plainLong ? 7.5f * s.bottomDiameter : 0.0f, kRoundNearest, 5.0f);
        bars.bottom = s.bottomLength + s.bottomExtra + h2;
        bars.legs = s.stirrups + 1;
        return bars;
    }
    bars.top = 2.0f * s.stirrupOverhang + s.cageLength;
    if (flat) {
        // Two zones of cross bars, before and after the gap over the support; the cage joined
        // over a short span has no gap (no bottom reach) and one zone.
        bars.bottom = bars.top;
        bars.legs = s.bottomReach > 0.0f ? s.stirrups + s.topBars2 + 2 : s.stirrups + 1;
        return bars;
    }
    bars.cross = WideCrossBarLength(s.stirrupLeg, s.stirrupWidth);
    if (end) {
        bars.crossCount = s.stirrups + 3;
        bars.endBar = WideEndBarLength(s.stirrupWidth, s.stirrupOverhang);
        bars.endBarCount = 2;
    } else {
        bars.crossCount = s.stirrups + 5;
    }
    return bars;
}
