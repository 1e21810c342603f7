#include "charts/SkewCounts.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t BlockLetters = 64;
constexpr std::size_t RunBlocks = 1024;

// The codes, as the planes hold them: bit 1 of the letter's byte is the low bit, bit 2 the high.
enum TCode : std::uint8_t { cdA = 0, cdC = 1, cdT = 2, cdG = 3 };

constexpr std::uint64_t EachByte = 0x0101010101010101;
constexpr std::uint64_t LowSevenBits = EachByte * 0x7F;
constexpr std::uint64_t HighBits = EachByte * 0x80;

// Eight letters as one word, the first in the low byte, whatever the machine's byte order.
std::uint64_t LoadEight(const char* AAt) noexcept {
  std::uint64_t Word = 0;
  for (int Byte = 7; Byte >= 0; --Byte) {
    Word = (Word << 8) | static_cast<unsigned char>(AAt[Byte]);
  }
  return Word;
}

// Bit 0 of each byte of AWord gathered into the low eight bits, byte k's into bit k: the
// multiplication moves byte k's bit to bit 56 + k, and no two partial products overlap there.
constexpr std::uint64_t GatherBitZero(std::uint64_t AWord) noexcept {
  return ((AWord & EachByte) * 0x0102040810204080) >> 56;
}

// The high bit of each byte of AWord that equals AByte.
constexpr std::uint64_t BytesEqual(std::uint64_t AWord, std::uint8_t AByte) noexcept {
  const std::uint64_t Diff = AWord ^ (EachByte * AByte);
  return ~(((Diff & LowSevenBits) + LowSevenBits) | Diff) & HighBits;
}

// True when each byte of AWord is A, C, G, T or U in either case (setting bit 5 lowers the case
// of a letter, and only a letter's two cases give its lower-case byte so).
constexpr bool AllNucleotides(std::uint64_t AWord) noexcept {
  const std::uint64_t Lower = AWord | (EachByte * 0x20);
  return (BytesEqual(Lower, 'a') | BytesEqual(Lower, 'c') | BytesEqual(Lower, 'g') |
          BytesEqual(Lower, 't') | BytesEqual(Lower, 'u')) == HighBits;
}

