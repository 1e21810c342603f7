/*
 * Carries an action from its options to its output: ReadInput opens the source, TakeLetters
 * consumes it and yields the letters with their positions, and the chart, extremes and skew
 * functions compute from those letters. ShownFeatures needs the source's text, so it has to run
 * before TakeLetters. No state is kept between calls; each function that depends on the command
 * line is handed the same options. Notes and warnings go to the error stream, apart from the table
 * or chart, so standard output can carry the result alone.
 */
#include "tools/actions/ActionSupport.h"

#include "charts/FeatureOverlay.h"
#include "intake/Extraction.h"
#include "intake/LocusLine.h"

#include <algorithm>
#include <array>
#include <utility>

bool EndsWithNoCase(std::string_view AText, std::string_view AEnding) {
  // The size test comes first because stepping back further than the text is long would leave its
  // range. AOne is from the ending and AOther from the text, and only the latter is lowered:
  // "X.TSV" matches ".tsv", but an ending given as ".TSV" would match nothing.
  return AText.size() >= AEnding.size() &&
         std::equal(AEnding.begin(), AEnding.end(),
                    AText.end() - static_cast<std::ptrdiff_t>(AEnding.size()),
                    [](char AOne, char AOther) {
                      return AOne == (AOther >= 'A' && AOther <= 'Z' ? AOther - 'A' + 'a' : AOther);
                    });
}

bool ReadsStandardInput(const TExportOptions& AOptions) {
  return AOptions.Input == "-";
}

std::string ShownInput(const TExportOptions& AOptions) {
  return ShownSourceName(AOptions.Input, ReadsStandardInput(AOptions));
}

std::string ShownInputRecord(const TExportOptions& AOptions) {
  // With no record chosen the name stands alone, so messages for a plain file carry no empty
  // brackets.
  return ShownInput(AOptions) +
         (AOptions.Record.empty() ? "" : " (record " + EchoedValue(AOptions.Record) + ")");
}

TSourceOpener ReadInput(const TExportOptions& AOptions) {
  TReadOptions Read;
  // Makes the reader agree with ReadsStandardInput, which takes the same "-" to mean standard
  // input when messages are worded.
  Read.DashIsStandardInput = true;
  return TSourceOpener::ReadText(AOptions.Input, Read);
}

void WarnOfNoLetters(const std::optional<std::string>& ANoLetters, const TExportOptions& AOptions,
                     std::ostream& AStderr) {
  if (ANoLetters) {
    AStderr << "Warning: no letters in " << ShownInputRecord(AOptions) << ". " << *ANoLetters
            << '\n';
  }
}

void NoteOfProtein(bool AProtein, const TExportOptions& AOptions, std::ostream& AStderr) {
  if (AProtein) {
    AStderr << "Note: " << ShownInputRecord(AOptions)
            << " is a protein sequence (its LOCUS line says aa); its letters are walked by the "
               "same rule as any text's\n";
  }
}

TSourceLetters TakeLetters(TSourceOpener&& ASource, const TExportOptions& AOptions,
                           std::ostream& AStderr) {
  // The record is chosen before the letters are taken, since taking them uses up the source; the
  // caller must not read ASource afterwards. The note and the warning come last because both
  // depend on what was found with the letters.
  ASource.ChooseByNumberOrName(AOptions.Record);
  TSourceLetters Taken = std::move(ASource).TakeLetters();
  NoteOfProtein(Taken.Locus.Protein, AOptions, AStderr);
  WarnOfNoLetters(Taken.NoLetters, AOptions, AStderr);
  return Taken;
}

TSourceLetters LettersOf(std::string_view ASourceText) {
  // Only the letters and positions are filled in. Locus and NoLetters keep their defaults, so a
  // caller learns nothing here of a circular record or of why a text is empty.
  TSourceLetters Taken;
  Taken.Whole = SourceToWholeSequence(ASourceText, &Taken.Positions);
  return Taken;
}

