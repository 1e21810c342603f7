#pragma once

// ralvane-export's actions as one table: each row says how the command line asks for the action,
// what it writes, where --output-dir puts it, the code that runs it and its part of --help. The
// parser (ExportOptions.cpp), the run (ChartExport.cpp) and the batch (BatchExport.cpp) read the
// rows and name no action of their own. Each row and its code are in tools/actions/.
//
// A new table: its value in TExportAction, its row function declared below and listed in
// ExportActionRows, and tools/actions/NAMEAction.cpp defining it; then its header line in
// docs/tables.md.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// What the command line asks for: the chart (as SVG, a walk data table or PNG, see
// TExportFormat), the walk extremes table (--extremes), the list of the input's records
// (--list-records), the usage text or the version; or the GenBank feature table (--features)
// or the replichores and their coding sequences (--replichores); eaSkew the GC and AT skew
// table (--skew); eaFind the table of a motif's hits (--find).
enum TExportAction : std::uint8_t {
  eaExport,
  eaExtremes,
  eaListRecords,
  eaHelp,
  eaVersion,
  eaFeatures,
  eaReplichores,
  eaSkew,
  eaFind
};

// How eaExport writes the chart, and eaSkew its table (efTSV) or plot (efSVG, efPNG).
enum TExportFormat : std::uint8_t {
  efSVG, // the vector chart, as File, Save writes it
  efTSV, // the points of the chart's walks as a table (WriteRalvaneWalkData)
  efPNG, // the whole walk fitted into an image (WholeWalkImage); needs a build with Qt
  efPDF  // a figure (--figure) as a PDF page; needs a build with Qt
};

struct TExportOptions;
struct TExportDrawers;

// Which arguments an action takes besides its options.
enum TOutputUse : std::uint8_t {
  ouRequired, // INPUT OUTPUT (the chart)
  ouOptional, // INPUT [OUTPUT], standard output without OUTPUT (the tables)
  ouStandard, // INPUT alone, written to standard output; no --output or --output-dir
  ouNone      // neither: the option stops the parsing where it stands (--help, --version)
};

// Runs an action on the one input of AOptions (none for ouNone), writing to AOptions.Output or,
// for "-", to AStdout. Throws what ExportInput turns into messages.
using TActionRun = void (*)(const TExportOptions& AOptions, std::ostream& AStdout,
                            std::ostream& AStderr, const TExportDrawers& ADrawers);

struct TExportActionRow {
  TExportAction Action = eaExport;
  // The option that asks for it ("--skew"), and another spelling ("-h"); empty for the chart,
  // which is what a command line without such an option asks for.
  std::string_view Option{};
  std::string_view Alias{};
  // The field of TExportOptions that takes the option's value (--find MOTIF); null: no value.
  std::string TExportOptions::*Value = nullptr;
  TOutputUse Output = ouOptional;
  // What follows NAME in an --output-dir output before its format: ".skew" gives ".skew.tsv",
  // ".skew.svg", ".skew.figure.svg". Actions without formats always end in ".tsv".
  std::string_view Stem{};
  // The format told by OUTPUT's ending when --format is not given; null for an action that
  // writes its table only and so takes no --format, --size or --figure.
  TExportFormat (*FormatOfName)(std::string_view AOutput) = nullptr;
  // Whether it takes --every and --show-features (the chart's walk data and drawing), --record,
  // --window and --step.
  bool TakesWalkOptions = false;
  bool TakesRecord = true;
  bool TakesSkewWindows = false;
  // Whether ADrawers can draw its PNG; null for an action that draws no image.
  bool (*HasDrawer)(const TExportDrawers& ADrawers) = nullptr;
  TActionRun Run = nullptr;
  // The header line of the table it writes (tab-separated, ending with LF); empty when its
  // output is no table, or a table only in one format (the chart's walk data).
  std::string_view Header{};
  // Its parts of --help (ExportUsage), each ending with LF or empty: its lines of the usage
  // synopsis (without "Usage: " or its indent), its paragraph and its lines in the list of
  // options; the paragraphs come in the order of ParagraphRank. HelpEnding names its outputs in
  // the --output-dir paragraph, in the order of EndingRank.
  std::string_view Synopsis{};
  std::string_view Paragraph{};
  int ParagraphRank = 0;
  std::string_view OptionHelp{};
  std::string_view HelpEnding{};
  int EndingRank = 0;
};

// The rows, each defined in its own file in tools/actions/.
TExportActionRow ChartAction();
TExportActionRow ExtremesAction();
TExportActionRow RecordListAction();
TExportActionRow FeaturesAction();
TExportActionRow ReplichoresAction();
TExportActionRow SkewAction();
TExportActionRow FindAction();
TExportActionRow HelpAction();
TExportActionRow VersionAction();

// The table, in the order --help lists the actions' synopses and options.
inline constexpr TExportActionRow (*const ExportActionRows[])() = {
    &ChartAction, &ExtremesAction, &RecordListAction, &FeaturesAction, &ReplichoresAction,
    &SkewAction,  &FindAction,     &HelpAction,       &VersionAction};

// Every row, in ExportActionRows' order.
std::span<const TExportActionRow> ExportActionTable();

// The row of AAction.
const TExportActionRow& ActionRow(TExportAction AAction);

// The row whose option or alias is AName, or null.
const TExportActionRow* ActionOfOption(std::string_view AName);
