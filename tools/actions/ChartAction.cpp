// The chart: what a command line without an action's option writes, as SVG, as the walk data
// table (tsv) or as a PNG image.

#include "tools/actions/ActionSupport.h"

#include "charts/FeatureOverlay.h"
#include "charts/WalkData.h"
#include "intake/Extraction.h"

#include <memory>

namespace {

// The chart's format told by OUTPUT's ending: .tsv the walk data, .png an image, else SVG.
TExportFormat ChartFormatOfName(std::string_view AOutput) {
  if (EndsWithNoCase(AOutput, ".tsv")) {
    return efTSV;
  }
  return EndsWithNoCase(AOutput, ".png") ? efPNG : efSVG;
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

// Reads INPUT and streams the walk data table of its letters to OUTPUT.
void ExportWalkData(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr) {
  StreamLettersTable(AOptions, AStdout, AStderr,
                     [&AOptions](std::ostream& AOut, const TSourceLetters& ALetters) {
                       WalkDataOfLetters(AOut, ALetters, AOptions);
                     });
}

} // namespace

std::unique_ptr<TvVectorialDocument> BuildExportDocument(std::string_view ASourceText,
                                                         const TExportOptions& AOptions) {
  // The letters are taken without keeping the source's lines, so a file of millions of short
  // lines costs no more memory than its letters.
  return DocumentOfLetters(SourceToWholeSequence(ASourceText), AOptions);
}

void WriteExportWalkData(std::ostream& AOut, std::string_view ASourceText,
                         const TExportOptions& AOptions) {
  WalkDataOfLetters(AOut, LettersOf(ASourceText), AOptions);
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

TExportActionRow ChartAction() {
  return {.Action = eaExport,
          .Output = ouRequired,
          .FormatOfName = &ChartFormatOfName,
          .TakesWalkOptions = true,
          .HasDrawer = [](const TExportDrawers& ADrawers) { return ADrawers.Png != nullptr; },
          .Run =
              [](const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                 const TExportDrawers& ADrawers) {
                ExportChart(AOptions, AStdout, AStderr, ADrawers.Png);
              },
          .Header = "walk\tletter\tx\ty\n",
          .Synopsis = "ralvane-export [options] INPUT OUTPUT\n"};
}
