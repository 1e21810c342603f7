#include "charts/AxisTicks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

double NiceStep(double ASpan, int AMostIntervals) {
  const double Least = ASpan / std::max(AMostIntervals, 1);
  const double Power = std::pow(10.0, std::floor(std::log10(Least)));
  for (const double Factor : {1.0, 2.0, 5.0}) {
    if (Factor * Power >= Least * (1 - 1e-9)) {
      return Factor * Power;
    }
  }
  return 10 * Power;
}

int DecimalsOf(double AStep) {
  return AStep >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(AStep) - 1e-9));
}

std::string TickText(double AValue, double AStep, int ADecimals) {
  char Text[48];
  const double Shown = std::fabs(AValue) < AStep / 2 ? 0.0 : AValue;
  const auto Result =
      std::to_chars(Text, Text + sizeof Text, Shown, std::chars_format::fixed, ADecimals);
  return std::string(Text, Result.ptr);
}
