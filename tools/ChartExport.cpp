#include "tools/ChartExport.h"

#include "charts/ChartAssembly.h"
#include "charts/WalkExtremes.h"
#include "intake/Extraction.h"
#include "intake/SourceText.h"
#include "vector/AtomicFile.h"

#include <ostream>

std::unique_ptr<TvVectorialDocument> BuildExportDocument(std::string_view ASourceText,
                                                         const TExportOptions& AOptions) {
  // The letters are taken without keeping the source's lines, so a file of millions of short
  // lines costs no more memory than its letters.
  const std::string WholeSequence = SourceToWholeSequence(ASourceText);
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
    return DrawMetaRalvane(Frames, Settings, Scale, Scale, PicRect).TakeDocument();
  }
  for (std::size_t Frame = 0; Frame < Frames.size(); ++Frame) {
    if (Settings.FramesShown[Frame]) {
      TraceBounds(Frames[Frame], Settings, 0, 0, Scale, Scale, PicRect);
    }
  }
  return DrawMetaSelvane(WholeSequence, Settings, Scale, Scale, PicRect).TakeDocument();
}

std::string BuildExtremesTable(std::string_view ASourceText, const TExportOptions& AOptions) {
  const std::string WholeSequence = SourceToWholeSequence(ASourceText);
  if (AOptions.Chart == ckSelvane) {
    return ExtremesTable(SelvaneExtremes(WholeSequence, AOptions.Settings));
  }
  const TFrameStrings FrameStrings = DealFrames(WholeSequence);
  const std::array<std::string_view, 3> Frames{FrameStrings[0], FrameStrings[1], FrameStrings[2]};
  return ExtremesTable(RalvaneExtremes(Frames, AOptions.Settings));
}

void ExportExtremes(const TExportOptions& AOptions, std::ostream& AStdout) {
  const std::string Table = BuildExtremesTable(ReadSourceFile(AOptions.Input), AOptions);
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

void ExportChart(const TExportOptions& AOptions, std::ostream& AStdout) {
  std::unique_ptr<TvVectorialDocument> Document;
  {
    // The source text is released before writing: the document no longer refers to it.
    const std::string Source = ReadSourceFile(AOptions.Input);
    Document = BuildExportDocument(Source, AOptions);
  }
  if (AOptions.Output == "-") {
    Document->WriteToStream(AStdout, vfSVG);
    AStdout.flush();
    if (!AStdout) {
      throw std::runtime_error("Unable to write to standard output");
    }
    return;
  }
  Document->WriteToFile(AOptions.Output, vfSVG);
}

int RunChartExport(std::span<const std::string_view> AArgs, std::ostream& AStdout,
                   std::ostream& AStderr) {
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
    break;
  }
  try {
    if (Options.Action == eaExtremes) {
      ExportExtremes(Options, AStdout);
    } else {
      ExportChart(Options, AStdout);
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
