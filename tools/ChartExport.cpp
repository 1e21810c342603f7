#include "tools/ChartExport.h"

#include "charts/ChartAssembly.h"
#include "intake/Extraction.h"
#include "intake/SourceText.h"
#include "vector/AtomicFile.h"

#include <ostream>

std::unique_ptr<TvVectorialDocument> BuildExportDocument(std::string_view ASourceText,
                                                         const TExportOptions& AOptions) {
  // The letters are taken without keeping the source's lines, so a file of millions of short
  // lines costs no more memory than its letters.
  const std::string wholeSequence = SourceToWholeSequence(ASourceText);
  const TFrameStrings frameStrings = DealFrames(wholeSequence);
  const std::array<std::string_view, 3> frames{frameStrings[0], frameStrings[1], frameStrings[2]};
  const TChartSettings& settings = AOptions.Settings;
  const std::int32_t scale = AOptions.Scale;
  // The bounds of a fresh window are zero, and setting the options on its empty source traces
  // nothing. File, Open then draws the three-frame chart and the whole-sequence chart; File,
  // Save builds the three-frame chart once more. Only the bounds of the charts not written are
  // needed, and max and min do not depend on the order the walks are folded in.
  TPicRect picRect;
  if (AOptions.Chart == ckRalvane) {
    TraceBounds(wholeSequence, settings, 0, 0, scale, scale, picRect);
    return DrawMetaRalvane(frames, settings, scale, scale, picRect).TakeDocument();
  }
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    if (settings.FramesShown[frame]) {
      TraceBounds(frames[frame], settings, 0, 0, scale, scale, picRect);
    }
  }
  return DrawMetaSelvane(wholeSequence, settings, scale, scale, picRect).TakeDocument();
}

void ExportChart(const TExportOptions& AOptions, std::ostream& AStdout) {
  std::unique_ptr<TvVectorialDocument> document;
  {
    // The source text is released before writing: the document no longer refers to it.
    const std::string source = ReadSourceFile(AOptions.Input);
    document = BuildExportDocument(source, AOptions);
  }
  if (AOptions.Output == "-") {
    document->WriteToStream(AStdout, vfSVG);
    AStdout.flush();
    if (!AStdout) {
      throw std::runtime_error("Unable to write to standard output");
    }
    return;
  }
  document->WriteToFile(AOptions.Output, vfSVG);
}

int RunChartExport(std::span<const std::string_view> AArgs, std::ostream& AStdout,
                   std::ostream& AStderr) {
  TExportOptions options;
  try {
    options = ParseExportOptions(AArgs);
  } catch (const TUsageError& error) {
    AStderr << error.what() << '\n' << ExportUsage();
    return 2;
  }
  switch (options.Action) {
  case eaHelp:
    AStdout << ExportUsage();
    return 0;
  case eaVersion:
    AStdout << ExportVersion() << '\n';
    return 0;
  case eaExport:
    break;
  }
  try {
    ExportChart(options, AStdout);
  } catch (const EvFileOpenError& error) {
    // The window shows the bare message; here the reason helps a script's user.
    AStderr << error.what() << ": " << error.Reason() << '\n';
    return 1;
  } catch (const std::exception& error) {
    AStderr << error.what() << '\n';
    return 1;
  }
  return 0;
}
