#include "charts/MotifSearch.h"

#include "intake/Extraction.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <ostream>
#include <string>

namespace {

// The letters of the sequence lines are gathered this many at a time (beyond the motif's length
// less one, kept from the chunk before so that a hit may straddle two chunks).
constexpr std::size_t ChunkLetters = std::size_t{1} << 16;

// Per byte: the letter in upper case for A to Z and a to z, 0 for any other byte.
constexpr std::array<char, 256> UpperLetters = [] {
  std::array<char, 256> Table{};
  for (char Letter = 'A'; Letter <= 'Z'; ++Letter) {
    Table[static_cast<unsigned char>(Letter)] = Letter;
    Table[static_cast<unsigned char>(Letter - 'A' + 'a')] = Letter;
  }
  return Table;
}();

// Packs the letters of ABytes in upper case from AOut on and returns their end. Every byte is
// stored before it is known whether to keep it, so AOut needs room for ABytes.size() bytes.
char* PackUpperLetters(std::string_view ABytes, char* AOut) {
  for (const char Byte : ABytes) {
    const char Upper = UpperLetters[static_cast<unsigned char>(Byte)];
    *AOut = Upper;
    AOut += Upper != 0;
  }
  return AOut;
}

// Which strands match at a window: bit 0 msPlus, bit 1 msMinus.
constexpr unsigned PlusHit = 1;
constexpr unsigned MinusHit = 2;

// The bits a field of the shift-add search takes: 0 to AMismatches + 1 below its top bit.
std::size_t FieldBits(std::size_t AMismatches) {
  std::size_t Bits = 1;
  while ((std::uint64_t{1} << (Bits - 1)) < AMismatches + 1) {
    ++Bits;
  }
  return Bits;
}

// The shift-add search (Baeza-Yates and Gonnet) for the first Places() places of a motif and of
// its reverse complement, one 64-bit word per strand. Field i of a word (B bits) counts the
// mismatches of the first i + 1 places against the letters that end at the one fed last, plus an
// offset that sets the field's top bit at Mismatches() + 1 of them. Each letter shifts the fields
// up one place, field 0 starting afresh, and adds the letter's mismatches at every place in one
// addition; a top bit is moved into the overflow word, which keeps it along the same diagonal,
// so no field ever carries into the next.
class TShiftAdd {
public:
  explicit TShiftAdd(const TMotif& AMotif)
      : FShift(static_cast<unsigned>(FieldBits(AMotif.Mismatches()))),
        FPlaces(std::min(AMotif.Size(), 64 / std::size_t{FShift})) {
    const std::size_t Bits = FShift;
    for (std::size_t Place = 0; Place < FPlaces; ++Place) {
      FTops |= std::uint64_t{1} << (Place * Bits + Bits - 1);
    }
    FLastTop = std::uint64_t{1} << ((FPlaces - 1) * Bits + Bits - 1);
    FUsed = FPlaces * Bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (FPlaces * Bits)) - 1;
    const std::uint64_t Offset = (std::uint64_t{1} << (Bits - 1)) - (AMotif.Mismatches() + 1);
    const std::array<const std::vector<std::uint8_t>*, 2> Sets{&AMotif.Forward(),
                                                               &AMotif.Reverse()};
    for (std::size_t Strand = 0; Strand < 2; ++Strand) {
      for (std::size_t Byte = 0; Byte < 256; ++Byte) {
        const std::uint8_t Letter = SequenceLetterSet(static_cast<char>(Byte));
        std::uint64_t Add = Offset;
        for (std::size_t Place = 0; Place < FPlaces; ++Place) {
          if (((*Sets[Strand])[Place] & Letter) == 0) {
            Add += std::uint64_t{1} << (Place * Bits);
          }
        }
        FAdd[Strand][Byte] = Add;
      }
    }
  }

  // The places sought: the whole motif when its fields fit a word, else as many as do.
  std::size_t Places() const noexcept { return FPlaces; }

  // Feeds the next letter; the strands whose first Places() places match the letters that end
  // there (meaningful once that many have been fed).
  unsigned Step(unsigned char ALetter) noexcept {
    unsigned Hits = 0;
    for (std::size_t Strand = 0; Strand < 2; ++Strand) {
      const std::uint64_t State = ((FState[Strand] << FShift) & FUsed) + FAdd[Strand][ALetter];
      const std::uint64_t Over = ((FOver[Strand] << FShift) & FUsed) | (State & FTops);
      FState[Strand] = State & ~FTops;
      FOver[Strand] = Over;
      Hits |= (Over & FLastTop) == 0 ? 1u << Strand : 0u;
    }
    return Hits;
  }

