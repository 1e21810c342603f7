#include "tools/ChartExport.h"

#include "charts/ChartAssembly.h"
#include "charts/WalkData.h"
#include "charts/WalkExtremes.h"
#include "intake/Extraction.h"
#include "intake/SourceRecord.h"
#include "intake/SourceText.h"
#include "vector/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>
#include <ostream>

namespace {

bool ReadsStandardInput(const TExportOptions& AOptions) {
  return AOptions.Input == "-";
}

std::string ShownInput(const TExportOptions& AOptions) {
  return ShownSourceName(AOptions.Input, ReadsStandardInput(AOptions));
}

// The source text of INPUT: a file, packed or not, or standard input for "-".
std::string ReadInput(const TExportOptions& AOptions) {
  TReadOptions Read;
  Read.DashIsStandardInput = true;
  return ReadSourceFile(AOptions.Input, Read);
}

// The part of ASource that --record chooses (the whole of it without --record). Throws
// std::runtime_error naming INPUT when it has no such record.
std::string_view ChosenText(std::string_view ASource, const TExportOptions& AOptions) {
  const std::string& Wanted = AOptions.Record;
  if (Wanted.empty()) {
    return ASource;
  }
  const std::vector<TSourceRecord> Records = ListRecords(ASource);
  if (std::all_of(Wanted.begin(), Wanted.end(), [](char AC) { return AC >= '0' && AC <= '9'; })) {
    std::uint64_t Number = 0;
    const auto [end, error] = std::from_chars(Wanted.data(), Wanted.data() + Wanted.size(), Number);
    if (error == std::errc() && Number >= 1 && Number <= Records.size()) {
      return RecordText(ASource, Records[static_cast<std::size_t>(Number - 1)]);
    }
    throw std::runtime_error(
        ShownInput(AOptions) + " has no record " + Wanted +
        (Records.empty() ? std::string(": it has no records")
                         : ": its records are numbered 1 to " + std::to_string(Records.size())));
  }
  for (const TSourceRecord& Record : Records) {
    if (Record.Name == Wanted) {
      return RecordText(ASource, Record);
    }
  }
  throw std::runtime_error(ShownInput(AOptions) + " has no record named \"" + Wanted +
                           "\" (--list-records lists its records)");
}

// The letters of the text to walk; a warning on AStderr, with the likely cause, when there are
// none (the chart or table is still written).
std::string LettersOf(std::string_view AText, const TExportOptions& AOptions,
                      std::ostream& AStderr) {
  std::string Letters = SourceToWholeSequence(AText);
  if (Letters.empty()) {
    if (const std::optional<std::string> Why = WhyNoLetters(AText)) {
      AStderr << "Warning: no letters in " << ShownInput(AOptions)
              << (AOptions.Record.empty() ? "" : " (record " + AOptions.Record + ")") << ". "
              << *Why << '\n';
    }
  }
  return Letters;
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

void WalkDataOfLetters(std::ostream& AOut, const std::string& AWholeSequence,
                       const TExportOptions& AOptions) {
  if (AOptions.Chart == ckSelvane) {
    WriteSelvaneWalkData(AOut, AWholeSequence, AOptions.Settings, AOptions.Every);
    return;
  }
  const TFrameStrings FrameStrings = DealFrames(AWholeSequence);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  WriteRalvaneWalkData(AOut, Frames, AOptions.Settings, AOptions.Every);
}

// Flushes standard output after a whole file went to it; throws when it failed.
void EndStandardOutput(std::ostream& AStdout) {
  AStdout.flush();
  if (!AStdout) {
    throw std::runtime_error("Unable to write to standard output");
  }
}

// Reads INPUT and streams the walk data table of its letters to OUTPUT.
void ExportWalkData(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  std::uint64_t SourceBytes = 0;
  try {
    std::string Letters;
    {
      const std::string Source = ReadInput(AOptions);
      SourceBytes = Source.size();
      Letters = LettersOf(ChosenText(Source, AOptions), AOptions, AStderr);
    }
    // The table is a hundred megabytes for a genome: it goes out as it is made, and a file is
    // replaced only once the whole table is on disk.
    if (AOptions.Output == "-") {
      WalkDataOfLetters(AStdout, Letters, AOptions);
      EndStandardOutput(AStdout);
      return;
    }
    TAtomicFile File(AOptions.Output);
    WalkDataOfLetters(File.Stream(), Letters, AOptions);
    File.Commit();
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

std::string ExtremesTableOfLetters(const std::string& AWholeSequence,
                                   const TExportOptions& AOptions) {
  if (AOptions.Chart == ckSelvane) {
    return ExtremesTable(SelvaneExtremes(AWholeSequence, AOptions.Settings));
  }
  const TFrameStrings FrameStrings = DealFrames(AWholeSequence);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  return ExtremesTable(RalvaneExtremes(Frames, AOptions.Settings));
}

} // namespace

std::unique_ptr<TvVectorialDocument> BuildExportDocument(std::string_view ASourceText,
                                                         const TExportOptions& AOptions) {
  // The letters are taken without keeping the source's lines, so a file of millions of short
  // lines costs no more memory than its letters.
  return DocumentOfLetters(SourceToWholeSequence(ASourceText), AOptions);
}

TNoPngError::TNoPngError()
    : std::runtime_error("This ralvane-export was built without Qt and writes no PNG images "
                         "(build it with RALVANE_WITH_QT=ON)") {}

void WriteExportWalkData(std::ostream& AOut, std::string_view ASourceText,
                         const TExportOptions& AOptions) {
  WalkDataOfLetters(AOut, SourceToWholeSequence(ASourceText), AOptions);
}

std::string BuildExtremesTable(std::string_view ASourceText, const TExportOptions& AOptions) {
  return ExtremesTableOfLetters(SourceToWholeSequence(ASourceText), AOptions);
}

void ExportExtremes(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  std::string Table;
  std::uint64_t SourceBytes = 0;
  try {
    const std::string Source = ReadInput(AOptions);
    SourceBytes = Source.size();
    Table = ExtremesTableOfLetters(LettersOf(ChosenText(Source, AOptions), AOptions, AStderr),
                                   AOptions);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
  if (AOptions.Output == "-") {
    AStdout.write(Table.data(), static_cast<std::streamsize>(Table.size()));
    AStdout.flush();
    if (!AStdout) {
      throw std::runtime_error("Unable to write to standard output");
    }
    return;
  }
  // As for the chart: the target is replaced only once the whole table is on disk.
  TAtomicFile File(AOptions.Output);
  File.Stream().write(Table.data(), static_cast<std::streamsize>(Table.size()));
  File.Commit();
}

void ExportChart(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                 TPngExport APngExport) {
  if (AOptions.Format == efTSV) {
    ExportWalkData(AOptions, AStdout, AStderr);
    return;
  }
  if (AOptions.Format == efPNG && APngExport == nullptr) {
    throw TNoPngError();
  }
  std::optional<TWalkChart> Chart;
  std::uint64_t SourceBytes = 0;
  try {
    // The source text is released before writing: the chart no longer refers to it.
    const std::string Source = ReadInput(AOptions);
    SourceBytes = Source.size();
    Chart = ChartOfLetters(LettersOf(ChosenText(Source, AOptions), AOptions, AStderr), AOptions);
  } catch (const std::bad_alloc&) {
    // Everything built so far is released by now, so the message has room.
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
  if (AOptions.Format == efPNG) {
    APngExport(*Chart, AOptions, AStdout);
    return;
  }
  const std::unique_ptr<TvVectorialDocument> Document = Chart->TakeDocument();
  if (AOptions.Output == "-") {
    Document->WriteToStream(AStdout, vfSVG);
    EndStandardOutput(AStdout);
    return;
  }
  Document->WriteToFile(AOptions.Output, vfSVG);
}

void ExportRecordList(const TExportOptions& AOptions, std::ostream& AStdout) {
  std::string List = "record\tletters\tstart\n";
  std::uint64_t SourceBytes = 0;
  try {
    const std::string Source = ReadInput(AOptions);
    SourceBytes = Source.size();
    for (const TSourceRecord& Record : ListRecords(Source)) {
      List += Record.Name + '\t' + std::to_string(Record.Letters) + '\t' +
              std::to_string(Record.Start) + '\n';
    }
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
  AStdout.write(List.data(), static_cast<std::streamsize>(List.size()));
  AStdout.flush();
  if (!AStdout) {
    throw std::runtime_error("Unable to write to standard output");
  }
}

int RunChartExport(std::span<const std::string_view> AArgs, std::ostream& AStdout,
                   std::ostream& AStderr, TPngExport APngExport) {
  TExportOptions Options;
  try {
    Options = ParseExportOptions(AArgs);
  } catch (const TUsageError& Error) {
    AStderr << Error.what() << '\n' << ExportUsage();
    return 2;
  }
  switch (Options.Action) {
  case eaHelp:
    AStdout << ExportUsage();
    return 0;
  case eaVersion:
    AStdout << ExportVersion() << '\n';
    return 0;
  case eaExport:
  case eaExtremes:
  case eaListRecords:
    break;
  }
  if (Options.Action == eaExport && Options.Format == efPNG && APngExport == nullptr) {
    AStderr << TNoPngError().what() << '\n';
    return 2;
  }
  try {
    if (Options.Action == eaExtremes) {
      ExportExtremes(Options, AStdout, AStderr);
    } else if (Options.Action == eaListRecords) {
      ExportRecordList(Options, AStdout);
    } else {
      ExportChart(Options, AStdout, AStderr, APngExport);
    }
  } catch (const EvFileOpenError& Error) {
    // The window shows the bare message; here the reason helps a script's user.
    AStderr << Error.what() << ": " << Error.Reason() << '\n';
    return 1;
  } catch (const std::exception& Error) {
    AStderr << Error.what() << '\n';
    return 1;
  }
  return 0;
}
