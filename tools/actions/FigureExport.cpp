// --figure: the chart's walks or the skew plot as a figure for a paper. Not an action of its own
// but a way of writing the actions that have formats.

#include "tools/actions/ActionSupport.h"

#include "charts/AxisSpans.h"
#include "charts/ChartOverlay.h"
#include "charts/FeatureOverlay.h"
#include "charts/FigureSvg.h"
#include "charts/SkewPlot.h"

// Draws either the chart's walks or the skew plot as a titled figure and writes it as SVG or
// through the image exporter passed in. ExportFigure reads the input, chooses the record, then
// settles title and features while the source is still whole, because taking the letters moves the
// source away. The action then decides which figure is built, and both kinds leave through
// WriteFigure. FigureTitle names the input and, where one is known, the record or the number of
// records joined.
std::string FigureTitle(const TExportOptions& AOptions, const std::vector<TSourceRecord>& ARecords,
                        std::optional<std::size_t> AChosen, bool AJoined) {
  // Only the last part of the path is kept: "data/chr1.fa" gives "chr1.fa". Without a slash
  // find_last_of returns npos, and adding 1 wraps it to 0, so the whole name stays.
  std::string Title = ReadsStandardInput(AOptions)
                          ? std::string("standard input")
                          : AOptions.Input.substr(AOptions.Input.find_last_of('/') + 1);
  std::string Record;
  // A chosen record wins over a joined count, and the bounds check lets an index past the list
  // fall through to the other cases. With three joined records and none chosen, the title "all.fa"
  // becomes "all.fa (3 records joined)".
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
  // AImageExport is called without a null check here; ExportFigure has already refused a null one
  // for each format but SVG.
  if (AOptions.Format != efSVG) {
    AImageExport(AFigure, AOptions, AStdout);
  } else if (AOptions.Output == "-") {
    WriteFigureSvg(AStdout, AFigure, "mm");
    EndStandardOutput(AStdout);
  } else {
    // If writing throws before Commit, the destructor removes the temporary file and a regular
    // target keeps its old content.
    TAtomicFile File(AOptions.Output);
    WriteFigureSvg(File.Stream(), AFigure, "mm");
    File.Commit();
  }
}

} // namespace

void ExportFigure(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                  TFigureExport AImageExport) {
  // Checked before the input is read, so a build without an image exporter fails at once instead
  // of after the work.
  if (AOptions.Format != efSVG && AImageExport == nullptr) {
    throw TNoPngError(AOptions.Format);
  }
  TFigureStyle Style = FigureStyleOf(AOptions.ImageWidth, AOptions.ImageHeight);
  Style.FitWalk = AOptions.FigureFitsWalk;
  std::uint64_t SourceBytes = 0;
  try {
    TSourceOpener Source = ReadInput(AOptions);
    SourceBytes = Source.Text().size();
    Source.ChooseByNumberOrName(AOptions.Record);
    Source.ListRecords();
    // A title given in the options replaces the derived one entirely. Only FASTA input counts as
    // joined here; other formats fall back to the name of the first record.
    const std::string Title = AOptions.Title.empty()
                                  ? FigureTitle(AOptions, Source.Records(), Source.ChosenRecord(),
                                                Source.Format() == sfFasta)
                                  : AOptions.Title;
    // The features chosen, marked as the window marks them: in rows along the skew plot's
    // positions, along the walks of a walk figure.
    const std::vector<TFeature> Features = ShownFeatures(Source, AOptions, AStderr);
    // Source is moved from here on, so whatever needs its records or features has to be fetched
    // above this line.
    const TSourceLetters Letters = TakeLetters(std::move(Source), AOptions, AStderr);
    // The skew plot needs no walk chart, so this branch writes its figure and returns before one
    // is built.
    if (AOptions.Action == eaSkew) {
      const TSkewPlotTable Table = SkewPlotTableOf(Letters, AOptions);
      const TSkewPlotMarks Marks{AxisSpans(Features, {}), std::nullopt, std::nullopt};
      WriteFigure(SkewPlotFigure(Table.Rows, Table.Summary, Table.Positions, Style, Title, Marks),
                  AOptions, AStdout, AImageExport);
      return;
    }
    const TWalkChart Chart = ChartOfLetters(Letters.Whole, AOptions);
    std::vector<TOverlayMark> Marks;
    // Marks stays empty unless the option asks for them, which also spares the search for the
    // extremes.
    if (AOptions.ExtremesMarks) {
      Marks = ExtremeMarks(TWalkLocator(Chart), ExtremesOfLetters(Letters.Whole, AOptions),
                           Letters.Positions);
    }
    const std::vector<TOverlayStretch> Stretches =
        FeatureStretches(TWalkLocator(Chart), Features, Letters.Positions);
    WriteFigure(WalkFigure(Chart, AOptions.Scale, Style, Title, Marks, Stretches), AOptions,
                AStdout, AImageExport);
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}