  // Starts afresh, as if no letter had been fed.
  void Reset() noexcept {
    FState = {};
    FOver = {};
  }

private:
  unsigned FShift;
  std::size_t FPlaces;
  std::uint64_t FTops = 0;
  std::uint64_t FLastTop = 0;
  std::uint64_t FUsed = 0;
  std::array<std::array<std::uint64_t, 256>, 2> FAdd{};
  std::array<std::uint64_t, 2> FState{};
  std::array<std::uint64_t, 2> FOver{};
};

// Whether the letters from AWindow on match ASets with at most AMismatches mismatches, compared
// place by place and given up at the AMismatches + 1-th mismatch.
bool WindowMatches(const unsigned char* AWindow, const std::vector<std::uint8_t>& ASets,
                   std::size_t AMismatches) {
  std::size_t Allowed = AMismatches;
  for (std::size_t Place = 0; Place < ASets.size(); ++Place) {
    if ((SequenceLetterSet(static_cast<char>(AWindow[Place])) & ASets[Place]) == 0) {
      if (Allowed == 0) {
        return false;
      }
      --Allowed;
    }
  }
  return true;
}

// A window whose first places matched, on the strands of Hits, to be compared whole once its
// letters are all in: it starts at position Start.
struct TCandidate {
  std::uint64_t Start = 0;
  unsigned Hits = 0;
};

// Gathers the letters of the sequence lines in upper case, chunk by chunk, and seeks the motif
// in each chunk as it fills; the motif's length less one letters are kept at the start of the
// next chunk. FLetters[0] stands at position FFirstPosition.
//
// Every letter is fed once to the shift-add search. When it holds the whole motif, its answers
// are the hits; for a longer motif they are candidates, compared place by place once the
// window's last letter is in: they are rare (the first places alone match seldom) and their
// windows are still in the chunk, which keeps the motif's length less one letters before the
// first it has not searched.
class TMotifScanner {
public:
  TMotifScanner(const TMotif& AMotif, const TMotifVisitor& AVisit, std::string_view AText,
                const TMotifProgress& AProgress)
      : FMotif(AMotif), FVisit(AVisit), FText(AText), FProgress(AProgress),
        FKeep(AMotif.Size() - 1), FLetters(FKeep + ChunkLetters, '\0'), FShiftAdd(AMotif) {}

  // Takes the next sequence line; false once the visitor has stopped the search.
  bool Take(std::string_view ALine) {
    while (!ALine.empty() && !FStopped) {
      const std::size_t Piece = std::min(ALine.size(), FLetters.size() - FFilled);
      FFilled = static_cast<std::size_t>(
          PackUpperLetters(ALine.substr(0, Piece), FLetters.data() + FFilled) - FLetters.data());
      ALine.remove_prefix(Piece);
      if (FFilled >= FKeep + ChunkLetters / 2) {
        Search();
        Carry();
        ShowProgress(ALine.data());
      }
    }
    return !FStopped;
  }

  // Seeks the motif in the letters not searched yet; candidates whose windows run past the
  // last letter are no hits.
  void Finish() { Search(); }

  // A record ends: its letters are searched to the end, and the next record's letters start a
  // search of their own, so that no window spans the two.
  void EndRecord() {
    Search();
    FCandidates.clear();
    FFirstPosition += FFilled;
    FFilled = 0;
    FSearched = 0;
    FShiftAdd.Reset();
  }

private:
  // Visits the hits of the windows that end at the letters FSearched to FFilled - 1.
  void Search() {
    const auto* const Letters = reinterpret_cast<const unsigned char*>(FLetters.data());
    const std::size_t Places = FShiftAdd.Places();
    const bool Whole = Places == FMotif.Size();
    for (; FSearched < FFilled && !FStopped; ++FSearched) {
      const unsigned Hits = FShiftAdd.Step(Letters[FSearched]);
      // The first Places letters of the sequence end no window of the first places.
      if (Hits == 0 || FSearched + 1 < Places) {
        continue;
      }
      const std::size_t Start = FSearched + 1 - Places;
      if (Whole) {
        Report(Start, Hits);
      } else {
        FCandidates.push_back(TCandidate{FFirstPosition + Start, Hits});
      }
    }
    CompareCandidates();
  }

  // Compares the candidates whose windows are all in, in order, and reports those that match.
  void CompareCandidates() {
    const auto* const Letters = reinterpret_cast<const unsigned char*>(FLetters.data());
    const std::uint64_t End = FFirstPosition + FFilled;
    while (!FCandidates.empty() && FCandidates.front().Start + FMotif.Size() <= End && !FStopped) {
      const TCandidate Candidate = FCandidates.front();
      FCandidates.pop_front();
      const std::size_t Start = Candidate.Start - FFirstPosition;
      const unsigned Hits =
          ((Candidate.Hits & PlusHit) != 0 &&
                   WindowMatches(Letters + Start, FMotif.Forward(), FMotif.Mismatches())
               ? PlusHit
               : 0u) |
          ((Candidate.Hits & MinusHit) != 0 &&
                   WindowMatches(Letters + Start, FMotif.Reverse(), FMotif.Mismatches())
               ? MinusHit
               : 0u);
      if (Hits != 0) {
        Report(Start, Hits);
      }
    }
  }

