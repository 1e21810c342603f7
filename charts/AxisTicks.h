#pragma once

#include <string>

// The arithmetic of a chart axis's ticks, shared by the skew plot and the figures.

// 1, 2 or 5 times a power of ten: the smallest such step that cuts ASpan into at most
// AMostIntervals.
double NiceStep(double ASpan, int AMostIntervals);

// The decimals that tell apart the multiples of AStep (a nice step).
int DecimalsOf(double AStep);

// AValue with ADecimals decimals, a value within half a step of 0 as plain 0.
std::string TickText(double AValue, double AStep, int ADecimals);