// The set bits of AWord, without the call a plain std::popcount makes on a processor not told
// to have the instruction.
constexpr std::uint64_t CountBits(std::uint64_t AWord) noexcept {
  AWord -= (AWord >> 1) & 0x5555555555555555;
  AWord = (AWord & 0x3333333333333333) + ((AWord >> 2) & 0x3333333333333333);
  AWord = (AWord + (AWord >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return (AWord * EachByte) >> 56;
}

// The letters of each code among those of the planes ALow and AHigh that AMask keeps (ALetters of
// them): G sets both bits, C the low bit alone, T the high bit alone, A neither.
constexpr void AddCodes(std::uint64_t ALow, std::uint64_t AHigh, std::uint64_t AMask,
                        std::uint64_t ALetters, std::uint64_t (&ACounts)[4]) noexcept {
  const std::uint64_t LowSet = CountBits(ALow & AMask);
  const std::uint64_t HighSet = CountBits(AHigh & AMask);
  const std::uint64_t BothSet = CountBits(ALow & AHigh & AMask);
  ACounts[cdG] += BothSet;
  ACounts[cdC] += LowSet - BothSet;
  ACounts[cdT] += HighSet - BothSet;
  ACounts[cdA] += ALetters + BothSet - LowSet - HighSet;
}

// The bits for the first ALetters letters of a block (below 64).
constexpr std::uint64_t FirstBits(std::uint64_t ALetters) noexcept {
  return ALetters >= BlockLetters ? ~std::uint64_t{0} : (std::uint64_t{1} << ALetters) - 1;
}

TNucleotideCounts CountsOfCodes(const std::uint64_t (&ACounts)[4]) noexcept {
  return TNucleotideCounts{ACounts[cdG], ACounts[cdC], ACounts[cdA], ACounts[cdT]};
}

} // namespace

TSkewCounts::TSkewCounts(std::string_view ALetters, const TLetterPositions& APositions) {
  if (APositions.Positions() == 0) {
    FPositionCount = ALetters.size();
  } else if (APositions.Letters() != ALetters.size()) {
    throw std::invalid_argument("the position map counts " + std::to_string(APositions.Letters()) +
                                " letters for a sequence of " + std::to_string(ALetters.size()));
  } else {
    FMap = APositions;
    FPositionCount = APositions.Positions();
  }
  Build(ALetters);
}

TSkewCounts::TSkewCounts(std::string_view ALetters) : FPositionCount(ALetters.size()) {
  Build(ALetters);
}

void TSkewCounts::Build(std::string_view ALetters) {
  static_assert(sizeof(TBlock) == 24);
  FLetters = ALetters.size();
  // One block more than the full ones, so that the count after the last letter has its block.
  FBlocks.resize(FLetters / BlockLetters + 1);
  FRuns.resize((FBlocks.size() - 1) / RunBlocks + 1);
  std::uint64_t Total[4] = {0, 0, 0, 0};
  for (std::size_t Index = 0; Index < FBlocks.size(); ++Index) {
    TRun& Run = FRuns[Index / RunBlocks];
    if (Index % RunBlocks == 0) {
      std::copy(std::begin(Total), std::end(Total), std::begin(Run.Before));
    }
    TBlock& Block = FBlocks[Index];
    for (int Code = 0; Code < 4; ++Code) {
      Block.Before[Code] = static_cast<std::uint16_t>(Total[Code] - Run.Before[Code]);
    }
    const std::size_t First = Index * BlockLetters;
    const std::size_t Count = std::min(BlockLetters, ALetters.size() - First);
    // A full block is read in place; the short last one from a copy filled up with A, which
    // FirstBits leaves out.
    const char* Letters = ALetters.data() + First;
    char ShortBlock[BlockLetters];
    if (Count < BlockLetters) {
      std::fill(std::copy_n(Letters, Count, ShortBlock), std::end(ShortBlock), 'A');
      Letters = ShortBlock;
    }
    bool Valid = true;
    for (std::size_t Word = 0; Word < BlockLetters / 8; ++Word) {
      const std::uint64_t Eight = LoadEight(Letters + 8 * Word);
      Valid &= AllNucleotides(Eight);
      Block.Low |= GatherBitZero(Eight >> 1) << (8 * Word);
      Block.High |= GatherBitZero(Eight >> 2) << (8 * Word);
    }
    if (!Valid) {
      throw std::invalid_argument("the sequence holds a letter other than A, C, G, T or U");
    }
    AddCodes(Block.Low, Block.High, FirstBits(Count), Count, Total);
  }
  FindGcTurns();
}

std::int64_t TSkewCounts::GcBefore(std::size_t ABlock) const noexcept {
  const TRun& Run = FRuns[ABlock / RunBlocks];
  const TBlock& Block = FBlocks[ABlock];
  return static_cast<std::int64_t>(Run.Before[cdG] + Block.Before[cdG]) -
         static_cast<std::int64_t>(Run.Before[cdC] + Block.Before[cdC]);
}

void TSkewCounts::FindGcTurns() {
  // A point of the count: its value and the walked letters before it. The first on a tie.
  struct TPoint {
    std::int64_t Value = 0;
    std::uint64_t Letters = 0;
  };
  TPoint Lowest;
  TPoint Highest;
  const auto Consider = [&Lowest, &Highest](std::int64_t AValue, std::uint64_t ALetters) {
    if (AValue < Lowest.Value || (AValue == Lowest.Value && ALetters < Lowest.Letters)) {
      Lowest = {AValue, ALetters};
    }
    if (AValue > Highest.Value || (AValue == Highest.Value && ALetters < Highest.Letters)) {
      Highest = {AValue, ALetters};
    }
  };
  for (std::size_t Index = 0; Index < FBlocks.size(); ++Index) {
    Consider(GcBefore(Index), Index * BlockLetters);
  }
  // Inside a block the count moves at most a letter's step from its start: only a block that
  // could reach (or tie earlier) the lowest or highest found so far is read letter by letter.
  for (std::size_t Index = 0; Index < FBlocks.size(); ++Index) {
    const std::uint64_t First = Index * BlockLetters;
    const auto Count =
        static_cast<std::int64_t>(std::min<std::uint64_t>(BlockLetters, FLetters - First));
    std::int64_t Value = GcBefore(Index);
    if (Count == 0 || (Value - Count > Lowest.Value && Value + Count < Highest.Value)) {
      continue;
    }
    const TBlock& Block = FBlocks[Index];
    const std::uint64_t G = Block.Low & Block.High;
    const std::uint64_t C = Block.Low & ~Block.High;
    for (std::int64_t Letter = 0; Letter < Count; ++Letter) {
      Value += static_cast<std::int64_t>((G >> Letter) & 1) -
               static_cast<std::int64_t>((C >> Letter) & 1);
      Consider(Value, First + static_cast<std::uint64_t>(Letter) + 1);
    }
  }
  const auto PositionOf = [this](std::uint64_t ALetters) {
    return FMap.Identity() ? ALetters : FMap.PositionOf(ALetters);
  };
  FGcTurns = TGcTurns{PositionOf(Lowest.Letters), PositionOf(Highest.Letters)};
}

// Built twice, the processor choosing at start-up: with the POPCNT instruction, which nearly every
// x86-64 processor has though the baseline target may not assume it, and without.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
TNucleotideCounts
TSkewCounts::FirstLetters(std::uint64_t ALetters) const noexcept {
  const TBlock& Block = FBlocks[ALetters / BlockLetters];
  const TRun& Run = FRuns[ALetters / BlockLetters / RunBlocks];
  const std::uint64_t Mask = FirstBits(ALetters % BlockLetters);
  std::uint64_t Counts[4];
  for (int Code = 0; Code < 4; ++Code) {
    Counts[Code] = Run.Before[Code] + Block.Before[Code];
  }
  AddCodes(Block.Low, Block.High, Mask, ALetters % BlockLetters, Counts);
  return CountsOfCodes(Counts);
}

std::uint64_t TSkewCounts::LettersUpTo(std::uint64_t APosition) const noexcept {
  const std::uint64_t Position = std::min(APosition, FPositionCount);
  if (FMap.Identity()) {
    return std::min(Position, FLetters);
  }
  // The first walked letter after the position, less one.
  return FMap.LetterAt(Position + 1) - 1;
}

TNucleotideCounts TSkewCounts::UpTo(std::uint64_t APosition) const noexcept {
  return FirstLetters(LettersUpTo(APosition));
}

TNucleotideCounts TSkewCounts::Between(std::uint64_t AFirst, std::uint64_t ALast) const noexcept {
  if (AFirst > ALast || AFirst > FPositionCount) {
    return {};
  }
  return UpTo(ALast) - UpTo(AFirst == 0 ? 0 : AFirst - 1);
}

std::size_t TSkewCounts::MemoryBytes() const noexcept {
  return FBlocks.capacity() * sizeof(TBlock) + FRuns.capacity() * sizeof(TRun);
}