TWalkChart ChartOfLetters(const std::string& AWholeSequence, const TExportOptions& AOptions) {
  const std::string& WholeSequence = AWholeSequence;

  const TFrameStrings FrameStrings = DealFrames(WholeSequence);
  // The views point into FrameStrings, which therefore has to stay alive until the chart is drawn.
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  const TChartSettings& Settings = AOptions.Settings;
  const std::int32_t Scale = AOptions.Scale;
  // The bounds of a fresh window are zero, and setting the options on its empty source traces
  // nothing. File, Open then draws the three-frame chart and the whole-sequence chart; File,
  // Save builds the three-frame chart once more. Only the bounds of the charts not written are
  // needed, and max and min do not depend on the order the walks are folded in.
  TPicRect PicRect;
  // Each chart is drawn with bounds already widened by the other one: the whole-sequence walk is
  // traced before the three-frame chart, and the frames before the whole-sequence chart. Dropping
  // the trace would change the bounds the drawing starts from.
  if (AOptions.Chart == ckRalvane) {
    TraceBounds(WholeSequence, Settings, 0, 0, Scale, Scale, PicRect);
    return DrawMetaRalvane(Frames, Settings, Scale, Scale, PicRect);
  }
  for (std::size_t Frame = 0; Frame < Frames.size(); ++Frame) {
    // A hidden frame adds nothing to the bounds, so the choice of frames can affect the
    // whole-sequence chart too.
    if (Settings.FramesShown[Frame]) {
      TraceBounds(Frames[Frame], Settings, 0, 0, Scale, Scale, PicRect);
    }
  }
  return DrawMetaSelvane(WholeSequence, Settings, Scale, Scale, PicRect);
}

std::vector<TWalkExtremes> ExtremesOfLetters(const std::string& AWholeSequence,
                                             const TExportOptions& AOptions) {
  if (AOptions.Chart == ckSelvane) {
    return SelvaneExtremes(AWholeSequence, AOptions.Settings);
  }
  const TFrameStrings FrameStrings = DealFrames(AWholeSequence);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  return RalvaneExtremes(Frames, AOptions.Settings);
}

void EndStandardOutput(std::ostream& AStdout) {
  // A buffered write may fail only when it is flushed, so the state is tested after the flush; the
  // test also catches a failure left by earlier writes.
  AStdout.flush();
  if (!AStdout) {
    throw std::runtime_error("Unable to write to standard output");
  }
}

void WriteTable(const std::string& ATable, const TExportOptions& AOptions, std::ostream& AStdout) {
  if (AOptions.Output == "-") {
    AStdout.write(ATable.data(), static_cast<std::streamsize>(ATable.size()));
    EndStandardOutput(AStdout);
    return;
  }
  TAtomicFile File(AOptions.Output);
  File.Stream().write(ATable.data(), static_cast<std::streamsize>(ATable.size()));
  File.Commit();
}

TSkewWindows SkewWindowsOf(const TSourceLetters& ALetters, const TExportOptions& AOptions) {
  // The option wins over the LOCUS line. If both leave the topology unknown, the result is not
  // circular and the windows stop at the end of the record.
  const TTopology Topology =
      AOptions.Topology != tpUnknown ? AOptions.Topology : ALetters.Locus.Topology;
  return {AOptions.SkewWindow, AOptions.SkewStep, Topology == tpCircular};
}

TSkewPlotTable SkewPlotTableOf(const TSourceLetters& ALetters, const TExportOptions& AOptions) {
  const TSkewCounts Counts(ALetters.Whole, ALetters.Positions);
  const TSkewWindows Windows = SkewWindowsOf(ALetters, AOptions);
  const std::uint64_t Count = SkewWindowCount(Counts.Positions(), Windows);
  // The count is worked out before any row is made, so a tiny step on a long genome is refused
  // without first filling memory. Exactly MaxSkewPlotWindows windows are still accepted.
  if (Count > MaxSkewPlotWindows) {
    throw std::runtime_error("The skew plot of " + ShownInput(AOptions) + " would have " +
                             std::to_string(Count) + " windows, more than " +
                             std::to_string(MaxSkewPlotWindows) +
                             ": give a larger --window or --step");
  }
  TSkewPlotTable Table;
  Table.Summary = FillSkewTable(Counts, Windows, Table.Rows);
  if (!Windows.Wrap) {
    Table.Summary.Turns.reset();
  }
  Table.Positions = Counts.Positions();
  return Table;
}

