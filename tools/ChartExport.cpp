#include "tools/ChartExport.h"
#include "tools/BatchExport.h"

#include "charts/ChartAssembly.h"
#include "charts/FeatureOverlay.h"
#include "charts/FigureSvg.h"
#include "charts/MotifSearch.h"
#include "charts/Replichores.h"
#include "charts/SkewPlot.h"
#include "charts/SkewTable.h"
#include "charts/WalkData.h"
#include "charts/WalkExtremes.h"
#include "intake/Extraction.h"
#include "intake/FeatureTable.h"
#include "intake/LocusLine.h"
#include "intake/SourceOpener.h"
#include "vector/AtomicFile.h"

#include <algorithm>
#include <new>
#include <optional>
#include <ostream>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ReadsStandardInput(const TExportOptions& AOptions) {
  return AOptions.Input == "-";
}

std::string ShownInput(const TExportOptions& AOptions) {
  return ShownSourceName(AOptions.Input, ReadsStandardInput(AOptions));
}

// The source text of INPUT: a file, packed or not, or standard input for "-". Its records are
// listed only when asked for.
TSourceOpener ReadInput(const TExportOptions& AOptions) {
  TReadOptions Read;
  Read.DashIsStandardInput = true;
  return TSourceOpener::ReadText(AOptions.Input, Read);
}

// A regular file's device and inode, which every name and link of it shares.
std::optional<std::pair<dev_t, ino_t>> RegularFile(int AStatResult, const struct stat& AStatus) {
  if (AStatResult != 0 || !S_ISREG(AStatus.st_mode)) {
    return std::nullopt;
  }
  return std::make_pair(AStatus.st_dev, AStatus.st_ino);
}

// The regular file a name leads to (through symbolic links), or that a descriptor is open on.
std::optional<std::pair<dev_t, ino_t>> RegularFileOf(const std::string& AName, int ADescriptor) {
  struct stat Status {};
  if (ADescriptor >= 0) {
    return RegularFile(::fstat(ADescriptor, &Status), Status);
  }
  return RegularFile(::stat(AName.c_str(), &Status), Status);
}

} // namespace

void RefuseOutputOverInput(const TExportOptions& AOptions) {
  const bool InputIsStandard = ReadsStandardInput(AOptions);
  const bool OutputIsStandard = AOptions.Action == eaListRecords || AOptions.Output == "-";
  const auto Input = RegularFileOf(AOptions.Input, InputIsStandard ? STDIN_FILENO : -1);
  if (!Input || *Input != RegularFileOf(AOptions.Output, OutputIsStandard ? STDOUT_FILENO : -1)) {
    return;
  }
  throw std::runtime_error(
      (OutputIsStandard ? std::string("standard output") : "OUTPUT \"" + AOptions.Output + "\"") +
      " is the same file as " +
      (InputIsStandard ? std::string("standard input") : "INPUT \"" + AOptions.Input + "\"") +
      ": writing it would destroy the sequence");
}