  void Report(std::size_t AStart, unsigned AHits) {
    const std::string_view Match(FLetters.data() + AStart, FMotif.Size());
    TMotifHit Hit;
    Hit.Start = FFirstPosition + AStart;
    Hit.End = Hit.Start + FMotif.Size() - 1;
    for (const TMotifStrand Strand : {msPlus, msMinus}) {
      if ((AHits & (Strand == msPlus ? PlusHit : MinusHit)) != 0 && !FStopped) {
        Hit.Strand = Strand;
        FStopped = !FVisit(Hit, Match);
      }
    }
  }

  // Tells the progress how far into the text the search has got, AAt being the first byte not
  // read; the search stops when the progress says so.
  void ShowProgress(const char* AAt) {
    if (FProgress && !FStopped) {
      const auto Done = static_cast<std::uint64_t>(AAt - FText.data());
      FStopped = !FProgress(Done, FText.size());
    }
  }

  // Moves the last FKeep letters to the front.
  void Carry() {
    const std::size_t Dropped = FFilled - FKeep;
    std::memmove(FLetters.data(), FLetters.data() + Dropped, FKeep);
    FFirstPosition += Dropped;
    FFilled = FKeep;
    FSearched = FKeep;
  }

  const TMotif& FMotif;
  const TMotifVisitor& FVisit;
  const std::string_view FText;
  const TMotifProgress& FProgress;
  const std::size_t FKeep;
  std::string FLetters;
  std::size_t FFilled = 0;
  std::size_t FSearched = 0;
  std::uint64_t FFirstPosition = 1;
  bool FStopped = false;
  TShiftAdd FShiftAdd;
  std::deque<TCandidate> FCandidates;
};

} // namespace

char StrandSign(TMotifStrand AStrand) noexcept {
  return AStrand == msPlus ? '+' : '-';
}

void ForEachMotifHit(const TMotif& AMotif, std::string_view AShownText, const TMotifVisitor& AVisit,
                     const TMotifProgress& AProgress) {
  TMotifScanner Scanner(AMotif, AVisit, AShownText, AProgress);
  ForEachSequenceLineOfRecords(
      AShownText, [&Scanner](std::string_view ALine) { return Scanner.Take(ALine); },
      [&Scanner] { Scanner.EndRecord(); });
  Scanner.Finish();
}

std::vector<TMotifHit> FindMotif(const TMotif& AMotif, std::string_view AShownText) {
  std::vector<TMotifHit> Hits;
  ForEachMotifHit(AMotif, AShownText, [&Hits](const TMotifHit& AHit, std::string_view) {
    Hits.push_back(AHit);
    return true;
  });
  return Hits;
}

TWalkedLetters WalkedLettersOf(const TMotifHit& AHit, const TLetterPositions& APositions) {
  // The first walked letter at or after the hit's start, and the one before the first at or
  // after the position that follows it.
  return TWalkedLetters{APositions.LetterAt(AHit.Start), APositions.LetterAt(AHit.End + 1) - 1};
}

std::uint64_t WriteMotifTable(std::ostream& AOut, const TMotif& AMotif,
                              std::string_view AShownText) {
  constexpr std::size_t BlockBytes = std::size_t{1} << 20;
  std::string Block = "start\tend\tstrand\tmatch\n";
  std::uint64_t Rows = 0;
  const auto Drain = [&AOut, &Block](std::size_t AAtLeast) {
    if (Block.size() >= AAtLeast) {
      AOut.write(Block.data(), static_cast<std::streamsize>(Block.size()));
      Block.clear();
    }
    return static_cast<bool>(AOut);
  };
  ForEachMotifHit(AMotif, AShownText, [&](const TMotifHit& AHit, std::string_view AMatch) {
    char Numbers[48];
    char* At = std::to_chars(Numbers, Numbers + 20, AHit.Start).ptr;
    *At++ = '\t';
    At = std::to_chars(At, At + 20, AHit.End).ptr;
    *At++ = '\t';
    *At++ = StrandSign(AHit.Strand);
    *At++ = '\t';
    Block.append(Numbers, At);
    Block += AMatch;
    Block += '\n';
    ++Rows;
    return Drain(BlockBytes);
  });
  Drain(1);
  return Rows;
}
