#pragma once

// What the actions of tools/actions/ share: reading INPUT, taking its letters with the warning of
// none, the charts and tables made of them, and writing OUTPUT.

#include "charts/ChartAssembly.h"
#include "charts/SkewTable.h"
#include "charts/WalkExtremes.h"
#include "intake/FeatureTable.h"
#include "intake/SourceOpener.h"
#include "intake/SourceText.h"
#include "tools/ChartExport.h"
#include "vector/AtomicFile.h"

#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Whether AText ends with AEnding, ASCII letters of AText taken in lower case.
bool EndsWithNoCase(std::string_view AText, std::string_view AEnding);

bool ReadsStandardInput(const TExportOptions& AOptions);

// INPUT as messages name it.
std::string ShownInput(const TExportOptions& AOptions);

// INPUT as warnings name it, with the record read when --record chose one.
std::string ShownInputRecord(const TExportOptions& AOptions);

// The source text of INPUT: a file, packed or not, or standard input for "-". Its records are
// listed only when asked for.
TSourceOpener ReadInput(const TExportOptions& AOptions);

// The note, on AStderr, that the sequence read is a protein's (AProtein: its LOCUS line says aa),
// which is walked all the same.
void NoteOfProtein(bool AProtein, const TExportOptions& AOptions, std::ostream& AStderr);

// The warning, on AStderr, that INPUT (or the record --record chooses) holds no letters, and
// ANoLetters' likely cause; nothing when ANoLetters is empty.
void WarnOfNoLetters(const std::optional<std::string>& ANoLetters, const TExportOptions& AOptions,
                     std::ostream& AStderr);

// The letters of the text --record chooses in ASource, packed in place over its text, whose
// memory then holds them alone: a text of one huge line costs no second copy. Throws
// std::runtime_error naming INPUT when it has no such record. A warning on AStderr, with the
// likely cause, when there are no letters (the chart or table is still written).
TSourceLetters TakeLetters(TSourceOpener&& ASource, const TExportOptions& AOptions,
                           std::ostream& AStderr);

// The letters of ASourceText, with their positions.
TSourceLetters LettersOf(std::string_view ASourceText);

// The chart AOptions.Chart chooses of AWholeSequence's letters, in AOptions' settings.
TWalkChart ChartOfLetters(const std::string& AWholeSequence, const TExportOptions& AOptions);

// The extremes of the walks of the chart AOptions.Chart chooses.
std::vector<TWalkExtremes> ExtremesOfLetters(const std::string& AWholeSequence,
                                             const TExportOptions& AOptions);

// Flushes standard output after a whole file went to it; throws when it failed.
void EndStandardOutput(std::ostream& AStdout);

// Writes ATable to OUTPUT, or to AStdout for "-"; a file is replaced only once the whole table is
// on disk.
void WriteTable(const std::string& ATable, const TExportOptions& AOptions, std::ostream& AStdout);

// Reads INPUT and streams the table AWrite(stream, letters) makes of its letters to OUTPUT.
template <class TWrite>
void StreamLettersTable(const TExportOptions& AOptions, std::ostream& AStdout,
                        std::ostream& AStderr, TWrite AWrite) {
  std::uint64_t SourceBytes = 0;
  try {
    TSourceOpener Source = ReadInput(AOptions);
    SourceBytes = Source.Text().size();
    const TSourceLetters Letters = TakeLetters(std::move(Source), AOptions, AStderr);
    // A table may be a hundred megabytes for a genome: it goes out as it is made, and a file is
    // replaced only once the whole table is on disk.
    if (AOptions.Output == "-") {
      AWrite(AStdout, Letters);
      EndStandardOutput(AStdout);
      return;
    }
    TAtomicFile File(AOptions.Output);
    AWrite(File.Stream(), Letters);
    File.Commit();
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

// The skew windows the options ask for on ALetters: --window and --step, running on across the
// end of a circular record (as --topology says, else as its LOCUS line says).
TSkewWindows SkewWindowsOf(const TSourceLetters& ALetters, const TExportOptions& AOptions);

// The skew table of ALetters at the options' windows, and the positions it covers, for a plot.
// Throws std::runtime_error for more than MaxSkewPlotWindows windows.
struct TSkewPlotTable {
  std::vector<TSkewRow> Rows;
  // With the exact turns on a circular record; none on a linear one, where the lowest and highest
  // cumulative skew mark no origin or terminus.
  TSkewSummary Summary;
  std::uint64_t Positions = 0;
};
TSkewPlotTable SkewPlotTableOf(const TSourceLetters& ALetters, const TExportOptions& AOptions);

// The features of the types --show-features names in the record --record chooses of ASource,
// warning of what could not be read; none when the option is not given.
std::vector<TFeature> ShownFeatures(TSourceOpener& ASource, const TExportOptions& AOptions,
                                    std::ostream& AStderr);

// Tells on AStderr of the features of ATable that could not be read.
void WarnOfFeatures(const TFeatureTable& ATable, const TExportOptions& AOptions,
                    std::ostream& AStderr);

// Reads INPUT, takes the record --record chooses and reads its feature table, warning of what
// could not be read; AMake(source, features) then makes the table written to OUTPUT.
template <class TMake>
void ExportFeatureTable(const TExportOptions& AOptions, std::ostream& AStdout,
                        std::ostream& AStderr, TMake&& AMake) {
  std::uint64_t SourceBytes = 0;
  try {
    std::string Table;
    {
      TSourceOpener Source = ReadInput(AOptions);
      SourceBytes = Source.Text().size();
      Source.ChooseByNumberOrName(AOptions.Record);
      const TFeatureTable Features = ReadFeatureTable(Source.ShownText());
      WarnOfFeatures(Features, AOptions, AStderr);
      Table = AMake(std::move(Source), Features);
    }
    WriteTable(Table, AOptions, AStdout);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}
