#pragma once

#include "intake/LetterPositions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// How many of each nucleotide a stretch of the sequence holds; U counts as T.
struct TNucleotideCounts {
  std::uint64_t G = 0;
  std::uint64_t C = 0;
  std::uint64_t A = 0;
  std::uint64_t T = 0;
  friend bool operator==(const TNucleotideCounts&, const TNucleotideCounts&) = default;
  // The counts of a stretch from those up to its end less those before it.
  friend TNucleotideCounts operator-(const TNucleotideCounts& AUpTo,
                                     const TNucleotideCounts& ABefore) noexcept {
    return {AUpTo.G - ABefore.G, AUpTo.C - ABefore.C, AUpTo.A - ABefore.A, AUpTo.T - ABefore.T};
  }
  // The counts of two stretches together.
  friend TNucleotideCounts operator+(const TNucleotideCounts& AOne,
                                     const TNucleotideCounts& AOther) noexcept {
    return {AOne.G + AOther.G, AOne.C + AOther.C, AOne.A + AOther.A, AOne.T + AOther.T};
  }
};

// The counts of G, C, A and T between any two positions of a sequence, kept once per sequence so
// that a window of any size and place is counted without reading its letters again.
//
// The walked letters are kept in blocks of 64: two 64-bit planes holding each letter's 2-bit code
// (A 00, C 01, T 10, G 11 as low and high bit, which are bits 1 and 2 of the letter's ASCII code
// in either case, U falling on T), and the counts of the four codes before the block, as 16-bit
// numbers counted from the start of its run of 1024 blocks (65,536 letters), whose own counts
// before it are kept in 64 bits. A block is 24 bytes: 0.375 bytes a letter, and 32 bytes more
// every 65,536 letters (4.6 M letters take 1.7 MB; 59.5 M letters 22 MB). The count of the letters
// before any letter is then a run's count, a block's count and four population counts of the
// block's planes up to that letter.
//
// Positions count every letter of the sequence lines, N and the other codes too (see
// TLetterPositions); those no walk steps on fall in no column.
class TSkewCounts {
public:
  // An empty sequence: no positions.
  TSkewCounts() = default;
  // The walked letters ALetters (A, C, G, T, U in either case, as the whole-sequence string holds
  // them) standing where APositions says. A TLetterPositions that counted nothing (as
  // SequenceStringsOf's default) numbers each letter as its own position. Linear in the letters;
  // throws std::invalid_argument when ALetters holds any other byte or APositions counted
  // another number of walked letters, std::bad_alloc when memory runs out.
  TSkewCounts(std::string_view ALetters, const TLetterPositions& APositions);
  // The same, each letter being its own position.
  explicit TSkewCounts(std::string_view ALetters);

  // The sequence's positions (n): every letter of its sequence lines.
  std::uint64_t Positions() const noexcept { return FPositionCount; }
  // The walked letters among them.
  std::uint64_t Letters() const noexcept { return FLetters; }

  // The counts of the letters at positions 1 to APosition (all of them past the end).
  TNucleotideCounts UpTo(std::uint64_t APosition) const noexcept;
  // The counts of the letters at positions AFirst to ALast, both included (1 to Positions());
  // all 0 when AFirst > ALast. Positions past the end hold nothing. Constant time but for the
  // binary search of the position map where it holds runs of other letters.
  TNucleotideCounts Between(std::uint64_t AFirst, std::uint64_t ALast) const noexcept;

  // Where the running count of G less C over the walked letters is lowest and highest, each where
  // it is first reached: the position of the letter after which it is (0: before the first
  // letter, where the count starts at 0). On a circular chromosome the lowest is the replication
  // origin and the highest the terminus, exactly and whatever window a skew table takes; they
  // are the whole-sequence walk's highest and lowest points with Equal steps (its y is C less G).
  struct TGcTurns {
    std::uint64_t Lowest = 0;
    std::uint64_t Highest = 0;
    friend bool operator==(const TGcTurns&, const TGcTurns&) = default;
  };
  TGcTurns GcTurns() const noexcept { return FGcTurns; }

  // The bytes the counts take, the position map aside.
  std::size_t MemoryBytes() const noexcept;

private:
  struct TBlock {
    std::uint64_t Low = 0;                  // bit k: low bit of the code of the block's letter k
    std::uint64_t High = 0;                 // bit k: its high bit
    std::uint16_t Before[4] = {0, 0, 0, 0}; // per code, letters before the block in its run
  };
  struct TRun {
    std::uint64_t Before[4] = {0, 0, 0, 0}; // per code, letters before the run
  };

  void Build(std::string_view ALetters);
  // Finds GcTurns from the blocks: the count at each block's start first, then the letters of
  // only those blocks that can hold a lower or higher count than found so far.
  void FindGcTurns();
  // The count of G less C before block ABlock.
  std::int64_t GcBefore(std::size_t ABlock) const noexcept;
  // The counts of the first ALetters walked letters.
  TNucleotideCounts FirstLetters(std::uint64_t ALetters) const noexcept;
  // The walked letters at positions 1 to APosition.
  std::uint64_t LettersUpTo(std::uint64_t APosition) const noexcept;

  std::vector<TBlock> FBlocks;
  std::vector<TRun> FRuns;
  TLetterPositions FMap;
  std::uint64_t FLetters = 0;
  std::uint64_t FPositionCount = 0;
  TGcTurns FGcTurns;
};
