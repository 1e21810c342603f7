#pragma once

#include "charts/ChartOverlay.h"
#include "charts/Figure.h"
#include "tools/ExportOptions.h"
#include "vector/VectorialDocument.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "intake/SourceRecord.h"

class TWalkChart;

// Writes AChart as PNG (format efPNG) to AOptions.Output, or to AStdout when the output is "-",
// replacing a file only once it is complete. ralvane-export built with Qt passes one to
// RunChartExport; the core itself draws no pixels.
// AOverlays are drawn over the walks.
using TPngExport = void (*)(const TWalkChart& AChart, const TChartOverlays& AOverlays,
                            const TExportOptions& AOptions, std::ostream& AStdout);

// Writes the first page of ADocument, whose page units are pixels and whose size is the
// image's (y upwards), as a PNG image of AOptions.ImageWidth x AOptions.ImageHeight pixels on
// white, to AOptions.Output or to AStdout for "-", as TPngExport does: the skew plot's image.
using TDocumentPngExport = void (*)(const TvVectorialDocument& ADocument,
                                    const TExportOptions& AOptions, std::ostream& AStdout);

// Writes AFigure as PNG (efPNG, one pixel a page unit) or PDF (efPDF, page units in
// millimetres) to AOptions.Output, or to AStdout when the output is "-", replacing a file only
// once it is complete: ralvane-export built with Qt passes one to RunChartExport.
using TFigureExport = void (*)(const TFigure& AFigure, const TExportOptions& AOptions,
                               std::ostream& AStdout);

// A PNG (or a PDF figure) asked of an exporter without the Qt part that draws it. what() is the
// message for the user.
class TNoPngError : public std::runtime_error {
public:
  explicit TNoPngError(TExportFormat AFormat = efPNG);
};

// The document that File, Save (for ckRalvane) writes, or the whole-sequence document (for
// ckSelvane), in a freshly started window whose settings are AOptions' before File, Open of a
// file holding ASourceText. That open traces the shown frames and the whole sequence into the
// shared bounds, so the axes of either chart span both. Never fails on any bytes of
// ASourceText; throws only std::bad_alloc.
std::unique_ptr<TvVectorialDocument> BuildExportDocument(std::string_view ASourceText,
                                                         const TExportOptions& AOptions);

// The walk extremes table (ExtremesTable) of the chart AOptions.Chart chooses, in the settings
// of AOptions, for a file holding ASourceText: a row for each frame --frames shows (ckRalvane)
// or the one "whole" row (ckSelvane); the header alone when the source holds no letters. The
// scale changes nothing, the values being in steps. Never fails on any bytes; throws only
// std::bad_alloc.
std::string BuildExtremesTable(std::string_view ASourceText, const TExportOptions& AOptions);

// The walk data table (WriteRalvaneWalkData or WriteSelvaneWalkData) of the chart
// AOptions.Chart chooses, in the settings of AOptions and with a row after every
// AOptions.Every-th letter, for a file holding ASourceText, written to AOut. The scale changes
// nothing. Throws only std::bad_alloc; AOut's state tells whether it took everything.
void WriteExportWalkData(std::ostream& AOut, std::string_view ASourceText,
                         const TExportOptions& AOptions);

// Reads AOptions.Input and writes its extremes table to AOptions.Output, or to AStdout when the
// output is "-", with the same guarantees, warning and messages as ExportChart.
void ExportExtremes(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr);

// Reads AOptions.Input and writes its GC and AT skew table (WriteSkewTable, in windows of
// AOptions.SkewWindow positions every AOptions.SkewStep, 0 taking the defaults) to
// AOptions.Output, or to AStdout when the output is "-", streamed, with the same guarantees,
// warning and messages as ExportChart. With the format efSVG or efPNG it writes the table's plot
// instead (SkewPlotDocument; SVG in SvgSkewPlotLayout, PNG through APngExport in
// ImageSkewPlotLayout at the image's size; TNoPngError without one). A plot takes at most
// MaxSkewPlotWindows windows: more throw std::runtime_error naming the count and the options
// that lower it.
void ExportSkew(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                TDocumentPngExport APngExport = nullptr);

