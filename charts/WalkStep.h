#pragma once

#include "charts/ChartSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>

// How far one letter moves a walk's point, in scale units.
struct TWalkStep {
  std::int64_t DX = 0;
  std::int64_t DY = 0;

  friend bool operator==(const TWalkStep&, const TWalkStep&) = default;
};

// The walk's one rule for a letter (any byte): A steps left, T and U right, C up, G down, upper
// and lower case alike; Natural steps are A 1, T and U 2, C 4 and G 3 units long, Equal steps one
// unit each. Any other byte does not move the point. Every walk the charts trace, tabulate or
// measure takes its steps from here, times its scale.
constexpr TWalkStep WalkStepOf(unsigned char ALetter, TMagnitude AMagnitude) {
  const bool Natural = AMagnitude == mgNatural;
  switch (ALetter) {
  case 'A':
  case 'a':
    return {-1, 0};
  case 'T':
  case 't':
  case 'U':
  case 'u':
    return {Natural ? 2 : 1, 0};
  case 'C':
  case 'c':
    return {0, Natural ? 4 : 1};
  case 'G':
  case 'g':
    return {0, Natural ? -3 : -1};
  default:
    return {};
  }
}

// WalkStepOf for every byte value, so that a walk looks each letter up once and never branches
// on it.
using TWalkStepTable = std::array<TWalkStep, 256>;

constexpr TWalkStepTable WalkStepTable(TMagnitude AMagnitude) {
  TWalkStepTable Table{};
  for (std::size_t Byte = 0; Byte < Table.size(); ++Byte) {
    Table[Byte] = WalkStepOf(static_cast<unsigned char>(Byte), AMagnitude);
  }
  return Table;
}
