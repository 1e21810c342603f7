#pragma once

#include "charts/ChartSettings.h"
#include "intake/LocusLine.h"
#include "tools/ExportActions.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Which chart an export writes.
enum TChartKind : std::uint8_t {
  ckRalvane, // the three-frame chart, as File, Save writes it
  ckSelvane  // the whole-sequence chart
};

// A parsed command line of ralvane-export. The defaults are the window's start-up settings.
struct TExportOptions {
  TExportAction Action = eaExport;
  // Every table asked for (--extremes, --skew, ...), in the order first given, none repeated;
  // Action is the last. Several are written only with --output-dir, one NAME.MODE.tsv each.
  std::vector<TExportAction> Tables;
  TChartKind Chart = ckRalvane;
  std::int32_t Scale = 4;       // 1 to 100
  TChartSettings Settings;      // Position 1 to 32000, Length 0 to 10000, magnitude, shown frames
  std::string Input;            // sequence file name, used as given, "-" for standard input; set
                                // for every action but eaHelp and eaVersion
  std::string Output;           // SVG or table file name as given, or "-" for standard output (also
                                // for a table's command line that gives no OUTPUT)
  std::string Record;           // --record: a record's number (plain decimal digits, from 1) or its
                                // name, as given; empty: the whole input read as usual
  TExportFormat Format = efSVG; // --format, else told by OUTPUT's ending (.tsv, .png, any case)
  std::uint64_t Every = 1;      // --every: a table row after every Every-th letter, 1 and up
  std::int32_t ImageWidth = 800; // --size WxH of the PNG image, 1 to 10000 each
  std::int32_t ImageHeight = 800;
  // --window and --step of eaSkew, in positions, 1 to 2^31; 0: the default (SkewTable.h).
  std::uint64_t SkewWindow = 0;
  std::uint64_t SkewStep = 0;
  // --topology of eaSkew: whether the record is a circle, whose windows run on across its end and
  // whose plot marks the origin and terminus; tpUnknown: as its LOCUS line says (linear when it
  // says nothing).
  TTopology Topology = tpUnknown;
  std::vector<std::string> ShowFeatures; // --show-features: feature types drawn along the walks
  // --find: the motif as given, a valid one (ParseMotif); empty for any other action.
  std::string Motif;
  std::uint64_t Mismatches = 0; // --mismatches with --find, 0 to the motif's length
  // --figure: the chart (eaExport) or the skew plot (eaSkew) as a figure for a paper, in efSVG,
  // efPNG or efPDF; its page is ImageWidth x ImageHeight, pixels for efPNG and millimetres for
  // the others (defaults: FigureImageWidth x FigureImageHeight pixels, an A4 page in landscape).
  bool Figure = false;
  // A walk figure's page takes the walks' shape within ImageWidth x ImageHeight (FitWalk of
  // TFigureStyle): --figure without --size.
  bool FigureFitsWalk = false;
  std::string Title;          // --title of a figure; empty: the file's name and its record
  bool ExtremesMarks = false; // --extremes-marks: a figure marks the walks' extremes
  // Every INPUT of the command line, in order (Input is the first); several only with
  // --output-dir or for a table written to one stream.
  std::vector<std::string> Inputs;
  // --output-dir: each input's output goes into this folder, named after the input
  // (BatchOutputName); Output is then empty.
  std::string OutputDir;
};

// A command line that cannot be run. what() is a one-line reason naming the option or
// argument at fault, without the usage text.
class TUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name, left to right. Options take their value as
// the next argument or after "=" (--scale 2 or --scale=2); a later option overrides an
// earlier one; "--" ends the options, and "-" alone is an argument. --help and --version stop
// the parsing where they stand and need no INPUT and OUTPUT; otherwise exactly two arguments,
// INPUT and OUTPUT, must be given, but for --extremes, --features and --replichores (which take
// no value) and --find, where OUTPUT may be left out, and for --list-records (no value), which
// takes INPUT alone. The last of --extremes, --list-records, --features, --replichores, --skew and
// --find chooses the action. Two or more different tables (--extremes --skew) are written only
// with --output-dir, each as DIR/NAME.MODE.tsv, and take no --figure, --format but tsv, --every,
// --size, --show-features, --title or --extremes-marks; without --output-dir, or with
// --list-records, they are refused naming the clash. Without --format the chart's format follows
// OUTPUT's ending: ".tsv" a table, ".png" an image, anything else SVG. Throws TUsageError for an
// unknown option, a missing value or argument, a value that is not a plain decimal number or lies
// outside its range, a bad --chart, --magnitude, --frames, --format or --size value, an empty
// --record, --record with --list-records, --format, --every or --size with a table (--extremes,
// --list-records, --features, --replichores, --find), --every for a format other than tsv, or
// --size for one other than png; for a --find motif or --mismatches value that ParseMotifText
// refuses ("--find: " or "--mismatches: " followed by its reason), and
// --mismatches without --find. The messages echo values and arguments through EchoedValue
// (intake/SourceText.h).
// --figure (no value) asks for a figure of the chart, or with --skew of the skew plot: its format
// is told by OUTPUT's ending (.png, .pdf, anything else svg) unless --format gives it; tsv is
// refused, and so are --every, --show-features but with --skew (whose figure marks the features
// in rows along the positions) and, without --figure, --title, --extremes-marks and the pdf
// format. Without --size its page is FigureImageWidth x FigureImageHeight pixels for
// png and FigurePageWidthMm x FigurePageHeightMm millimetres for svg and pdf, which a walk
// figure fits to its walks (FigureFitsWalk).
// --output-dir DIR and --output OUTPUT (- for standard output) take every argument as an INPUT (at
// least one): with --output-dir each gets an output of its own in DIR, with --output several are
// allowed for a table (--extremes, --features, --replichores, --find, --skew as a table, the tsv
// format) only, all of them written to OUTPUT. Both are refused with --list-records, and
// together.
// --skew (no value) may leave OUTPUT out, as --extremes does; its format is tsv (the table)
// unless --format or OUTPUT's ending (.svg, .png) asks for its plot; it refuses --every, and
// --size but for png; --window and --step are refused without --skew.
TExportOptions ParseExportOptions(std::span<const std::string_view> ARgs);

// The usage text printed by --help, ending with a line break.
std::string ExportUsage();

// "ralvane-export " followed by the program's version.
std::string ExportVersion();
