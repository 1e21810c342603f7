#pragma once

#include "charts/MotifSearch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A plain motif search for tests and fuzz targets to hold the real one to: every window of the
// letters compared with the motif and with its reverse complement letter by letter, from the
// IUPAC table as it is written, without the search's letter sets.

// The nucleotides of each IUPAC code, as the table writes them (N takes any letter besides).
inline const std::map<char, std::string>& IupacCodes() {
  static const std::map<char, std::string> Codes{
      {'A', "A"},   {'C', "C"},   {'G', "G"},   {'T', "T"},   {'U', "T"},  {'R', "AG"},
      {'Y', "CT"},  {'S', "CG"},  {'W', "AT"},  {'K', "GT"},  {'M', "AC"}, {'B', "CGT"},
      {'D', "AGT"}, {'H', "ACT"}, {'V', "ACG"}, {'N', "ACGT"}};
  return Codes;
}

inline char UpperLetter(char ALetter) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(ALetter)));
}

// The reverse complement of a motif, code by code (R and Y, K and M, B and V, D and H swapped).
inline std::string ReverseComplementMotif(const std::string& AMotif) {
  static const std::map<char, char> Complements{{'A', 'T'}, {'C', 'G'}, {'G', 'C'}, {'T', 'A'},
                                                {'U', 'A'}, {'R', 'Y'}, {'Y', 'R'}, {'S', 'S'},
                                                {'W', 'W'}, {'K', 'M'}, {'M', 'K'}, {'B', 'V'},
                                                {'D', 'H'}, {'H', 'D'}, {'V', 'B'}, {'N', 'N'}};
  std::string Made;
  for (auto Code = AMotif.rbegin(); Code != AMotif.rend(); ++Code) {
    Made += Complements.at(UpperLetter(*Code));
  }
  return Made;
}

// Whether the code ACode takes the letter ALetter (a letter A to Z or a to z): N every letter,
// the others their nucleotides, U read as T. Looked up in a table made once.
inline bool CodeTakes(char ACode, char ALetter) {
  static const auto Table = [] {
    std::array<std::array<bool, 256>, 256> Made{};
    for (const auto& [code, nucleotides] : IupacCodes()) {
      for (int Byte = 0; Byte < 256; ++Byte) {
        const char Letter = UpperLetter(static_cast<char>(Byte)) == 'U'
                                ? 'T'
                                : UpperLetter(static_cast<char>(Byte));
        const bool IsLetter = std::isalpha(Byte) != 0;
        const bool Takes =
            IsLetter && (code == 'N' || nucleotides.find(Letter) != std::string::npos);
        Made[static_cast<unsigned char>(code)][static_cast<std::size_t>(Byte)] = Takes;
        Made[static_cast<unsigned char>(std::tolower(code))][static_cast<std::size_t>(Byte)] =
            Takes;
      }
    }
    return Made;
  }();
  return Table[static_cast<unsigned char>(ACode)][static_cast<unsigned char>(ALetter)];
}

// A hit with the sequence's letters there in upper case.
struct TReferenceHit {
  TMotifHit Hit;
  std::string Match;
  friend bool operator==(const TReferenceHit&, const TReferenceHit&) = default;
};

// Every hit of AMotif (IUPAC codes, either case) with at most AMismatches mismatches in
// ALetters, the letters of the sequence one per position: windows by start, + before -. The
// records joined begin at the letters ARecordStarts (counted from 0), and no window holding the
// letters on both sides of such a start is a hit.
inline std::vector<TReferenceHit>
ReferenceHits(const std::string& ALetters, const std::string& AMotif, std::uint64_t AMismatches,
              const std::vector<std::size_t>& ARecordStarts = {}) {
  std::vector<TReferenceHit> Hits;
  const std::string Reverse = ReverseComplementMotif(AMotif);
  for (std::size_t Start = 0; Start + AMotif.size() <= ALetters.size(); ++Start) {
    const bool SpansAJoin =
        std::any_of(ARecordStarts.begin(), ARecordStarts.end(), [&](std::size_t ARecordStart) {
          return Start < ARecordStart && ARecordStart < Start + AMotif.size();
        });
    if (SpansAJoin) {
      continue;
    }
    for (const TMotifStrand Strand : {msPlus, msMinus}) {
      const std::string& Sought = Strand == msPlus ? AMotif : Reverse;
      std::uint64_t Mismatches = 0;
      for (std::size_t I = 0; I < Sought.size(); ++I) {
        Mismatches += !CodeTakes(Sought[I], ALetters[Start + I]);
      }
      if (Mismatches <= AMismatches) {
        std::string Match;
        for (const char Letter : ALetters.substr(Start, AMotif.size())) {
          Match += UpperLetter(Letter);
        }
        Hits.push_back(TReferenceHit{{Start + 1, Start + AMotif.size(), Strand}, Match});
      }
    }
  }
  return Hits;
}

// The hits ForEachMotifHit gives, in the same form.
inline std::vector<TReferenceHit> SearchedHits(const TMotif& AMotif, std::string_view AText) {
  std::vector<TReferenceHit> Hits;
  ForEachMotifHit(AMotif, AText, [&Hits](const TMotifHit& AHit, std::string_view AMatch) {
    Hits.push_back(TReferenceHit{AHit, std::string(AMatch)});
    return true;
  });
  return Hits;
}