// The most windows a skew plot draws: far more than an image has pixels across.
inline constexpr std::uint64_t MaxSkewPlotWindows = 1'000'000;

// Reads AOptions.Input (standard input for "-"; packed or not, see ReadSourceFile), takes the
// record AOptions.Record chooses when it is set, builds the chart and writes it in
// AOptions.Format to AOptions.Output, or to AStdout when the output is "-": SVG, the walk data
// table (WriteExportWalkData, streamed), or PNG through APngExport (TNoPngError, before INPUT is
// read, when there is none). When the text gives no letters the
// chart is still written, after a line on AStderr: Warning: no letters in "INPUT" (record R).
// REASON, REASON being WhyNoLetters' sentence and the part in brackets there only with --record.
// Nothing opens the output before the document is complete, and a file is replaced only once
// fully written, so a failed export leaves it as it was. Throws std::runtime_error whose what()
// is the message for the user: ReadSourceFile's errors for an input that cannot be read or
// unpacked ("Unable to open file "INPUT"", ...); "INPUT" has no record R: its records are
// numbered 1 to N (": it has no records" when it has none) for a number out of range, "INPUT"
// has no record named "R" (--list-records lists its records) for an unknown name;
// TSourceTooLargeError for a text larger than SourceSizeLimit() (an endless device such as
// /dev/zero among them); TNotEnoughMemoryError when memory runs out while reading, building or
// writing (N then the size of the text read); the vector writer's message for an output file that
// cannot be written, "Unable to write to standard output" when AStdout fails. Standard input is
// named standard input, unquoted.
void ExportChart(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                 TPngExport APngExport = nullptr);

// Reads AOptions.Input, takes the record AOptions.Record chooses, and writes the figure (--figure)
// of its chart (WalkFigure: the walks' extremes marked with --extremes-marks) or, for eaSkew, of
// its skew plot (SkewPlotFigure) on a page of AOptions.ImageWidth x
// AOptions.ImageHeight (millimetres for SVG and PDF, pixels for PNG; a walk figure's fitted to its
// walks within it with AOptions.FigureFitsWalk), titled AOptions.Title or
// else FigureTitle's. SVG is written here (WriteFigureSvg), PNG and PDF through AImageExport
// (TNoPngError when there is none). Guarantees, warnings and errors as ExportChart's, and
// ExportSkew's for the skew plot.
void ExportFigure(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                  TFigureExport AImageExport = nullptr);

// A figure's title when --title gives none: INPUT's file name without its folders ("standard
// input" for "-"), then in brackets the name of the record shown: the one --record chooses, the
// only one, or the first of a GenBank file; for several FASTA records joined, how many.
std::string FigureTitle(const TExportOptions& AOptions, const std::vector<TSourceRecord>& ARecords,
                        std::optional<std::size_t> AChosen, bool AJoined);

// Reads AOptions.Input, takes the record AOptions.Record chooses when it is set, and writes the
// table of AOptions.Motif's hits with up to AOptions.Mismatches mismatches (WriteMotifTable,
// streamed) to AOptions.Output, or to AStdout when the output is "-", with the same guarantees
// and messages as ExportChart; the warning of no letters is given when there is no hit and the
// text has no letters. AOptions.Motif must be one ParseMotif takes (ParseExportOptions checks
// it).
void ExportMotifHits(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr);

// Reads AOptions.Input and writes the list of its records (ListRecords) to AStdout: the line
// record<TAB>letters<TAB>start, then one such line per record (name, letters, start), each
// ended by LF. Throws as ExportChart does.
void ExportRecordList(const TExportOptions& AOptions, std::ostream& AStdout);

