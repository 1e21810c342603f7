#pragma once

#include "charts/Motif.h"
#include "intake/LetterPositions.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

// Seeking a motif (charts/Motif.h) in the shown sequence, on both strands.
//
// The search runs over the sequence's positions: every letter A to Z and a to z of the sequence
// lines of the shown text (the lines ForEachSequenceLine gives: SourceToWholeSequence's, counted
// by TLetterPositions), N and the other codes included, records joined end to end in file order
// when the shown text holds several; joined records are one walk but never one molecule, so no
// hit spans a join (a hit lies within one record, numbered in the records joined). It takes
// that text itself, as the window holds it (the store's source text) and as the exporter reads
// it (TSourceOpener::ShownText), and gathers its letters a chunk of 64 K at a time, so it needs
// no copy of the sequence and no more memory than the chunk and the motif. A letter A, C, G, T
// or U (either case) is a mismatch where the motif's letter does not take it; any other letter
// matches only the motif letter N.
//
// A hit is a stretch of Size() positions whose letters match the motif with at most Mismatches()
// mismatches (strand msPlus), or match the motif's reverse complement so (msMinus), a
// palindromic motif giving both. Hits are given in order of their start, msPlus before msMinus
// at the same start, overlapping ones all given.
//
// A motif of up to 64 / B letters, where B is 1 + the bits of Mismatches() (64 letters with no
// mismatch, 32 with 1, 21 with 2 or 3), is sought bit-parallel, each letter updating one word per
// strand whatever the motif. Of a longer one the first 64 / B places are sought so, and the few
// windows whose first places match are compared place by place, each given up at its
// Mismatches() + 1-th mismatch. The cost is linear in the text: chromosome 20 (64 M positions)
// takes about 0.2 s.

// Which strand of the sequence a hit is on.
enum TMotifStrand : std::uint8_t {
  msPlus, // the sequence's letters match the motif
  msMinus // they match the motif's reverse complement: the motif is on the other strand
};

// "+" or "-".
char StrandSign(TMotifStrand AStrand) noexcept;

// One hit: the positions (from 1) of its first and last letters, End - Start + 1 being the
// motif's length, and its strand.
struct TMotifHit {
  std::uint64_t Start = 0;
  std::uint64_t End = 0;
  TMotifStrand Strand = msPlus;
  friend bool operator==(const TMotifHit&, const TMotifHit&) = default;
};

// Called with each hit and the sequence's letters there in upper case (U stays U), a view valid
// only during the call; returning false stops the search.
using TMotifVisitor = std::function<bool(const TMotifHit& AHit, std::string_view AMatch)>;

// Called as a search goes on (every 32 K letters or so) with the bytes of the text read so far
// and all its bytes; returning false stops the search (a search beside the window, cancelled).
using TMotifProgress = std::function<bool(std::uint64_t ADone, std::uint64_t ATotal)>;

// Seeks AMotif in the sequence lines of AShownText and calls AVisit with each hit, in order, as
// it is found, and AProgress, when given, as the search goes on. Never fails on any bytes;
// linear in AShownText's size.
void ForEachMotifHit(const TMotif& AMotif, std::string_view AShownText, const TMotifVisitor& AVisit,
                     const TMotifProgress& AProgress = {});

// Every hit of AMotif in AShownText, in order (ForEachMotifHit). Throws only std::bad_alloc.
std::vector<TMotifHit> FindMotif(const TMotif& AMotif, std::string_view AShownText);

// The walked letters (A, C, G, T, U, numbered from 1 as TLetterPositions numbers them) that a
// hit's stretch of positions holds: First to Last, none when Last < First (a hit on N alone).
struct TWalkedLetters {
  std::uint64_t First = 0;
  std::uint64_t Last = 0;
  bool Empty() const noexcept { return Last < First; }
  friend bool operator==(const TWalkedLetters&, const TWalkedLetters&) = default;
};

// The walked letters inside AHit, APositions being the positions counted over the same shown
// text (TSequenceStrings::Positions, TSourceLetters::Positions): the walk points First - 1 to Last
// of the whole sequence's walk span the hit. Two binary searches.
TWalkedLetters WalkedLettersOf(const TMotifHit& AHit, const TLetterPositions& APositions);

// The hits as a tab-separated table: the header "start\tend\tstrand\tmatch", then a row per hit
// in order, start and end its positions in plain decimal, strand "+" or "-", match the
// sequence's letters there in upper case; lines end with LF. Streamed to AOut in blocks of about
// a megabyte; once AOut fails, writing stops and the caller checks AOut. Returns the number of
// hits. Throws only std::bad_alloc.
std::uint64_t WriteMotifTable(std::ostream& AOut, const TMotif& AMotif,
                              std::string_view AShownText);
