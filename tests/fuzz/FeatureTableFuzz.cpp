// Fuzz target of the GenBank feature table: the bytes are a source text, and also a location.
// The features read are checked for their own invariants (on the record as its LOCUS line gives
// it: across the origin of a circular one, never past its end, no strand in a protein), written
// back as a feature table in the plainest form and read again (the same features, nothing
// malformed, not cut off), and their walked letters are checked against a count letter by
// letter. The exporter's table of them has the header's number of fields on every line and no
// control byte. The whole input read as a location, when well formed, reads back the same from
// its plainest form.

#include "FuzzBytes.h"

#include "intake/Extraction.h"
#include "intake/FeatureLetters.h"
#include "intake/FeatureLocation.h"
#include "intake/FeatureTable.h"
#include "intake/LocusLine.h"
#include "intake/SourceFormat.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string PartText(const TLocationPart& APart) {
  std::string Text = (APart.FuzzyFirst ? "<" : "") + std::to_string(APart.First) +
                     (APart.Site ? "^" : "..") + (APart.FuzzyLast ? ">" : "") +
                     std::to_string(APart.Last);
  return APart.Strand == snMinus ? "complement(" + Text + ")" : Text;
}

// The plainest location of AParts: each part alone, joined in their order.
std::string LocationText(const std::vector<TLocationPart>& AParts) {
  if (AParts.size() == 1) {
    return PartText(AParts.front());
  }
  std::string Text = "join(";
  for (std::size_t I = 0; I < AParts.size(); ++I) {
    Text += (I > 0 ? "," : "") + PartText(AParts[I]);
  }
  return Text + ")";
}

// A LOCUS line that reads back as ALocus.
std::string LocusText(const TLocus& ALocus) {
  const char* const Shapes[] = {"", " linear", " circular"};
  return "LOCUS       FUZZ " + std::to_string(ALocus.Length) + (ALocus.Protein ? " aa" : " bp") +
         Shapes[ALocus.Topology];
}

// AFeatures as the feature table of a record whose LOCUS line reads as ALocus, one line for each
// feature and for each qualifier, every value quoted.
std::string TableText(const TLocus& ALocus, const std::vector<TFeature>& AFeatures) {
  std::string Text = LocusText(ALocus) + "\nFEATURES             Location/Qualifiers\n";
  for (const TFeature& Feature : AFeatures) {
    const std::string Key = "     " + Feature.Type;
    Text += Key + std::string(Key.size() < 21 ? 21 - Key.size() : 1, ' ') +
            LocationText(Feature.Parts) + "\n";
    for (const TFeatureQualifier& Qualifier : Feature.Qualifiers) {
      Text += std::string(21, ' ') + "/" + Qualifier.Name;
      if (Qualifier.Value) {
        Text += "=\"";
        for (const char Char : *Qualifier.Value) {
          Text += Char == '"' ? "\"\"" : std::string(1, Char);
        }
        Text += '"';
      }
      Text += '\n';
    }
  }
  return Text + "ORIGIN\n//\n";
}

void CheckLocation(std::string_view AText) {
  const std::optional<std::vector<TLocationPart>> Parts = ParseFeatureLocation(AText);
  if (!Parts || Parts->empty()) {
    return;
  }
  const std::string Plain = LocationText(*Parts);
  FUZZ_CHECK(ParseFeatureLocation(Plain) == Parts, Shown(AText) + " -> " + Shown(Plain));
}

bool HoldsControl(std::string_view AText) {
  return std::any_of(AText.begin(), AText.end(), [](char AChar) {
    return AChar != '\t' && (static_cast<unsigned char>(AChar) < 32 || AChar == 127);
  });
}

// A feature's invariants on the record ALocus describes; whether a key or value holds a control
// byte.
bool CheckFeature(const TFeature& AFeature, const TLocus& ALocus, std::string_view AText) {
  FUZZ_CHECK(!AFeature.Type.empty() && AFeature.Type.find_first_of(" \t\r\n") == std::string::npos,
             Shown(AFeature.Type));
  FUZZ_CHECK(!AFeature.Parts.empty(), Shown(AText));
  FUZZ_CHECK(AFeature.Stranded == !ALocus.Protein, Shown(AText));
  FUZZ_CHECK(ALocus.Protein ? AFeature.StrandSign() == '.' : true, Shown(AText));
  const bool Circle = ALocus.Topology == tpCircular && ALocus.Length > 0;
  FUZZ_CHECK(!AFeature.AcrossOrigin || Circle, Shown(AText));
  for (const TLocationPart& Part : AFeature.Parts) {
    const bool OriginSite = Part.Site && Circle && Part.First == ALocus.Length && Part.Last == 1;
    FUZZ_CHECK(Part.First >= 1 && (Part.First <= Part.Last || OriginSite), Shown(AText));
    FUZZ_CHECK(!Part.Site || OriginSite ||
                   (Part.Last == Part.First + 1 && !Part.FuzzyFirst && !Part.FuzzyLast),
               Shown(AText));
    FUZZ_CHECK(ALocus.Length == 0 || std::max(Part.First, Part.Last) <= ALocus.Length,
               Shown(AText));
    if (AFeature.AcrossOrigin) {
      // Every part lies from Start() to the end of the record or from 1 to End().
      const auto Within = [&](std::uint64_t APosition) {
        return APosition >= AFeature.Start() || APosition <= AFeature.End();
      };
      FUZZ_CHECK(AFeature.End() < AFeature.Start() && Within(Part.First) && Within(Part.Last),
                 Shown(AText));
    } else {
      FUZZ_CHECK(AFeature.Start() <= Part.First && Part.Last <= AFeature.End(), Shown(AText));
    }
  }
  bool Control = HoldsControl(AFeature.Type);
  for (const TFeatureQualifier& Qualifier : AFeature.Qualifiers) {
    FUZZ_CHECK(Qualifier.Name.find_first_of("=\r\n") == std::string::npos, Shown(Qualifier.Name));
    FUZZ_CHECK(!Qualifier.Value || Qualifier.Value->find('\n') == std::string::npos,
               Shown(*Qualifier.Value));
    Control = Control || (Qualifier.Value && HoldsControl(*Qualifier.Value));
  }
  return Control;
}

