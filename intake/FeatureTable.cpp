#include "intake/FeatureTable.h"

#include "intake/SourceFormat.h"
#include "intake/SourceText.h"

#include <algorithm>
#include <utility>

namespace {

// Where a feature's key ends and its location or qualifiers begin: column 22.
constexpr std::size_t QualifierIndent = 21;
constexpr std::string_view FeaturesMarker = "FEATURES";
constexpr std::string_view Blanks = " \t";

bool IsBlank(char AChar) {
  return AChar == ' ' || AChar == '\t';
}

std::string_view TrimEnd(std::string_view AText) {
  const std::size_t Last = AText.find_last_not_of(Blanks);
  return Last == std::string_view::npos ? std::string_view() : AText.substr(0, Last + 1);
}

// A quoted value without its quotes, a doubled quote read as one; any other value as it stands.
// AClosed tells whether the opening quote found its closing one.
std::string DecodeValue(std::string_view ARaw, bool AClosed) {
  if (!ARaw.starts_with('"')) {
    return std::string(ARaw);
  }
  std::string_view Body = ARaw.substr(1);
  if (AClosed && Body.ends_with('"')) {
    Body.remove_suffix(1);
  }
  std::string Value;
  Value.reserve(Body.size());
  for (std::size_t Quote; (Quote = Body.find('"')) != std::string_view::npos;) {
    // The text up to a quote and the quote, the second of a doubled one skipped.
    Value += Body.substr(0, Quote + 1);
    Body.remove_prefix(Quote + (Body.substr(Quote + 1).starts_with('"') ? 2 : 1));
  }
  return Value += Body;
}

// Reads the feature tables of a GenBank text line by line, keeping the first record's and the
// current record's, until the ORIGIN line that starts the sequence read.
class TFeatureTableReader {
public:
  // Takes the next line after line 0; false once the table sought is complete.
  bool Line(std::string_view ALine) {
    ALine = TrimEnd(ALine);
    if (!ALine.empty() && !IsBlank(ALine.front())) {
      return TopLevelLine(ALine);
    }
    if (FInTable && !ALine.empty()) {
      TableLine(ALine);
    }
    return true;
  }

  // The table sought, once every line is in.
  TFeatureTable Finish() {
    if (FInTable) {
      EndFeature();
      FTable.CutOff = true;
    }
    if (!FOriginFound && FFirstRecord) {
      return std::move(*FFirstRecord);
    }
    return std::move(FTable);
  }

private:
  // A line of the record's own (not indented): the table ends, and so may the record.
  bool TopLevelLine(std::string_view ALine) {
    if (FInTable) {
      EndFeature();
      FInTable = false;
    }
    if (ALine.starts_with(OriginMarker)) {
      FOriginFound = true;
      return false;
    }
    if (ALine.starts_with(GenBankMarker)) {
      if (!FFirstRecord) {
        FFirstRecord = std::move(FTable);
      }
      FTable = TFeatureTable();
    } else if (ALine.starts_with(FeaturesMarker)) {
      FInTable = true;
    }
    return true;
  }

  void TableLine(std::string_view ALine) {
    const std::size_t Indent = ALine.find_first_not_of(Blanks);
    const std::string_view Text = ALine.substr(Indent);
    if (Indent < QualifierIndent) {
      EndFeature();
      const std::size_t KeyEnd = std::min(Text.find_first_of(Blanks), Text.size());
      FFeature.Type = Text.substr(0, KeyEnd);
      const std::size_t Location = Text.find_first_not_of(Blanks, KeyEnd);
      FLocation = Location == std::string_view::npos ? "" : Text.substr(Location);
      FInFeature = true;
      return;
    }
    if (!FInFeature) {
      return;
    }
    if (FInQualifier && (FQuotes % 2 == 1 || !Text.starts_with('/'))) {
      FRaw += ' ';
      AddToValue(Text);
    } else if (Text.starts_with('/')) {
      EndQualifier();
      StartQualifier(Text.substr(1));
    } else {
      FLocation += Text;
    }
  }

  void StartQualifier(std::string_view AText) {
    const std::size_t Equals = AText.find('=');
    FName = AText.substr(0, Equals);
    FHasValue = Equals != std::string_view::npos;
    FRaw.clear();
    FQuotes = 0;
    FInQualifier = true;
    if (FHasValue) {
      AddToValue(AText.substr(Equals + 1));
    }
  }

  void AddToValue(std::string_view AText) {
    FRaw += AText;
    // Only a quoted value waits for its closing quote; any other one takes its quotes as text.
    if (FRaw.starts_with('"')) {
      FQuotes += static_cast<std::size_t>(std::count(AText.begin(), AText.end(), '"'));
    }
  }

