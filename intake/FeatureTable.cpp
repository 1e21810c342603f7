#include "intake/FeatureTable.h"

#include "intake/SourceFormat.h"
#include "intake/SourceText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Where a feature's key ends and its location or qualifiers begin: column 22.
constexpr std::size_t QualifierIndent = 21;
constexpr std::string_view FeaturesMarker = "FEATURES";
constexpr std::string_view Blanks = " \t";

bool IsBlank(char AChar) {
  return AChar == ' ' || AChar == '\t';
}

// The words that start a line of a GenBank record's own (in column 1): one of them ends the
// feature table; any other text in column 1 inside it is a stray line. A line that starts with
// the markers of a record's start, its sequence and its end ends it whatever follows them, as
// those lines do for the other readers of the text.
constexpr std::array<std::string_view, 22> RecordKeywords{
    "DEFINITION", "ACCESSION",  "VERSION",   "DBLINK",     "DBSOURCE", "KEYWORDS",
    "SEGMENT",    "SOURCE",     "REFERENCE", "COMMENT",    "PRIMARY",  "FEATURES",
    "BASE",       "CONTIG",     "WGS",       "WGS_SCAFLD", "TSA",      "TSA_SCAFLD",
    "TLS",        "TLS_SCAFLD", "NID",       "PROJECT"};

// Whether ALine starts a record, its sequence or its end, as the reading of records and of the
// sequence takes such a line, whatever follows the marker.
bool StartsRecordPart(std::string_view ALine) {
  return ALine.starts_with(GenBankMarker) || ALine.starts_with(OriginMarker) ||
         ALine.starts_with(EndMarker);
}

bool StartsWithRecordKeyword(std::string_view ALine) {
  if (StartsRecordPart(ALine)) {
    return true;
  }
  const std::string_view Word = ALine.substr(0, ALine.find_first_of(Blanks));
  return std::find(RecordKeywords.begin(), RecordKeywords.end(), Word) != RecordKeywords.end();
}

// A byte that no table cell may hold as it is: below 32 or 127.
bool IsControl(char AChar) {
  const auto Byte = static_cast<unsigned char>(AChar);
  return Byte < 32 || Byte == 127;
}

// Whether AText holds a control byte other than a tab (a table writes a tab as a blank). Values
// such as a protein's translation are long: eight bytes at a time are passed over at once when
// none of them is below 32 or 127.
bool HoldsControl(std::string_view AText) {
  constexpr std::uint64_t Ones = 0x0101010101010101;
  constexpr std::uint64_t Highs = 0x8080808080808080;
  const auto Control = [](char AChar) { return AChar != '\t' && IsControl(AChar); };
  std::size_t At = 0;
  for (; At + 8 <= AText.size(); At += 8) {
    std::uint64_t Word = 0;
    std::memcpy(&Word, AText.data() + At, 8);
    const std::uint64_t Below32 = (Word - 32 * Ones) & ~Word & Highs;
    const std::uint64_t Del = Word ^ (127 * Ones);
    const std::uint64_t Is127 = (Del - Ones) & ~Del & Highs;
    if ((Below32 | Is127) != 0 && std::any_of(AText.begin() + static_cast<std::ptrdiff_t>(At),
                                               AText.begin() + static_cast<std::ptrdiff_t>(At + 8),
                                               Control)) {
      return true;
    }
  }
  return std::any_of(AText.begin() + static_cast<std::ptrdiff_t>(At), AText.end(), Control);
}

// Whether ALine, a line of AText as ForEachSourceLine gives it, ended at a CR without an LF.
bool EndsWithLoneCr(std::string_view AText, std::string_view ALine) {
  const auto End = static_cast<std::size_t>(ALine.data() - AText.data()) + ALine.size();
  return End < AText.size() && AText[End] == '\r' &&
         (End + 1 == AText.size() || AText[End + 1] != '\n');
}

// Whether every part lies on the minus strand: the parts then read forward in reverse.
bool AllMinus(const std::vector<TLocationPart>& AParts) {
  return std::all_of(AParts.begin(), AParts.end(),
                     [](const TLocationPart& APart) { return APart.Strand == snMinus; });
}

// Whether APosition lies on the stretch of the circle of ALength positions that runs forward
// from AStart round the origin to AEnd (AEnd < AStart).
bool OnStretchAcrossOrigin(std::uint64_t APosition, std::uint64_t AStart, std::uint64_t AEnd,
                           std::uint64_t ALength) {
  return (APosition >= AStart && APosition <= ALength) || (APosition >= 1 && APosition <= AEnd);
}

