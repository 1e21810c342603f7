#include "intake/LetterPositions.h"

#include "intake/Nucleotides.h"

#include <algorithm>
#include <array>

namespace {

// The letters that count as positions: A to Z and a to z.
inline constexpr TNuc PositionLetters{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"};

// Per byte, 1 in the low half for a walked letter and 1 in the high half for any other letter,
// so that one sum counts both.
constexpr std::array<std::uint32_t, 256> LetterKinds = [] {
  std::array<std::uint32_t, 256> Table{};
  for (int Byte = 0; Byte < 256; ++Byte) {
    const auto Char = static_cast<char>(Byte);
    Table[static_cast<std::size_t>(Byte)] = NUC.Contains(Char)               ? 1u
                                            : PositionLetters.Contains(Char) ? 1u << 16
                                                                             : 0u;
  }
  return Table;
}();

} // namespace

TLetterCounts CountLetterKinds(std::string_view ABytes) noexcept {
  TLetterCounts Counts;
  // Each half of the sum holds at most 65,535 before it would spill into the other.
  constexpr std::size_t Chunk = 65535;
  for (std::size_t At = 0; At < ABytes.size(); At += Chunk) {
    const std::string_view Part = ABytes.substr(At, Chunk);
    std::uint32_t Sum = 0;
    for (const char Byte : Part) {
      Sum += LetterKinds[static_cast<unsigned char>(Byte)];
    }
    Counts.Walked += Sum & 0xFFFF;
    Counts.Other += Sum >> 16;
  }
  return Counts;
}

void TLetterPositions::AddLine(std::string_view ALine) {
  const TLetterCounts Counts = CountLetterKinds(ALine);
  const std::uint64_t Walked = Counts.Walked;
  const std::uint64_t All = Counts.Positions();
  if (Walked == All || Walked == 0) {
    // Every letter of the line is walked, so all of them take the offset that the letters
    // before them left (a new one after a line of N); or none is, and the line's letters shift
    // whatever comes next.
    const std::uint64_t Offset = FPositions - FLetters;
    if (Walked != 0 && Offset != CurrentOffset()) {
      FShifts.push_back(TShift{FLetters + 1, Offset});
    }
    FLetters += Walked;
    FPositions += All;
    return;
  }
  for (const char Byte : ALine) {
    if (NUC.Contains(Byte)) {
      ++FLetters;
      ++FPositions;
      const std::uint64_t Offset = FPositions - FLetters;
      if (Offset != CurrentOffset()) {
        FShifts.push_back(TShift{FLetters, Offset});
      }
    } else {
      FPositions += PositionLetters.Contains(Byte);
    }
  }
}

std::uint64_t TLetterPositions::PositionOf(std::uint64_t ALetter) const noexcept {
  if (ALetter == 0) {
    return 0;
  }
  const auto After = std::upper_bound(FShifts.begin(), FShifts.end(), ALetter,
                                      [](std::uint64_t ALetterNumber, const TShift& AShift) {
                                        return ALetterNumber < AShift.First;
                                      });
  return After == FShifts.begin() ? ALetter : ALetter + std::prev(After)->Offset;
}

std::uint64_t TLetterPositions::LetterAt(std::uint64_t APosition) const noexcept {
  if (APosition == 0) {
    return 0;
  }
  // The last run that begins at or before APosition.
  const auto After = std::upper_bound(FShifts.begin(), FShifts.end(), APosition,
                                      [](std::uint64_t APlace, const TShift& AShift) {
                                        return APlace < AShift.First + AShift.Offset;
                                      });
  const std::uint64_t Offset = After == FShifts.begin() ? 0 : std::prev(After)->Offset;
  std::uint64_t Letter = APosition - Offset;
  // Between that run's end and the next run's start no letter is walked.
  if (After != FShifts.end() && Letter >= After->First) {
    Letter = After->First;
  }
  return std::min(Letter, FLetters + 1);
}
