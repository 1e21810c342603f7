// --skew: the GC and AT skew table in windows, or its plot.

#include "tools/actions/ActionSupport.h"

#include "charts/SkewPlot.h"

#include <memory>

namespace {

// The skew's format told by OUTPUT's ending: its plot for .svg and .png, else the table.
TExportFormat SkewFormatOfName(std::string_view AOutput) {
  // Letter case is ignored, so "PLOT.SVG" is a plot as well.
  if (EndsWithNoCase(AOutput, ".svg")) {
    return efSVG;
  }
  // Any other name means the table: "skew.txt", "-" and an empty name all give efTSV.
  return EndsWithNoCase(AOutput, ".png") ? efPNG : efTSV;
}

// Reads INPUT and writes the plot of its skew table to OUTPUT, as SVG or through APngExport.
void ExportSkewPlot(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                    TDocumentPngExport APngExport) {
  // Refused before the input is read. Past this check APngExport may be called without another
  // test.
  if (AOptions.Format == efPNG && APngExport == nullptr) {
    throw TNoPngError();
  }
  // Lives outside the try for the handler's sake; it is still 0 if reading the input itself runs
  // out of memory.
  std::uint64_t SourceBytes = 0;
  try {
    // Declared outside the inner block because it is the one result that must outlive it. Source,
    // letters and table are destroyed before the writing starts, so the document may not depend on
    // them by then.
    std::unique_ptr<TvVectorialDocument> Document;
    {
      TSourceOpener Source = ReadInput(AOptions);
      // The size has to be noted before Source is moved into TakeLetters on the next line.
      SourceBytes = Source.Text().size();
      const TSourceLetters Letters = TakeLetters(std::move(Source), AOptions, AStderr);
      const bool Png = AOptions.Format == efPNG;
      const TSkewPlotTable Table = SkewPlotTableOf(Letters, AOptions);
      // Only the PNG layout takes the width and height from the options; the SVG layout is fixed
      // by its own function.
      Document =
          SkewPlotDocument(Table.Rows, Table.Summary, Table.Positions,
                           Png ? ImageSkewPlotLayout(AOptions.ImageWidth, AOptions.ImageHeight)
                               : SvgSkewPlotLayout());
    }
    // The PNG exporter receives the options and AStdout and so picks the destination itself, while
    // for SVG the choice between standard output and a file is made here.
    if (AOptions.Format == efPNG) {
      APngExport(*Document, AOptions, AStdout);
    } else if (AOptions.Output == "-") {
      // Written as a stream because "-" names no file; EndStandardOutput then closes the output as
      // it does for the tables.
      Document->WriteToStream(AStdout, vfSVG);
      EndStandardOutput(AStdout);
    } else {
      Document->WriteToFile(AOptions.Output, vfSVG);
    }
  } catch (const std::bad_alloc&) {
    throw TNotEnoughMemoryError(AOptions.Input, SourceBytes, ReadsStandardInput(AOptions));
  }
}

} // namespace

// Sends the request one of two ways: a table is streamed from the letters, a plot is built as a
// document first. APngExport matters only for a PNG plot and may be null otherwise.
void ExportSkew(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                TDocumentPngExport APngExport) {
  // Each format but TSV counts as a plot, and ExportSkewPlot in turn writes SVG for each format
  // but PNG. A new format would therefore come out as SVG unless both places are changed.
  if (AOptions.Format != efTSV) {
    ExportSkewPlot(AOptions, AStdout, AStderr, APngExport);
    return;
  }
  // StreamLettersTable hands the callback an open stream and the letters, so the rows go out as
  // they are made instead of being gathered in a string as the extremes are.
  StreamLettersTable(AOptions, AStdout, AStderr,
                     [&AOptions](std::ostream& AOut, const TSourceLetters& ALetters) {
                       // The counts are built once over the whole sequence and the windows are
                       // worked out separately from the options. With --window 1000 and --step 500
                       // the windows start at 1, 501, 1001 and so on, each overlapping the next by
                       // half. A window with 30 G and 10 C has a GC skew of (30 - 10) / (30 + 10)
                       // = 0.5.
                       WriteSkewTable(AOut, TSkewCounts(ALetters.Whole, ALetters.Positions),
                                      SkewWindowsOf(ALetters, AOptions));
                     });
}

// Ties --skew to its functions. FormatOfName lets the output's ending choose between table and
// plot. HasDrawer tests the same PlotPng pointer that Run passes on and ExportSkewPlot checks for
// null, so the two must keep looking at the same drawer.
TExportActionRow SkewAction() {
  return {
      .Action = eaSkew,
      .Option = "--skew",
      .Stem = ".skew",
      .FormatOfName = &SkewFormatOfName,
      .TakesSkewWindows = true,
      .HasDrawer = [](const TExportDrawers& ADrawers) { return ADrawers.PlotPng != nullptr; },
      .Run =
          [](const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
             const TExportDrawers& ADrawers) {
            ExportSkew(AOptions, AStdout, AStderr, ADrawers.PlotPng);
          },
      .Header =
          "start\tend\tg\tc\ta\tt\tgc_skew\tat_skew\tcumulative_gc_skew\tcumulative_at_skew\n",
      .Synopsis = "ralvane-export --skew [--window W] [--step S] [--topology circular|linear]\n"
                  "              [options] INPUT [OUTPUT]\n",
      .Paragraph =
          "With --skew it writes instead the GC and AT skew of INPUT in windows of W positions\n"
          "starting at 1, 1 + S, 1 + 2S, ... (on a linear sequence the last runs on to its end; "
          "on\n"
          "a circular one, as its LOCUS line or --topology says, windows run on across the end\n"
          "into the start), tab-separated\n"
          "after the header line start, end, g, c, a, t, gc_skew, at_skew, cumulative_gc_skew,\n"
          "cumulative_at_skew: each window's positions, its counts of G, C, A and T (U as T),\n"
          "(G - C) / (G + C) and (A - T) / (A + T) (0 where that sum is 0) and their running "
          "sums,\n"
          "with six decimals. Without OUTPUT, or with -, the table goes to standard output.\n"
          "--format svg or png (or OUTPUT ending in .svg or .png) writes instead its plot: the\n"
          "skews of the windows and, below, their running sums over the positions; on a circular\n"
          "record the lowest and highest cumulative GC skew (the replication origin and terminus\n"
          "of a bacterial chromosome) marked with their positions.\n",
      .ParagraphRank = 2,
      .OptionHelp =
          "  --skew                     write the GC and AT skew table instead of the chart\n"
          "  --window W                 skew: window size in positions, 1 to 2147483648\n"
          "                             (default a thousandth of the positions, at least 1,000\n"
          "                             or, under 20 kb, a twentieth of them)\n"
          "  --step S                   skew: positions from one window's start to the next,\n"
          "                             1 to 2147483648 (default W)\n"
          "  --topology circular|linear skew: the record is a circle or not (default: as its\n"
          "                             LOCUS line says, else linear)\n",
      .HelpEnding = ".skew.tsv (.svg, .png)",
      .EndingRank = 5};
}