// The exporter's table: every line has the header's nine fields, and no byte of it is a control
// byte but the tabs between fields and the LF that ends each line.
void CheckList(const std::string& AList) {
  FUZZ_CHECK(AList.ends_with('\n'), Shown(AList));
  std::size_t Begin = 0;
  for (std::size_t End; (End = AList.find('\n', Begin)) != std::string::npos; Begin = End + 1) {
    const std::string_view Line = std::string_view(AList).substr(Begin, End - Begin);
    FUZZ_CHECK(std::count(Line.begin(), Line.end(), '\t') == 8, Shown(Line));
    FUZZ_CHECK(!HoldsControl(Line), Shown(Line));
  }
}

// The walked letters of each part against the positions of the letters, looked up one by one.
void CheckLetters(const std::vector<TFeature>& AFeatures, std::string_view AText) {
  TLetterPositions Positions;
  SourceToWholeSequence(AText, &Positions);
  if (Positions.Letters() > 100000) {
    return;
  }
  // The position of each walked letter, rising.
  std::vector<std::uint64_t> PositionOf;
  for (std::uint64_t Letter = 1; Letter <= Positions.Letters(); ++Letter) {
    PositionOf.push_back(Positions.PositionOf(Letter));
  }
  for (const TFeature& Feature : AFeatures) {
    for (const TLocationPart& Part : Feature.Parts) {
      const auto First = std::lower_bound(PositionOf.begin(), PositionOf.end(), Part.First);
      const auto After = std::upper_bound(PositionOf.begin(), PositionOf.end(), Part.Last);
      std::optional<TLetterSpan> Expected;
      if (First < After) {
        Expected = TLetterSpan{static_cast<std::uint64_t>(First - PositionOf.begin()) + 1,
                               static_cast<std::uint64_t>(After - PositionOf.begin())};
      }
      FUZZ_CHECK(WalkedLettersIn(Positions, Part.First, Part.Last) == Expected,
                 std::to_string(Part.First) + ".." + std::to_string(Part.Last) + " in " +
                     Shown(AText));
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view Text(reinterpret_cast<const char*>(AData), ASize);
  CheckLocation(Text);

  const TFeatureTable Table = ReadFeatureTable(Text);
  const std::size_t Lines = static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n') +
                                                     std::count(Text.begin(), Text.end(), '\r'));
  FUZZ_CHECK(Table.Features.size() + Table.MalformedLocations + Table.PastEnd <= Lines + 1,
             Shown(Text));
  FUZZ_CHECK(Table.OriginRanges <= Table.Features.size(), Shown(Text));
  const std::string_view FirstLine = Text.substr(0, Text.find_first_of("\r\n"));
  if (FormatOfFirstLine(FirstLine) != sfGenBank) {
    FUZZ_CHECK(Table == TFeatureTable(), Shown(Text));
    return 0;
  }
  FUZZ_CHECK(Table.Locus == ShownLocus(Text), Shown(Text));
  bool Control = false;
  for (const TFeature& Feature : Table.Features) {
    Control = CheckFeature(Feature, Table.Locus, Text) || Control;
  }
  FUZZ_CHECK(!Control || Table.ControlValues > 0, Shown(Text));

  const std::string Written = TableText(Table.Locus, Table.Features);
  const TFeatureTable Again = ReadFeatureTable(Written);
  FUZZ_CHECK(Again.MalformedLocations == 0 && Again.PastEnd == 0 && Again.MalformedLines == 0 &&
                 !Again.CutOff,
             Shown(Written));
  FUZZ_CHECK(Again.Features == Table.Features, Shown(Text) + " -> " + Shown(Written));
  // The exporter's table of them is one line per feature but the sources, plus its header.
  const std::string List = FeatureListTable(Table.Features);
  const std::size_t Sources = static_cast<std::size_t>(
      std::count_if(Table.Features.begin(), Table.Features.end(),
                    [](const TFeature& AFeature) { return AFeature.Type == "source"; }));
  FUZZ_CHECK(static_cast<std::size_t>(std::count(List.begin(), List.end(), '\n')) ==
                 Table.Features.size() - Sources + 1,
             Shown(List));
  CheckList(List);

  CheckLetters(Table.Features, Text);
  return 0;
}