// Reads AOptions.Input and writes the feature table (FeatureListTable) of the record
// AOptions.Record chooses, or of the record read as usual, to AOptions.Output, or to AStdout when
// the output is "-"; FASTA and plain text give the header alone. Warns on AStderr when features
// were left out for a malformed location (Warning: N features of "INPUT" have a malformed
// location and were left out) and when the file ends inside the feature table (Warning: the
// feature table of "INPUT" is cut off (the file ends inside it); N features were read), " (record
// R)" following INPUT with --record; also of features past the record's end, of ranges written
// across the origin, of stray lines in column 1 and of control bytes in keys or values (see
// TFeatureTable), and notes a protein record. Throws as ExportChart does.
void ExportFeatures(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr);

// The same for the replichores (ReplichoreTable of SplitReplichores) of the sequence and the CDS
// features of the record read, the origin and terminus found on its whole-sequence walk with
// Equal magnitudes (FindReplicationEnds), whatever the chart settings; a sequence without letters
// gives the header alone, after ExportChart's warning, and so does a molecule with no replichores
// (WhyNoReplichores: linear, or a walk that never turns), after a note on AStderr saying why. The
// feature warnings are ExportFeatures'.
void ExportReplichores(const TExportOptions& AOptions, std::ostream& AStdout,
                       std::ostream& AStderr);

// What draws the PNG and PDF outputs: ralvane-export's, from a build with Qt; null ones refuse.
struct TExportDrawers {
  TPngExport Png = nullptr;
  TDocumentPngExport PlotPng = nullptr;
  TFigureExport Figure = nullptr;
};

// Refuses a command line whose output would land on its input: the same regular file, whether
// by the same name, a symbolic link or a hard link, or through standard input or output (the
// process's own). Replacing it would lose the sequence. Throws std::runtime_error with the
// message RunChartExport gives.
void RefuseOutputOverInput(const TExportOptions& AOptions);

// Runs the action of AOptions on its one input, AOptions.Input, as RunChartExport does for a
// command line of one input: the message of a failure goes to AStderr. Returns 0 on success, 1
// when the input cannot be read or the output written.
int ExportInput(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                const TExportDrawers& ADrawers);

// The whole program on the arguments after its name: the chart (ExportChart), with --extremes
// the table (ExportExtremes), with --list-records the records (ExportRecordList), with
// --features and --replichores those tables (ExportFeatures, ExportReplichores), with --skew
// the skew table (ExportSkew), with --find the motif's hits (ExportMotifHits); --help and
// --version print to AStdout; errors and warnings print their message (and for a bad command
// line a second line, "Try 'ralvane-export --help' for more information.") to AStderr. A file that
// cannot be opened, input or output, is reported with the system's reason after a colon (Unable to
// open file "x": No such file or directory). Before reading, a command line whose output is the
// input file itself (by name, symbolic or hard link, or through standard input and output, AStdout
// being taken for the process's standard output) is refused with: OUTPUT "O" is the same file as
// INPUT "I": writing it would destroy the sequence ("standard output", "standard input" in place of
// those that are). Returns the exit status: 0 on success (also when a warning was printed), 1 when
// the input cannot be read, is too large or lacks the record asked for, the output fails or is the
// input, or --help or --version cannot write their text (Unable to write to standard output), 2 for
// a bad command line and for a PNG asked of a call without APngExport (TNoPngError's message
// alone).
// The SVG writer must be registered before the call.
// APlotPng draws the skew plot's PNG (--skew --format png) as APngExport does the chart's.
// Several inputs, or --output-dir, go through ExportInputs (BatchExport.h).
// AFigureExport writes the PNG and PDF figures (--figure) as ExportFigure's AImageExport.
int RunChartExport(std::span<const std::string_view> AArgs, std::ostream& AStdout,
                   std::ostream& AStderr, TPngExport APngExport = nullptr,
                   TDocumentPngExport APlotPng = nullptr, TFigureExport AFigureExport = nullptr);
