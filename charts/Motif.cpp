#include "charts/Motif.h"

#include "intake/SourceText.h"

#include <array>
#include <charconv>

namespace {

// Per byte, the set it stands for as a sequence letter (Sequence) and as a motif letter (Motif).
struct TLetterTables {
  std::array<std::uint8_t, 256> Sequence{};
  std::array<std::uint8_t, 256> Motif{};
};

constexpr TLetterTables LetterTables = [] {
  TLetterTables Tables;
  for (char Letter = 'A'; Letter <= 'Z'; ++Letter) {
    Tables.Sequence[static_cast<unsigned char>(Letter)] = lsOther;
  }
  constexpr std::pair<char, std::uint8_t> Codes[] = {{'A', lsA},
                                                     {'C', lsC},
                                                     {'G', lsG},
                                                     {'T', lsT},
                                                     {'U', lsT},
                                                     {'R', lsA | lsG},
                                                     {'Y', lsC | lsT},
                                                     {'S', lsC | lsG},
                                                     {'W', lsA | lsT},
                                                     {'K', lsG | lsT},
                                                     {'M', lsA | lsC},
                                                     {'B', lsC | lsG | lsT},
                                                     {'D', lsA | lsG | lsT},
                                                     {'H', lsA | lsC | lsT},
                                                     {'V', lsA | lsC | lsG},
                                                     {'N', lsA | lsC | lsG | lsT | lsOther}};
  for (const auto& [letter, set] : Codes) {
    Tables.Motif[static_cast<unsigned char>(letter)] = set;
    if (set == lsA || set == lsC || set == lsG || set == lsT) {
      Tables.Sequence[static_cast<unsigned char>(letter)] = set;
    }
  }
  // Lower case as upper case.
  for (char Letter = 'a'; Letter <= 'z'; ++Letter) {
    const auto Upper = static_cast<unsigned char>(Letter - 'a' + 'A');
    Tables.Sequence[static_cast<unsigned char>(Letter)] = Tables.Sequence[Upper];
    Tables.Motif[static_cast<unsigned char>(Letter)] = Tables.Motif[Upper];
  }
  return Tables;
}();

// The length of the UTF-8 character that starts at AText's first byte: its whole sequence when
// valid, else 1.
std::size_t CharacterLength(std::string_view AText) {
  const auto Lead = static_cast<unsigned char>(AText[0]);
  const std::size_t Length = Lead >= 0xF0 && Lead <= 0xF4   ? 4
                             : Lead >= 0xE0 && Lead <= 0xEF ? 3
                             : Lead >= 0xC2 && Lead <= 0xDF ? 2
                                                            : 1;
  if (Length > AText.size()) {
    return 1;
  }
  for (std::size_t I = 1; I < Length; ++I) {
    if ((static_cast<unsigned char>(AText[I]) & 0xC0) != 0x80) {
      return 1;
    }
  }
  return Length;
}

// AChar as a message shows it: a valid character as EchoedValue shows it, a byte that starts
// none as \xNN.
std::string ShownCharacter(std::string_view AChar) {
  const auto Byte = static_cast<unsigned char>(AChar[0]);
  if (AChar.size() == 1 && Byte >= 0x80) {
    constexpr char Hex[] = "0123456789abcdef";
    return {'\\', 'x', Hex[Byte >> 4], Hex[Byte & 15]};
  }
  return EchoedValue(AChar);
}

// Throws for the first byte of AMotif that is no motif letter, naming its character and place
// (every letter before it is one byte).
void CheckLetters(std::string_view AMotif) {
  for (std::size_t At = 0; At < AMotif.size(); ++At) {
    if (MotifLetterSet(AMotif[At]) == 0) {
      const std::string_view Char = AMotif.substr(At, CharacterLength(AMotif.substr(At)));
      throw TMotifError(mfMotif, "letter " + std::to_string(At + 1) + " of the motif, \"" +
                                     ShownCharacter(Char) + "\", is not one of " +
                                     std::string(MotifLetters));
    }
  }
}

std::string OutOfRange(std::string_view AMismatches, std::size_t ALetters) {
  return EchoedValue(AMismatches) + " is out of range (0 to " + std::to_string(ALetters) +
         ", the motif's length)";
}

} // namespace

std::uint8_t SequenceLetterSet(char ALetter) noexcept {
  return LetterTables.Sequence[static_cast<unsigned char>(ALetter)];
}

std::uint8_t MotifLetterSet(char ALetter) noexcept {
  return LetterTables.Motif[static_cast<unsigned char>(ALetter)];
}

std::uint8_t ComplementSet(std::uint8_t ASet) noexcept {
  return static_cast<std::uint8_t>((ASet & lsOther) | (ASet & lsA ? lsT : 0) |
                                   (ASet & lsT ? lsA : 0) | (ASet & lsC ? lsG : 0) |
                                   (ASet & lsG ? lsC : 0));
}

TMotifError::TMotifError(TMotifField AField, const std::string& AReason)
    : std::runtime_error((AField == mfMotif ? "Motif: " : "Mismatches: ") + AReason),
      FField(AField), FReason(AReason) {}

TMotif ParseMotif(std::string_view AMotif, std::int64_t AMismatches) {
  if (AMotif.empty()) {
    throw TMotifError(mfMotif,
                      "empty motif (give IUPAC letters: " + std::string(MotifLetters) + ")");
  }
  CheckLetters(AMotif);
  if (AMismatches < 0 || static_cast<std::uint64_t>(AMismatches) > AMotif.size()) {
    throw TMotifError(mfMismatches, OutOfRange(std::to_string(AMismatches), AMotif.size()));
  }
  TMotif Motif;
  Motif.FMismatches = static_cast<std::size_t>(AMismatches);
  Motif.FLetters.reserve(AMotif.size());
  Motif.FForward.reserve(AMotif.size());
  for (const char Letter : AMotif) {
    Motif.FLetters +=
        Letter >= 'a' && Letter <= 'z' ? static_cast<char>(Letter - 'a' + 'A') : Letter;
    Motif.FForward.push_back(MotifLetterSet(Letter));
  }
  Motif.FReverse.assign(Motif.FForward.rbegin(), Motif.FForward.rend());
  for (std::uint8_t& Set : Motif.FReverse) {
    Set = ComplementSet(Set);
  }
  return Motif;
}

TMotif ParseMotifText(std::string_view AMotif, std::string_view AMismatches) {
  // The motif's own faults come first, and the range of the mismatches needs its length.
  (void)ParseMotif(AMotif);
  std::int64_t Mismatches = 0;
  const char* const End = AMismatches.data() + AMismatches.size();
  const auto [end, error] = std::from_chars(AMismatches.data(), End, Mismatches);
  if (AMismatches.empty() || end != End ||
      (error != std::errc() && error != std::errc::result_out_of_range)) {
    throw TMotifError(mfMismatches, "\"" + EchoedValue(AMismatches) + "\" is not a number");
  }
  if (error == std::errc::result_out_of_range) {
    throw TMotifError(mfMismatches, OutOfRange(AMismatches, AMotif.size()));
  }
  return ParseMotif(AMotif, Mismatches);
}
