// Lengths rounded to a multiple of a step.
#pragma once

// Rounds *length to a multiple of step. Mode 0 truncates to the step below; 1 goes up only when
// the fraction of a step is above 0.5; 2 goes up when it is above 0.0001 of a step; any other
// mode leaves the length alone. A negative length rounds toward zero in every mode.
void RoundToStep(float* length, int mode, float step);
