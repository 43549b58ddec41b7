// Lengths rounded to a multiple of a step.
#pragma once

// How RoundToStep rounds: down truncates to the step below; nearest goes up only when the
// fraction of a step is above 0.5 (a half goes down); up goes up when the fraction is above
// 0.0001 of a step.
enum RoundMode { kRoundDown, kRoundNearest, kRoundUp };

// `length` rounded to a multiple of `step` as `mode` says. A negative length rounds toward zero in
// every mode; a zero or non-finite step, or a non-finite length, gives the length unchanged.
float RoundToStep(float length, RoundMode mode, float step);