  void EndQualifier() {
    if (!FInQualifier) {
      return;
    }
    TFeatureQualifier& Qualifier = FFeature.Qualifiers.emplace_back();
    Qualifier.Name = std::move(FName);
    if (FHasValue) {
      Qualifier.Value = DecodeValue(FRaw, FQuotes % 2 == 0);
    }
    FInQualifier = false;
    FQuotes = 0;
  }

  void EndFeature() {
    if (!FInFeature) {
      return;
    }
    EndQualifier();
    if (std::optional<std::vector<TLocationPart>> Parts = ParseFeatureLocation(FLocation)) {
      if (!Parts->empty()) {
        FFeature.Parts = std::move(*Parts);
        FTable.Features.push_back(std::move(FFeature));
      }
    } else {
      ++FTable.MalformedLocations;
    }
    FFeature = TFeature();
    FInFeature = false;
  }

  TFeatureTable FTable;
  std::optional<TFeatureTable> FFirstRecord;
  bool FOriginFound = false;
  bool FInTable = false;
  // The feature being read: its key and qualifiers so far, its location text.
  bool FInFeature = false;
  TFeature FFeature;
  std::string FLocation;
  // The qualifier being read: its name, its value as written so far, the quotes in that value
  // when it is quoted (an odd number: the closing quote is still to come).
  bool FInQualifier = false;
  std::string FName;
  bool FHasValue = false;
  std::string FRaw;
  std::size_t FQuotes = 0;
};

// AText with each tab as a blank, for a tab-separated table.
void AppendCell(std::string& AOut, std::string_view AText) {
  const std::size_t From = AOut.size();
  AOut += AText;
  std::replace(AOut.begin() + static_cast<std::ptrdiff_t>(From), AOut.end(), '\t', ' ');
}

void AppendParts(std::string& AOut, std::vector<TLocationPart> AParts) {
  std::sort(AParts.begin(), AParts.end(), [](const TLocationPart& A, const TLocationPart& B) {
    return std::pair(A.First, A.Last) < std::pair(B.First, B.Last);
  });
  for (std::size_t I = 0; I < AParts.size(); ++I) {
    if (I > 0) {
      AOut += ',';
    }
    AOut += std::to_string(AParts[I].First);
    AOut += AParts[I].Site ? "^" : "..";
    AOut += std::to_string(AParts[I].Last);
  }
}

} // namespace

std::uint64_t TFeature::Start() const noexcept {
  std::uint64_t Smallest = Parts.empty() ? 0 : Parts.front().First;
  for (const TLocationPart& Part : Parts) {
    Smallest = std::min(Smallest, Part.First);
  }
  return Smallest;
}

std::uint64_t TFeature::End() const noexcept {
  std::uint64_t Largest = 0;
  for (const TLocationPart& Part : Parts) {
    Largest = std::max(Largest, Part.Last);
  }
  return Largest;
}

char TFeature::StrandSign() const noexcept {
  const auto OnStrand = [this](TStrand AStrand) {
    return std::all_of(Parts.begin(), Parts.end(),
                       [AStrand](const TLocationPart& APart) { return APart.Strand == AStrand; });
  };
  if (Parts.empty()) {
    return '.';
  }
  return OnStrand(snPlus) ? '+' : OnStrand(snMinus) ? '-' : '.';
}

std::optional<std::string_view> TFeature::FirstValue(std::string_view AName) const noexcept {
  for (const TFeatureQualifier& Qualifier : Qualifiers) {
    if (Qualifier.Name == AName && Qualifier.Value) {
      return *Qualifier.Value;
    }
  }
  return std::nullopt;
}

TFeatureTable ReadFeatureTable(std::string_view AText) {
  TFeatureTableReader Reader;
  bool FirstLine = true;
  bool GenBank = false;
  ForEachSourceLine(AText, [&](std::string_view ALine) {
    if (FirstLine) {
      FirstLine = false;
      GenBank = FormatOfFirstLine(ALine) == sfGenBank;
      return GenBank;
    }
    return Reader.Line(ALine);
  });
  return GenBank ? Reader.Finish() : TFeatureTable();
}

std::string FeatureListTable(const std::vector<TFeature>& AFeatures) {
  std::string Table = "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\n";
  for (const TFeature& Feature : AFeatures) {
    if (Feature.Type == "source") {
      continue;
    }
    AppendCell(Table, Feature.Type);
    Table += '\t' + std::to_string(Feature.Start()) + '\t' + std::to_string(Feature.End()) + '\t' +
             Feature.StrandSign() + '\t';
    AppendParts(Table, Feature.Parts);
    for (const std::string_view Name : {"gene", "locus_tag", "product"}) {
      Table += '\t';
      AppendCell(Table, Feature.FirstValue(Name).value_or(""));
    }
    Table += '\n';
  }
  return Table;
}