// Every kind of trouble has its own count and its own message, so one table can give several
// warnings and a clean one gives none. The counts are of the whole table, whatever feature types
// were asked for.
void WarnOfFeatures(const TFeatureTable& ATable, const TExportOptions& AOptions,
                    std::ostream& AStderr) {
  if (ATable.MalformedLocations > 0) {
    const bool One = ATable.MalformedLocations == 1;
    AStderr << "Warning: " << ATable.MalformedLocations << (One ? " feature" : " features")
            << " of " << ShownInputRecord(AOptions) << (One ? " has" : " have")
            << " a malformed location and " << (One ? "was" : "were") << " left out\n";
  }
  if (ATable.PastEnd > 0) {
    const bool One = ATable.PastEnd == 1;
    AStderr << "Warning: " << ATable.PastEnd << (One ? " feature" : " features") << " of "
            << ShownInputRecord(AOptions) << (One ? " lies" : " lie")
            << " past the end of the record (" << ATable.Locus.Length << " letters) and "
            << (One ? "was" : "were") << " left out\n";
  }
  // These features are kept, unlike the two kinds above. In a record of 1000 letters, 900..100 is
  // read as join(900..1000,1..100).
  if (ATable.OriginRanges > 0) {
    const bool One = ATable.OriginRanges == 1;
    AStderr << "Warning: " << ATable.OriginRanges << (One ? " feature" : " features") << " of "
            << ShownInputRecord(AOptions) << (One ? " is" : " are")
            << " written as one range across the origin (first > last); "
            << (One ? "it was" : "they were") << " read as join(first.." << ATable.Locus.Length
            << ",1..last)\n";
  }
  if (ATable.MalformedLines > 0) {
    const bool One = ATable.MalformedLines == 1;
    AStderr << "Warning: " << ATable.MalformedLines << (One ? " line" : " lines")
            << " of the feature table of " << ShownInputRecord(AOptions)
            << (One ? " starts in column 1 and is" : " start in column 1 and are")
            << " no record keyword; " << (One ? "it was" : "they were")
            << " skipped and the table read on\n";
  }
  if (ATable.ControlValues > 0) {
    const bool One = ATable.ControlValues == 1;
    AStderr << "Warning: " << ATable.ControlValues << (One ? " key or value" : " keys or values")
            << " of the feature table of " << ShownInputRecord(AOptions)
            << (One ? " holds" : " hold")
            << " control bytes, written escaped in the table (as \\r or \\x00)\n";
  }
  // The features read before the cut are still used, and their number is given even when it is
  // zero.
  if (ATable.CutOff) {
    const std::size_t Read = ATable.Features.size();
    AStderr << "Warning: the feature table of " << ShownInputRecord(AOptions)
            << " is cut off (the file ends inside it); " << Read
            << (Read == 1 ? " feature was read\n" : " features were read\n");
  }
}

std::vector<TFeature> ShownFeatures(TSourceOpener& ASource, const TExportOptions& AOptions,
                                    std::ostream& AStderr) {
  // Without the option the feature table is not read at all, so its faults raise no warnings.
  if (AOptions.ShowFeatures.empty()) {
    return {};
  }
  // ASource is only borrowed, so the caller can still hand it to TakeLetters, which chooses the
  // same record again for itself.
  ASource.ChooseByNumberOrName(AOptions.Record);
  const TFeatureTable Table = ReadFeatureTable(ASource.ShownText());
  // Warnings come before the filter by type, so a malformed feature of a type not shown is
  // reported as well.
  WarnOfFeatures(Table, AOptions, AStderr);
  return FeaturesOfTypes(Table.Features, AOptions.ShowFeatures);
}