namespace {

// INPUT as warnings name it, with the record read when --record chose one.
std::string ShownInputRecord(const TExportOptions& AOptions) {
  return ShownInput(AOptions) +
         (AOptions.Record.empty() ? "" : " (record " + EchoedValue(AOptions.Record) + ")");
}

// The warning, on AStderr, that INPUT (or the record --record chooses) holds no letters, and
// ANoLetters' likely cause; nothing when ANoLetters is empty.
void WarnOfNoLetters(const std::optional<std::string>& ANoLetters, const TExportOptions& AOptions,
                     std::ostream& AStderr) {
  if (ANoLetters) {
    AStderr << "Warning: no letters in " << ShownInputRecord(AOptions) << ". " << *ANoLetters
            << '\n';
  }
}

// The note, on AStderr, that the sequence read is a protein's (AProtein: its LOCUS line says aa),
// which is walked all the same.
void NoteOfProtein(bool AProtein, const TExportOptions& AOptions, std::ostream& AStderr) {
  if (AProtein) {
    AStderr << "Note: " << ShownInputRecord(AOptions)
            << " is a protein sequence (its LOCUS line says aa); its letters are walked by the "
               "same rule as any text's\n";
  }
}

// The letters of the text --record chooses in ASource, packed in place over its text, whose
// memory then holds them alone: a text of one huge line costs no second copy. Throws
// std::runtime_error naming INPUT when it has no such record. A warning on AStderr, with the
// likely cause, when there are no letters (the chart or table is still written).
TSourceLetters TakeLetters(TSourceOpener&& ASource, const TExportOptions& AOptions,
                           std::ostream& AStderr) {
  ASource.ChooseByNumberOrName(AOptions.Record);
  NoteOfProtein(ShownLocus(ASource.ShownText()).Protein, AOptions, AStderr);
  TSourceLetters Taken = std::move(ASource).TakeLetters();
  WarnOfNoLetters(Taken.NoLetters, AOptions, AStderr);
  return Taken;
}

// The letters of ASourceText, with their positions.
TSourceLetters LettersOf(std::string_view ASourceText) {
  TSourceLetters Taken;
  Taken.Whole = SourceToWholeSequence(ASourceText, &Taken.Positions);
  return Taken;
}

TWalkChart ChartOfLetters(const std::string& AWholeSequence, const TExportOptions& AOptions) {
  const std::string& WholeSequence = AWholeSequence;

  const TFrameStrings FrameStrings = DealFrames(WholeSequence);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  const TChartSettings& Settings = AOptions.Settings;
  const std::int32_t Scale = AOptions.Scale;
  // The bounds of a fresh window are zero, and setting the options on its empty source traces
  // nothing. File, Open then draws the three-frame chart and the whole-sequence chart; File,
  // Save builds the three-frame chart once more. Only the bounds of the charts not written are
  // needed, and max and min do not depend on the order the walks are folded in.
  TPicRect PicRect;
  if (AOptions.Chart == ckRalvane) {
    TraceBounds(WholeSequence, Settings, 0, 0, Scale, Scale, PicRect);
    return DrawMetaRalvane(Frames, Settings, Scale, Scale, PicRect);
  }
  for (std::size_t Frame = 0; Frame < Frames.size(); ++Frame) {
    if (Settings.FramesShown[Frame]) {
      TraceBounds(Frames[Frame], Settings, 0, 0, Scale, Scale, PicRect);
    }
  }
  return DrawMetaSelvane(WholeSequence, Settings, Scale, Scale, PicRect);
}

std::unique_ptr<TvVectorialDocument> DocumentOfLetters(const std::string& AWholeSequence,
                                                       const TExportOptions& AOptions) {
  return ChartOfLetters(AWholeSequence, AOptions).TakeDocument();
}

void WalkDataOfLetters(std::ostream& AOut, const TSourceLetters& ALetters,
                       const TExportOptions& AOptions) {
  if (AOptions.Chart == ckSelvane) {
    WriteSelvaneWalkData(AOut, ALetters.Whole, AOptions.Settings, AOptions.Every,
                         ALetters.Positions);
    return;
  }
  const TFrameStrings FrameStrings = DealFrames(ALetters.Whole);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  WriteRalvaneWalkData(AOut, Frames, AOptions.Settings, AOptions.Every, ALetters.Positions);
}

// Flushes standard output after a whole file went to it; throws when it failed.
void EndStandardOutput(std::ostream& AStdout) {
  AStdout.flush();
  if (!AStdout) {
    throw std::runtime_error("Unable to write to standard output");
  }
}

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

// Writes ATable to OUTPUT, or to AStdout for "-"; a file is replaced only once the whole table is
// on disk.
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

// The skew table of ALetters at the options' window and step, and the positions it covers, for
// a plot. Throws std::runtime_error for more than MaxSkewPlotWindows windows.
struct TSkewPlotTable {
  std::vector<TSkewRow> Rows;
  std::uint64_t Positions = 0;
};
TSkewPlotTable SkewPlotTableOf(const TSourceLetters& ALetters, const TExportOptions& AOptions) {
  const TSkewCounts Counts(ALetters.Whole, ALetters.Positions);
  const TSkewWindows Windows{AOptions.SkewWindow, AOptions.SkewStep};
  const std::uint64_t Count = SkewWindowCount(Counts.Positions(), Windows);
  if (Count > MaxSkewPlotWindows) {
    throw std::runtime_error("The skew plot of " + ShownInput(AOptions) + " would have " +
                             std::to_string(Count) + " windows, more than " +
                             std::to_string(MaxSkewPlotWindows) +
                             ": give a larger --window or --step");
  }
  return {SkewTable(Counts, Windows), Counts.Positions()};
}

// Reads INPUT and writes the plot of its skew table to OUTPUT, as SVG or through APngExport.
void ExportSkewPlot(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                    TDocumentPngExport APngExport) {
  if (AOptions.Format == efPNG && APngExport == nullptr) {
    throw TNoPngError();
  }
  std::uint64_t SourceBytes = 0;
  try {
    std::unique_ptr<TvVectorialDocument> Document;
    {
      TSourceOpener Source = ReadInput(AOptions);
      SourceBytes = Source.Text().size();
      const TSourceLetters Letters = TakeLetters(std::move(Source), AOptions, AStderr);
      const bool Png = AOptions.Format == efPNG;
      const TSkewPlotTable Table = SkewPlotTableOf(Letters, AOptions);
      Document =
          SkewPlotDocument(Table.Rows, Table.Positions,
                           Png ? ImageSkewPlotLayout(AOptions.ImageWidth, AOptions.ImageHeight)
                               : SvgSkewPlotLayout());
    }
    if (AOptions.Format == efPNG) {
      APngExport(*Document, AOptions, AStdout);
    } else if (AOptions.Output == "-") {
      Document->WriteToStream(AStdout, vfSVG);
      EndStandardOutput(AStdout);
    } else {
      Document->WriteToFile(AOptions.Output, vfSVG);
    }
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

// Reads INPUT and streams the walk data table of its letters to OUTPUT.
void ExportWalkData(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  StreamLettersTable(AOptions, AStdout, AStderr,
                     [&AOptions](std::ostream& AOut, const TSourceLetters& ALetters) {
                       WalkDataOfLetters(AOut, ALetters, AOptions);
                     });
}

// The extremes of the walks of the chart AOptions.Chart chooses.
std::vector<TWalkExtremes> ExtremesOfLetters(const std::string& AWholeSequence,
                                             const TExportOptions& AOptions) {
  if (AOptions.Chart == ckSelvane) {
    return SelvaneExtremes(AWholeSequence, AOptions.Settings);
  }
  const TFrameStrings FrameStrings = DealFrames(AWholeSequence);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  return RalvaneExtremes(Frames, AOptions.Settings);
}

std::string ExtremesTableOfLetters(const TSourceLetters& ALetters, const TExportOptions& AOptions) {
  return ExtremesTable(ExtremesOfLetters(ALetters.Whole, AOptions), ALetters.Positions);
}

} // namespace

std::unique_ptr<TvVectorialDocument> BuildExportDocument(std::string_view ASourceText,
                                                         const TExportOptions& AOptions) {
  // The letters are taken without keeping the source's lines, so a file of millions of short
  // lines costs no more memory than its letters.
  return DocumentOfLetters(SourceToWholeSequence(ASourceText), AOptions);
}

TNoPngError::TNoPngError(TExportFormat AFormat)
    : std::runtime_error(std::string("This ralvane-export was built without Qt and writes no ") +
                         (AFormat == efPDF ? "PDF documents" : "PNG images") +
                         " (build it with RALVANE_WITH_QT=ON)") {}

void WriteExportWalkData(std::ostream& AOut, std::string_view ASourceText,
                         const TExportOptions& AOptions) {
  WalkDataOfLetters(AOut, LettersOf(ASourceText), AOptions);
}

std::string BuildExtremesTable(std::string_view ASourceText, const TExportOptions& AOptions) {
  return ExtremesTableOfLetters(LettersOf(ASourceText), AOptions);
}

void ExportExtremes(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  std::uint64_t SourceBytes = 0;
  try {
    std::string Table;
    {
      TSourceOpener Source = ReadInput(AOptions);
      SourceBytes = Source.Text().size();
      Table = ExtremesTableOfLetters(TakeLetters(std::move(Source), AOptions, AStderr), AOptions);
    }
    WriteTable(Table, AOptions, AStdout);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

void ExportSkew(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                TDocumentPngExport APngExport) {
  if (AOptions.Format != efTSV) {
    ExportSkewPlot(AOptions, AStdout, AStderr, APngExport);
    return;
  }
  StreamLettersTable(AOptions, AStdout, AStderr,
                     [&AOptions](std::ostream& AOut, const TSourceLetters& ALetters) {
                       WriteSkewTable(AOut, TSkewCounts(ALetters.Whole, ALetters.Positions),
                                      {AOptions.SkewWindow, AOptions.SkewStep});
                     });
}

namespace {

void WarnOfFeatures(const TFeatureTable& ATable, const TExportOptions& AOptions,
                    std::ostream& AStderr);

// The features of the types --show-features names in the record --record chooses of ASource,
// warning of what could not be read; none when the option is not given.
std::vector<TFeature> ShownFeatures(TSourceOpener& ASource, const TExportOptions& AOptions,
                                    std::ostream& AStderr) {
  if (AOptions.ShowFeatures.empty()) {
    return {};
  }
  ASource.ChooseByNumberOrName(AOptions.Record);
  const TFeatureTable Table = ReadFeatureTable(ASource.ShownText());
  WarnOfFeatures(Table, AOptions, AStderr);
  return FeaturesOfTypes(Table.Features, AOptions.ShowFeatures);
}

} // namespace

void ExportChart(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                 TPngExport APngExport) {
  if (AOptions.Format == efTSV) {
    ExportWalkData(AOptions, AStdout, AStderr);
    return;
  }
  if (AOptions.Format == efPNG && APngExport == nullptr) {
    throw TNoPngError();
  }
  std::uint64_t SourceBytes = 0;
  try {
    std::optional<TWalkChart> Chart;
    TChartOverlays Overlays;
    {
      // The source text, holding the letters by then, is released before writing: the chart no
      // longer refers to it.
      TSourceOpener Source = ReadInput(AOptions);
      SourceBytes = Source.Text().size();
      const std::vector<TFeature> Features = ShownFeatures(Source, AOptions, AStderr);
      const TSourceLetters Letters = TakeLetters(std::move(Source), AOptions, AStderr);
      Chart = ChartOfLetters(Letters.Whole, AOptions);
      Overlays.Stretches = FeatureStretches(TWalkLocator(*Chart), Features, Letters.Positions);
    }
    if (AOptions.Format == efPNG) {
      APngExport(*Chart, Overlays, AOptions, AStdout);
      return;
    }
    // The stretches go after the chart's own paths, each a path of its own.
    const std::vector<TStretchLine> Lines = StretchLines(TWalkLocator(*Chart), Overlays.Stretches);
    const std::unique_ptr<TvVectorialDocument> Document = Chart->TakeDocument();
    Chart.reset();
    if (!Lines.empty()) {
      AddStretchLines(*Document->GetPageAsVectorial(0), Lines);
    }
    if (AOptions.Output == "-") {
      Document->WriteToStream(AStdout, vfSVG);
      EndStandardOutput(AStdout);
      return;
    }
    Document->WriteToFile(AOptions.Output, vfSVG);
  } catch (const std::bad_alloc&) {
    // Everything built so far is released by now, so the message has room.
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

std::string FigureTitle(const TExportOptions& AOptions, const std::vector<TSourceRecord>& ARecords,
                        std::optional<std::size_t> AChosen, bool AJoined) {
  std::string Title = ReadsStandardInput(AOptions)
                          ? std::string("standard input")
                          : AOptions.Input.substr(AOptions.Input.find_last_of('/') + 1);
  std::string Record;
  if (AChosen && *AChosen < ARecords.size()) {
    Record = ARecords[*AChosen].Name;
  } else if (AJoined && ARecords.size() >= 2) {
    Record = std::to_string(ARecords.size()) + " records joined";
  } else if (!ARecords.empty()) {
    Record = ARecords.front().Name;
  }
  return Record.empty() ? Title : Title + " (" + Record + ")";
}

namespace {

// Writes AFigure to OUTPUT: SVG here, in millimetres; PNG and PDF through AImageExport.
void WriteFigure(const TFigure& AFigure, const TExportOptions& AOptions, std::ostream& AStdout,
                 TFigureExport AImageExport) {
  if (AOptions.Format != efSVG) {
    AImageExport(AFigure, AOptions, AStdout);
  } else if (AOptions.Output == "-") {
    WriteFigureSvg(AStdout, AFigure, "mm");
    EndStandardOutput(AStdout);
  } else {
    TAtomicFile File(AOptions.Output);
    WriteFigureSvg(File.Stream(), AFigure, "mm");
    File.Commit();
  }
}

} // namespace

void ExportFigure(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                  TFigureExport AImageExport) {
  if (AOptions.Format != efSVG && AImageExport == nullptr) {
    throw TNoPngError(AOptions.Format);
  }
  const TFigureStyle Style = FigureStyleOf(AOptions.ImageWidth, AOptions.ImageHeight);
  std::uint64_t SourceBytes = 0;
  try {
    TSourceOpener Source = ReadInput(AOptions);
    SourceBytes = Source.Text().size();
    Source.ChooseByNumberOrName(AOptions.Record);
    Source.ListRecords();
    const std::string Title = AOptions.Title.empty()
                                  ? FigureTitle(AOptions, Source.Records(), Source.ChosenRecord(),
                                                Source.Format() == sfFasta)
                                  : AOptions.Title;
    const TSourceLetters Letters = TakeLetters(std::move(Source), AOptions, AStderr);
    if (AOptions.Action == eaSkew) {
      const TSkewPlotTable Table = SkewPlotTableOf(Letters, AOptions);
      WriteFigure(SkewPlotFigure(Table.Rows, Table.Positions, Style, Title), AOptions, AStdout,
                  AImageExport);
      return;
    }
    const TWalkChart Chart = ChartOfLetters(Letters.Whole, AOptions);
    std::vector<TOverlayMark> Marks;
    if (AOptions.ExtremesMarks) {
      Marks = ExtremeMarks(TWalkLocator(Chart), ExtremesOfLetters(Letters.Whole, AOptions),
                           Letters.Positions);
    }
    WriteFigure(WalkFigure(Chart, AOptions.Scale, Style, Title, Marks), AOptions, AStdout,
                AImageExport);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

void ExportMotifHits(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  const TMotif Motif = ParseMotif(AOptions.Motif, static_cast<std::int64_t>(AOptions.Mismatches));
  std::uint64_t SourceBytes = 0;
  try {
    TSourceOpener Source = ReadInput(AOptions);
    SourceBytes = Source.Text().size();
    Source.ChooseByNumberOrName(AOptions.Record);
    NoteOfProtein(ShownLocus(Source.ShownText()).Protein, AOptions, AStderr);
    // The search reads the shown text's sequence lines in place, and the table goes out as it is
    // made: a motif of N alone has a row at every position.
    std::uint64_t Hits = 0;
    if (AOptions.Output == "-") {
      Hits = WriteMotifTable(AStdout, Motif, Source.ShownText());
      EndStandardOutput(AStdout);
    } else {
      TAtomicFile File(AOptions.Output);
      Hits = WriteMotifTable(File.Stream(), Motif, Source.ShownText());
      File.Commit();
    }
    if (Hits == 0) {
      WarnOfNoLetters(Source.WhyNoLetters(), AOptions, AStderr);
    }
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

void ExportRecordList(const TExportOptions& AOptions, std::ostream& AStdout) {
  std::uint64_t SourceBytes = 0;
  try {
    std::string List = "record\tletters\tstart\n";
    {
      TSourceOpener Source = ReadInput(AOptions);
      SourceBytes = Source.Text().size();
      Source.ListRecords();
      for (const TSourceRecord& Record : Source.Records()) {
        List += Record.Name + '\t' + std::to_string(Record.Letters) + '\t' +
                std::to_string(Record.Start) + '\n';
      }
    }
    AStdout.write(List.data(), static_cast<std::streamsize>(List.size()));
    EndStandardOutput(AStdout);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

namespace {

// Tells on AStderr of the features of ATable that could not be read.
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
  if (ATable.CutOff) {
    const std::size_t Read = ATable.Features.size();
    AStderr << "Warning: the feature table of " << ShownInputRecord(AOptions)
            << " is cut off (the file ends inside it); " << Read
            << (Read == 1 ? " feature was read\n" : " features were read\n");
  }
}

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

} // namespace

void ExportFeatures(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  ExportFeatureTable(AOptions, AStdout, AStderr,
                     [&](TSourceOpener&&, const TFeatureTable& AFeatures) {
                       NoteOfProtein(AFeatures.Locus.Protein, AOptions, AStderr);
                       return FeatureListTable(AFeatures.Features);
                     });
}

void ExportReplichores(const TExportOptions& AOptions, std::ostream& AStdout,
                       std::ostream& AStderr) {
  ExportFeatureTable(
      AOptions, AStdout, AStderr, [&](TSourceOpener&& ASource, const TFeatureTable& AFeatures) {
        const TSourceLetters Letters = TakeLetters(std::move(ASource), AOptions, AStderr);
        const std::optional<TReplicationEnds> Ends =
            FindReplicationEnds(Letters.Whole, Letters.Positions);
        if (!Ends) {
          return ReplichoreTable({});
        }
        // A linear molecule, or a walk that never turns, has no two halves to write: said, and
        // no rows, rather than halves that would wrap past a linear end or repeat each other.
        if (const std::optional<std::string> Why =
                WhyNoReplichores(*Ends, AFeatures.Locus.Topology)) {
          AStderr << "Note: no replichores in " << ShownInputRecord(AOptions) << ". " << *Why
                  << '\n';
          return ReplichoreTable({});
        }
        return ReplichoreTable(SplitReplichores(*Ends, AFeatures.Features));
      });
}

int ExportInput(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                const TExportDrawers& ADrawers) {
  try {
    RefuseOutputOverInput(AOptions);
    if (AOptions.Figure) {
      ExportFigure(AOptions, AStdout, AStderr, ADrawers.Figure);
    } else if (AOptions.Action == eaExtremes) {
      ExportExtremes(AOptions, AStdout, AStderr);
    } else if (AOptions.Action == eaFind) {
      ExportMotifHits(AOptions, AStdout, AStderr);
    } else if (AOptions.Action == eaListRecords) {
      ExportRecordList(AOptions, AStdout);
    } else if (AOptions.Action == eaFeatures) {
      ExportFeatures(AOptions, AStdout, AStderr);
    } else if (AOptions.Action == eaReplichores) {
      ExportReplichores(AOptions, AStdout, AStderr);
    } else if (AOptions.Action == eaSkew) {
      ExportSkew(AOptions, AStdout, AStderr, ADrawers.PlotPng);
    } else {
      ExportChart(AOptions, AStdout, AStderr, ADrawers.Png);
    }
  } catch (const EvFileOpenError& Error) {
    // The window shows the bare message; here the reason helps a script's user.
    AStderr << Error.what() << ": " << Error.Reason() << '\n';
    return 1;
  } catch (const TOpenFileError& Error) {
    // The same for an input.
    AStderr << Error.what() << (Error.Reason().empty() ? "" : ": " + Error.Reason()) << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    // Every step that holds the input's text says how large it was; nothing else is large.
    AStderr << "Not enough memory to open " << ShownInput(AOptions) << '\n';
    return 1;
  } catch (const std::exception& Error) {
    AStderr << Error.what() << '\n';
    return 1;
  }
  return 0;
}

int RunChartExport(std::span<const std::string_view> AArgs, std::ostream& AStdout,
                   std::ostream& AStderr, TPngExport APngExport, TDocumentPngExport APlotPng,
                   TFigureExport AFigureExport) {
  TExportOptions Options;
  try {
    Options = ParseExportOptions(AArgs);
  } catch (const TUsageError& Error) {
    // The reason, and where the whole usage is: not pages of help for one mistyped option.
    AStderr << Error.what() << "\nTry 'ralvane-export --help' for more information.\n";
    return 2;
  } catch (const std::bad_alloc&) {
    AStderr << "Not enough memory to read the command line\n";
    return 1;
  }
  switch (Options.Action) {
  case eaHelp:
  case eaVersion:
    // Like any other output, a usage text that does not arrive (a full device, a closed pipe)
    // is an error.
    AStdout << (Options.Action == eaHelp ? ExportUsage() : ExportVersion() + '\n');
    AStdout.flush();
    if (!AStdout) {
      AStderr << "Unable to write to standard output\n";
      return 1;
    }
    return 0;
  case eaExport:
  case eaExtremes:
  case eaListRecords:
  case eaFeatures:
  case eaReplichores:
  case eaSkew:
  case eaFind:
    break;
  }
  const bool Drawn = Options.Format == efPNG || Options.Format == efPDF;
  if (Drawn && (Options.Figure               ? AFigureExport == nullptr
                : Options.Action == eaExport ? APngExport == nullptr
                                             : Options.Action == eaSkew && APlotPng == nullptr)) {
    AStderr << TNoPngError(Options.Format).what() << '\n';
    return 2;
  }
  const TExportDrawers Drawers{APngExport, APlotPng, AFigureExport};
  if (Options.Inputs.size() <= 1 && Options.OutputDir.empty()) {
    return ExportInput(Options, AStdout, AStderr, Drawers);
  }
  return ExportInputs(Options, AStdout, AStderr, Drawers);
}