// Whether the parts, read forward, pass from a part that ends at the last position ALength to
// one that starts at 1, or hold the site between, all of them lying on the stretch from the
// first part's start round the origin to the last part's end.
bool RunsAcrossOrigin(const std::vector<TLocationPart>& AParts, std::uint64_t ALength) {
  const bool Minus = AllMinus(AParts);
  bool Crosses = std::any_of(AParts.begin(), AParts.end(), [](const TLocationPart& APart) {
    return APart.Site && APart.First > APart.Last;
  });
  for (std::size_t I = 1; I < AParts.size(); ++I) {
    const TLocationPart& Before = AParts[Minus ? I : I - 1];
    const TLocationPart& After = AParts[Minus ? I - 1 : I];
    Crosses = Crosses || (Before.Last == ALength && After.First == 1);
  }
  const std::uint64_t Start = (Minus ? AParts.back() : AParts.front()).First;
  const std::uint64_t End = (Minus ? AParts.front() : AParts.back()).Last;
  return Crosses && End < Start &&
         std::all_of(AParts.begin(), AParts.end(), [&](const TLocationPart& APart) {
           return OnStretchAcrossOrigin(APart.First, Start, End, ALength) &&
                  OnStretchAcrossOrigin(APart.Last, Start, End, ALength);
         });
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
  // Takes line 0, the first record's LOCUS line.
  void FirstLine(std::string_view ALine) { FTable.Locus = ReadLocusLine(ALine); }

  // Takes the next line after line 0; false once the table sought is complete.
  // AAfterLoneCr: the line before ended at a lone CR in a text whose lines end otherwise. Inside
  // a quoted value such a CR is a byte of the value, and the line goes on with it.
  bool Line(std::string_view ALine, bool AAfterLoneCr) {
    ALine = TrimEnd(ALine);
    if (AAfterLoneCr && FInQualifier && FQuotes % 2 == 1 && !StartsRecordPart(ALine)) {
      FRaw += '\r';
      AddToValue(ALine);
      return true;
    }
    if (!ALine.empty() && !IsBlank(ALine.front())) {
      if (FInTable && !StartsWithRecordKeyword(ALine)) {
        ++FTable.MalformedLines;
        return true;
      }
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
      FTable.Locus = ReadLocusLine(ALine);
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
      FTable.ControlValues += HoldsControl(FFeature.Type);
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
      FTable.ControlValues += HoldsControl(*Qualifier.Value);
    }
    FInQualifier = false;
    FQuotes = 0;
  }

  void EndFeature() {
    if (!FInFeature) {
      return;
    }
    EndQualifier();
    const TLocus& Locus = FTable.Locus;
    const TEntryShape Entry{Locus.Length, Locus.Topology == tpCircular};
    TPlacedLocation Placed = ReadLocationOnEntry(FLocation, Entry);
    if (Placed.Fault == lfMalformed) {
      ++FTable.MalformedLocations;
    } else if (Placed.Fault == lfPastEnd) {
      ++FTable.PastEnd;
    } else if (!Placed.Parts.empty()) {
      FTable.OriginRanges += Placed.OriginRange;
      FFeature.Parts = std::move(Placed.Parts);
      FFeature.AcrossOrigin = Entry.Circular && RunsAcrossOrigin(FFeature.Parts, Entry.Length);
      FFeature.Stranded = !Locus.Protein;
      FTable.Features.push_back(std::move(FFeature));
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

// AText as a cell of a tab-separated table: a tab as a blank, and no control byte as it is (CR
// as \r, LF as \n, any other as \x00 and the like), every other byte unchanged.
void AppendCell(std::string& AOut, std::string_view AText) {
  static constexpr std::string_view Hex = "0123456789abcdef";
  for (const char Char : AText) {
    if (!IsControl(Char)) {
      AOut += Char;
    } else if (Char == '\t') {
      AOut += ' ';
    } else if (Char == '\r') {
      AOut += "\\r";
    } else if (Char == '\n') {
      AOut += "\\n";
    } else {
      const auto Byte = static_cast<unsigned char>(Char);
      AOut += "\\x";
      AOut += Hex[Byte >> 4];
      AOut += Hex[Byte & 15];
    }
  }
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
  if (AcrossOrigin && !Parts.empty()) {
    return (AllMinus(Parts) ? Parts.back() : Parts.front()).First;
  }
  std::uint64_t Smallest = Parts.empty() ? 0 : Parts.front().First;
  for (const TLocationPart& Part : Parts) {
    Smallest = std::min(Smallest, Part.First);
  }
  return Smallest;
}

std::uint64_t TFeature::End() const noexcept {
  if (AcrossOrigin && !Parts.empty()) {
    return (AllMinus(Parts) ? Parts.front() : Parts.back()).Last;
  }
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
  if (Parts.empty() || !Stranded) {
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
  // Whether lone CRs are the text's line ends: line 0 ends with one.
  bool CrEndsLines = false;
  bool AfterLoneCr = false;
  ForEachSourceLine(AText, [&](std::string_view ALine) {
    const bool LoneCr = EndsWithLoneCr(AText, ALine);
    if (FirstLine) {
      FirstLine = false;
      GenBank = FormatOfFirstLine(ALine) == sfGenBank;
      CrEndsLines = LoneCr;
      Reader.FirstLine(ALine);
      return GenBank;
    }
    const bool Read = Reader.Line(ALine, AfterLoneCr);
    AfterLoneCr = LoneCr && !CrEndsLines;
    return Read;
  });
  return GenBank ? Reader.Finish() : TFeatureTable();
}

std::string FeatureListTable(const std::vector<TFeature>& AFeatures) {
  std::string Table = "type\tstart\tend\tstrand\tparts\tgene\tlocus_tag\tproduct\tnote\n";
  for (const TFeature& Feature : AFeatures) {
    if (Feature.Type == "source") {
      continue;
    }
    AppendCell(Table, Feature.Type);
    Table += '\t' + std::to_string(Feature.Start()) + '\t' + std::to_string(Feature.End()) + '\t' +
             Feature.StrandSign() + '\t';
    AppendParts(Table, Feature.Parts);
    for (const std::string_view Name : {"gene", "locus_tag", "product", "note"}) {
      Table += '\t';
      AppendCell(Table, Feature.FirstValue(Name).value_or(""));
    }
    Table += '\n';
  }
  return Table;
}
