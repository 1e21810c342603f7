/*
 * Turns the command line into TExportOptions and writes the --help and --version texts.
 * ParseExportOptions first reads every argument, storing values and noting in TFormatOptions which
 * options were given, and judges combinations only afterwards, so options may come in any order
 * around the inputs. One of three paths then settles the result: SettleSeveralTables for more than
 * one table, SettleInputs for --output or --output-dir, or the plain INPUT [OUTPUT] form. What a
 * single action accepts is read from its TExportActionRow, and the same rows supply the
 * action-specific parts of the usage text.
 */
#include "tools/ExportOptions.h"

#include "charts/Figure.h"
#include "charts/Motif.h"
#include "intake/SourceText.h"
#include "tools/actions/ActionSupport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

std::string Quoted(std::string_view AText) {
  return "\"" + EchoedValue(AText) + "\"";
}

// Accepts a whole decimal number with an optional minus sign and nothing around it:
// std::from_chars takes no plus sign and skips no spaces, so "+5" and " 5" are refused. For
// --scale (1 to 100), "12x" stops at the x and is not a number, while "0" parses and is out of
// range.
std::int64_t ParseNumber(std::string_view AOption, std::string_view AValue, std::int64_t AMin,
                         std::int64_t AMax) {
  std::int64_t Value = 0;
  const auto [end, error] = std::from_chars(AValue.data(), AValue.data() + AValue.size(), Value);
  const std::string Range =
      " is out of range (" + std::to_string(AMin) + " to " + std::to_string(AMax) + ")";
  // Digits too many for 64 bits are still a number, so they get the range message. The test of end
  // keeps that message from text with a tail: twenty nines are out of range, twenty nines and an x
  // are not a number.
  if (error == std::errc::result_out_of_range && end == AValue.data() + AValue.size()) {
    throw TUsageError(std::string(AOption) + ": " + EchoedValue(AValue) + Range);
  }
  if (AValue.empty() || error != std::errc() || end != AValue.data() + AValue.size()) {
    throw TUsageError(std::string(AOption) + ": " + Quoted(AValue) + " is not a number");
  }
  if (Value < AMin || Value > AMax) {
    throw TUsageError(std::string(AOption) + ": " + EchoedValue(AValue) + Range);
  }
  return Value;
}

// Plain int bounds choose this overload. The braces below make both bounds 64-bit and so reach the
// other one; without them this function would call itself. The cast loses nothing, since the
// result lies between two 32-bit bounds. A call that mixes the two widths is ambiguous, hence the
// explicit std::int64_t bounds further down.
std::int32_t ParseNumber(std::string_view AOption, std::string_view AValue, std::int32_t AMin,
                         std::int32_t AMax) {
  return static_cast<std::int32_t>(
      ParseNumber(AOption, AValue, std::int64_t{AMin}, std::int64_t{AMax}));
}

// WIDTHxHEIGHT, each 1 to 10000 pixels.
void ParseSize(std::string_view AValue, TExportOptions& AOptions) {
  // Splits at the first small x, and each half must be a whole number: "800x600" gives 800 and
  // 600, "x600" fails on an empty width, and "800x600x2" fails on the height "600x2".
  const std::size_t Times = AValue.find('x');
  if (Times == std::string_view::npos) {
    throw TUsageError("--size: " + Quoted(AValue) + " is not WIDTHxHEIGHT, such as 800x600");
  }
  AOptions.ImageWidth = ParseNumber("--size width", AValue.substr(0, Times), 1, 10000);
  AOptions.ImageHeight = ParseNumber("--size height", AValue.substr(Times + 1), 1, 10000);
}

// The options a chart's format takes, and which of them the command line gave.
struct TFormatOptions {
  // These flags are kept beside TExportOptions because a value there looks the same whether it is
  // the default or was typed, and the checks must refuse an option that was typed even with its
  // default value.
  bool Format = false;
  bool Every = false;
  bool Size = false;
  // --topology sets it as well, being bound to the same action. Empty means that none of the three
  // was given; the view refers to a string literal, so it outlives the parsing.
  std::string_view SkewWindows; // --window or --step when given (the last of them)
  bool ShowFeatures = false;
  bool Title = false;
  bool ExtremesMarks = false;
};

// The feature types of --show-features: names separated by commas, such as CDS,rRNA,tRNA.
std::vector<std::string> ParseFeatureTypes(std::string_view AValue) {
  std::vector<std::string> Types;
  std::size_t Begin = 0;
  while (true) {
    // The clamp turns "no more commas" into the end of the text. "CDS,rRNA" gives Comma 3 and the
    // type CDS, then Begin 4, Comma 8 and the type rRNA, which ends the loop.
    const std::size_t Comma = std::min(AValue.find(',', Begin), AValue.size());
    const std::string_view Type = AValue.substr(Begin, Comma - Begin);
    // Catches an empty value, a doubled comma and a trailing one: after "CDS," Begin is 4, the
    // text's size, where substr still works and yields an empty type. The names themselves are not
    // compared with any list, and repeated ones are kept.
    if (Type.empty()) {
      throw TUsageError("--show-features: " + Quoted(AValue) +
                        " has an empty type (give types such as CDS,rRNA,tRNA)");
    }
    Types.emplace_back(Type);
    if (Comma == AValue.size()) {
      return Types;
    }
    Begin = Comma + 1;
  }
}

// Gives one flag a frame, in frame order whatever the order of the digits: "13" and "31" both give
// true, false, true. The word none hides all three frames, while an empty value is refused, so
// that a value left out by mistake does not hide them silently.
std::array<bool, 3> ParseFrames(std::string_view AValue) {
  std::array<bool, 3> Shown{false, false, false};
  if (AValue == "none") {
    return Shown;
  }
  if (AValue.empty()) {
    throw TUsageError("--frames: empty list (give digits from 1, 2, 3, or none)");
  }
  for (const char Digit : AValue) {
    if (Digit < '1' || Digit > '3') {
      throw TUsageError("--frames: " + Quoted(AValue) +
                        " is not a list of the digits 1, 2, 3 or none");
    }
    // A reference, so that the test for a repeated digit and the setting of the flag use one
    // element. The range check above keeps the index within 0 to 2.
    bool& Frame = Shown[static_cast<std::size_t>(Digit - '1')];
    if (Frame) {
      throw TUsageError("--frames: frame " + std::string(1, Digit) + " is given twice");
    }
    Frame = true;
  }
  return Shown;
}

// Lists the options that take a value and ask for no action; an action's own value option is known
// from its row. Each name here needs a branch in ApplyValueOption or in ParseExportOptions, which
// handles --mismatches and --output itself: a name without one would end in ApplyValueOption's
// last branch and be read as a list of frames.
bool IsValueOption(std::string_view AName) {
  for (const std::string_view Name :
       {"--chart", "--scale", "--position", "--length", "--magnitude", "--frames", "--record",
        "--format", "--every", "--size", "--window", "--step", "--topology", "--show-features",
        "--mismatches", "--title", "--output-dir", "--output"}) {
    if (AName == Name) {
      return true;
    }
  }
  return false;
}

// Stores one value and, for options that only some outputs take, notes in AGiven that it was
// typed. Only the value itself is checked here; whether it suits the action and format is decided
// once the whole line is known. An option given twice keeps its last value.
void ApplyValueOption(std::string_view AName, std::string_view AValue, TExportOptions& AOptions,
                      TFormatOptions& AGiven) {
  if (AName == "--format") {
    if (AValue != "svg" && AValue != "tsv" && AValue != "png" && AValue != "pdf") {
      throw TUsageError("--format: " + Quoted(AValue) + " is none of svg, tsv, png, pdf");
    }
    // The check above leaves four words, so the last alternative can only be pdf.
    AOptions.Format = AValue == "svg"   ? efSVG
                      : AValue == "tsv" ? efTSV
                      : AValue == "png" ? efPNG
                                        : efPDF;
    AGiven.Format = true;
  } else if (AName == "--every") {
    // The lower bound of 1 keeps negative numbers out, so the cast to an unsigned type cannot turn
    // one into a huge count.
    AOptions.Every = static_cast<std::uint64_t>(
        ParseNumber(AName, AValue, std::int64_t{1}, std::numeric_limits<std::int64_t>::max()));
    AGiven.Every = true;
  } else if (AName == "--size") {
    ParseSize(AValue, AOptions);
    AGiven.Size = true;
  } else if (AName == "--window" || AName == "--step") {
    (AName == "--window" ? AOptions.SkewWindow : AOptions.SkewStep) = static_cast<std::uint64_t>(
        ParseNumber(AName, AValue, std::int64_t{1}, std::int64_t{1} << 31));
    // Keeps the name typed last, so that a refusal can quote it. The upper bound of both options
    // is 2 to the power 31, which is one more than a 32-bit signed number holds; that is why they
    // are parsed with 64-bit bounds.
    AGiven.SkewWindows = AName == "--window" ? "--window" : "--step";
  } else if (AName == "--topology") {
    if (AValue != "circular" && AValue != "linear") {
      throw TUsageError("--topology: " + Quoted(AValue) + " is neither circular nor linear");
    }
    AOptions.Topology = AValue == "circular" ? tpCircular : tpLinear;
    // Puts --topology under the same rule as --window and --step: refused unless the action takes
    // skew windows.
    AGiven.SkewWindows = "--topology";
  } else if (AName == "--output-dir") {
    if (AValue.empty()) {
      throw TUsageError("--output-dir: empty value (give a folder)");
    }
    // An empty OutputDir stands for "not given" in all later checks, which is why an empty value
    // is refused above. Record follows the same rule.
    AOptions.OutputDir = AValue;
  } else if (AName == "--title") {
    AOptions.Title = AValue;
    // An empty title is a valid value, so only this flag can tell that --title was typed; without
    // --figure even an empty one is refused.
    AGiven.Title = true;
  } else if (AName == "--show-features") {
    AOptions.ShowFeatures = ParseFeatureTypes(AValue);
    AGiven.ShowFeatures = true;
  } else if (AName == "--chart") {
    if (AValue != "ralvane" && AValue != "selvane") {
      throw TUsageError("--chart: " + Quoted(AValue) + " is neither ralvane nor selvane");
    }
    AOptions.Chart = AValue == "ralvane" ? ckRalvane : ckSelvane;
  } else if (AName == "--scale") {
    AOptions.Scale = ParseNumber(AName, AValue, 1, 100);
  } else if (AName == "--position") {
    AOptions.Settings.Position = ParseNumber(AName, AValue, 1, 32000);
  } else if (AName == "--length") {
    AOptions.Settings.Length = ParseNumber(AName, AValue, 0, 10000);
  } else if (AName == "--magnitude") {
    if (AValue != "natural" && AValue != "equal") {
      throw TUsageError("--magnitude: " + Quoted(AValue) + " is neither natural nor equal");
    }
    AOptions.Settings.Magnitude = AValue == "natural" ? mgNatural : mgEqual;
  } else if (AName == "--record") {
    if (AValue.empty()) {
      throw TUsageError("--record: empty value (give a record number or name)");
    }
    AOptions.Record = AValue;
  } else {
    // Only --frames is left here, because the caller lets through no name outside IsValueOption.
    AOptions.Settings.FramesShown = ParseFrames(AValue);
  }
}

// The option that chooses AAction, for messages.
std::string ActionOption(TExportAction AAction) {
  // Empty for the chart, which no option asks for.
  return std::string(ActionRow(AAction).Option);
}

// Checks --find's motif with --mismatches' value (0 when not given), once the whole line is
// read, since the mismatches allowed depend on the motif's length. Without --find, --mismatches
// is refused and the motif of a --find that was not asked for is dropped.
void SettleFind(TExportOptions& AOptions, std::optional<std::string_view> AMismatches) {
  if (std::ranges::find(AOptions.Tables, eaFind) == AOptions.Tables.end()) {
    if (AMismatches) {
      throw TUsageError("--mismatches applies to --find only");
    }
    AOptions.Motif.clear();
    return;
  }
  // The mismatches stay text until this point so that both values are checked in one call. A
  // TMotifError says which of the two it is about, and the message is led by the option that the
  // user has to change.
  try {
    AOptions.Mismatches = ParseMotifText(AOptions.Motif, AMismatches.value_or("0")).Mismatches();
  } catch (const TMotifError& Error) {
    throw TUsageError((Error.Field() == mfMotif ? "--find: " : "--mismatches: ") + Error.Reason());
  }
}

// The figure's format told by OUTPUT's ending: .png, .pdf, anything else svg.
TExportFormat FigureFormatOfName(std::string_view AOutput) {
  // With --output-dir the name is empty, and for standard output it is "-"; neither has an ending,
  // so both give svg unless --format is given.
  if (EndsWithNoCase(AOutput, ".pdf")) {
    return efPDF;
  }
  return EndsWithNoCase(AOutput, ".png") ? efPNG : efSVG;
}

// Settles a --figure command line: its format, and its page's size when --size is not given.
void CheckFigureOptions(TExportOptions& AOptions, const TFormatOptions& AGiven) {
  // A row without FormatOfName writes its table only and has nothing to draw.
  if (ActionRow(AOptions.Action).FormatOfName == nullptr) {
    throw TUsageError("--figure cannot be given with " + ActionOption(AOptions.Action));
  }
  // Both figures mark the features --show-features chooses: the walk figure along its walks, the
  // skew plot's in rows along its positions.
  if (AGiven.Every) {
    throw TUsageError("--every cannot be given with --figure");
  }
  // Only --format can bring in tsv, since the ending of a name does not give it for a figure; the
  // refusal is therefore needed for a typed format alone. The format must be settled before the
  // size below, which depends on it.
  if (!AGiven.Format) {
    AOptions.Format = FigureFormatOfName(AOptions.Output);
  } else if (AOptions.Format == efTSV) {
    throw TUsageError("--figure writes the svg, png and pdf formats only");
  }
  if (!AGiven.Size) {
    AOptions.FigureFitsWalk = true;
    // The same two fields count pixels for a PNG and millimetres for SVG and PDF, so each needs
    // its own default. These are the limits of the page, within which the figure is then fitted to
    // its walks.
    const bool Image = AOptions.Format == efPNG;
    AOptions.ImageWidth = Image ? FigureImageWidth : static_cast<std::int32_t>(FigurePageWidthMm);
    AOptions.ImageHeight =
        Image ? FigureImageHeight : static_cast<std::int32_t>(FigurePageHeightMm);
  }
}

// Settles the chart's format and refuses options that the command line's output does not take.
void CheckFormatOptions(TExportOptions& AOptions, const TFormatOptions& AGiven) {
  // The checks run from general to particular: what the action takes, what belongs to figures
  // only, and last what the settled format takes. Output must be set before the call, since its
  // ending may decide the format.
  const TExportActionRow& Row = ActionRow(AOptions.Action);
  // Stands before the branch for figures because it holds for them too: --figure --window 1000
  // without --skew is refused here.
  if (!AGiven.SkewWindows.empty() && !Row.TakesSkewWindows) {
    throw TUsageError(std::string(AGiven.SkewWindows) + " applies to --skew only");
  }
  if (AOptions.Figure) {
    CheckFigureOptions(AOptions, AGiven);
    return;
  }
  // Reached without --figure only. PDF is in this list because no action writes it by itself.
  for (const auto& [given, name] :
       {std::pair{AGiven.Title, "--title"}, std::pair{AGiven.ExtremesMarks, "--extremes-marks"},
        std::pair{AGiven.Format && AOptions.Format == efPDF, "--format pdf"}}) {
    if (given) {
      throw TUsageError(std::string(name) + " applies to --figure only");
    }
  }
  const bool Formats = Row.FormatOfName != nullptr;
  // Each entry holds whether the option was given, whether the action takes it, and its name for
  // the message. With --extremes --size 800x600 the third entry is given but not taken, since that
  // action has no formats, and the user reads that --size cannot be given with --extremes.
  const std::tuple<bool, bool, const char*> FormatOptions[] = {
      {AGiven.Format, Formats, "--format"},
      {AGiven.Every, Row.TakesWalkOptions, "--every"},
      {AGiven.Size, Formats, "--size"},
      {AGiven.ShowFeatures, Row.TakesWalkOptions, "--show-features"}};
  for (const auto& [given, taken, name] : FormatOptions) {
    if (given && !taken) {
      throw TUsageError(std::string(name) + " cannot be given with " +
                        ActionOption(AOptions.Action));
    }
  }
  // An action that writes its table only has no format to settle, and the loop above has already
  // refused the options that depend on one.
  if (!Formats) {
    return;
  }
  if (!AGiven.Format) {
    AOptions.Format = Row.FormatOfName(AOptions.Output);
  }
  // From here on the settled format counts, not the typed one: --every 10 passes with an OUTPUT
  // named walk.tsv although --format was not given.
  if (AGiven.Every && AOptions.Format != efTSV) {
    throw TUsageError("--every applies to the tsv format only (--format tsv or OUTPUT.tsv)");
  }
  if (AGiven.ShowFeatures && AOptions.Format == efTSV) {
    throw TUsageError("--show-features applies to the svg and png formats only");
  }
  // A figure has its own meaning of --size for svg and pdf pages, and has left this function
  // before this check.
  if (AGiven.Size && AOptions.Format != efPNG) {
    throw TUsageError("--size applies to the png format only (--format png or OUTPUT.png)");
  }
}

// The command line of --output-dir DIR or --output OUTPUT (AOutput), where every argument is an
// INPUT: several inputs write one table, or one output each into DIR.
TExportOptions SettleInputs(TExportOptions AOptions,
                            const std::vector<std::string_view>& AArguments,
                            const std::optional<std::string_view>& AOutput,
                            const TFormatOptions& AGiven) {
  // An empty --output was refused while parsing, so AOutput being set means that a name was given.
  if (AOutput && !AOptions.OutputDir.empty()) {
    throw TUsageError("--output and --output-dir cannot be given together");
  }
  const TExportActionRow& Row = ActionRow(AOptions.Action);
  if (Row.Output == ouStandard) {
    throw TUsageError(std::string(AOutput ? "--output" : "--output-dir") +
                      " cannot be given with " + std::string(Row.Option));
  }
  AOptions.Inputs.assign(AArguments.begin(), AArguments.end());
  // The caller has refused a line without arguments, so there is a first one. Input repeats it for
  // the code that works on one input.
  AOptions.Input = AOptions.Inputs.front();
  // Filled in before CheckFormatOptions, which reads the format from its ending. With --output-dir
  // it stays empty, and the format comes from --format or from what the action's FormatOfName
  // gives for an empty name.
  AOptions.Output = AOutput ? std::string(*AOutput) : std::string();
  CheckFormatOptions(AOptions, AGiven);
  // True for an action without formats and for the tsv form of one with them, so the chart's walk
  // data of several inputs may share one OUTPUT. Several charts or plots cannot be joined in one
  // file and need a folder; a single INPUT is free of this limit.
  const bool Table = Row.FormatOfName == nullptr || AOptions.Format == efTSV;
  if (AOptions.Inputs.size() > 1 && AOutput && (!Table || AOptions.Figure)) {
    throw TUsageError("several INPUTs make one table only: give --output-dir DIR for charts, "
                      "plots and figures");
  }
  return AOptions;
}

// "--extremes and --skew", "--extremes, --features and --skew".
std::string TableOptions(const std::vector<TExportAction>& ATables) {
  std::string Names;
  for (std::size_t I = 0; I < ATables.size(); ++I) {
    // The test for the last name comes after the one for the first, so of three names the second
    // gets a comma and the third " and "; of two, the second gets " and " at once.
    Names += (I == 0 ? "" : I + 1 == ATables.size() ? " and " : ", ") + ActionOption(ATables[I]);
  }
  return Names;
}

// A command line asking for several tables: each goes to DIR/NAME.MODE.tsv with --output-dir,
// which must be given; the options of one output alone are refused.
TExportOptions SettleSeveralTables(TExportOptions AOptions,
                                   const std::vector<std::string_view>& AArguments,
                                   const TFormatOptions& AGiven) {
  const std::string Names = TableOptions(AOptions.Tables);
  for (const TExportAction Table : AOptions.Tables) {
    // Only tables that may go to a file of their own can be combined. --list-records writes to
    // standard output alone, so together with --extremes it is refused, and the message names it
    // and then the whole list.
    if (ActionRow(Table).Output != ouOptional) {
      throw TUsageError(ActionOption(Table) + " cannot be given with another table (" + Names +
                        ")");
    }
  }
  if (AOptions.OutputDir.empty()) {
    throw TUsageError(Names + " write a table each: give --output-dir DIR to write each as "
                              "DIR/NAME.MODE.tsv, or ask for one of them");
  }
  // --format tsv is let through, since it asks for what is written anyway; any other format would
  // need a drawing. --figure and the options for drawings or walk data are refused here, as
  // CheckFormatOptions is not called on this path.
  const std::pair<bool, const char*> OneOutputOptions[] = {
      {AOptions.Figure, "--figure"},
      {AGiven.Format && AOptions.Format != efTSV, "--format"},
      {AGiven.Every, "--every"},
      {AGiven.Size, "--size"},
      {AGiven.ShowFeatures, "--show-features"},
      {AGiven.Title, "--title"},
      {AGiven.ExtremesMarks, "--extremes-marks"}};
  for (const auto& [given, name] : OneOutputOptions) {
    if (given) {
      throw TUsageError(std::string(name) + " cannot be given with several tables (" + Names + ")");
    }
  }
  // Searches all the tables, because Action holds only the one asked for last: --skew --extremes
  // --window 1000 is accepted although Action is eaExtremes.
  if (!AGiven.SkewWindows.empty() &&
      std::ranges::find(AOptions.Tables, eaSkew) == AOptions.Tables.end()) {
    throw TUsageError(std::string(AGiven.SkewWindows) + " applies to --skew only");
  }
  // Set outright, since without --format the field still holds its default. Output is cleared
  // below because every name is made from OutputDir and the input.
  AOptions.Format = efTSV;
  AOptions.Inputs.assign(AArguments.begin(), AArguments.end());
  AOptions.Input = AOptions.Inputs.front();
  AOptions.Output.clear();
  return AOptions;
}

// Notes the table AAction asks for, once.
void AskForTable(TExportOptions& AOptions, TExportAction AAction) {
  // Action follows the last request while Tables keeps the order of the first ones: --skew
  // --extremes --skew leaves Action at eaSkew and Tables with skew, then extremes. Repeating one
  // option thus still counts as one table, and --output remains allowed.
  AOptions.Action = AAction;
  if (std::ranges::find(AOptions.Tables, AAction) == AOptions.Tables.end()) {
    AOptions.Tables.push_back(AAction);
  }
}

} // namespace

// Gives options ready to run, or throws TUsageError. Values are checked as they are met,
// combinations after the loop, so of several mistakes a bad value is reported before a bad
// combination. After --help or --version the rest of the line is neither read nor checked, and
// Input and Output stay unset.
TExportOptions ParseExportOptions(std::span<const std::string_view> ARgs) {
  TExportOptions Options;
  TFormatOptions Given;
  std::optional<std::string_view> Mismatches;
  std::optional<std::string_view> OutputOption; // --output
  std::vector<std::string_view> Arguments;
  bool OptionsEnded = false;
  for (std::size_t I = 0; I < ARgs.size(); ++I) {
    const std::string_view Arg = ARgs[I];
    // A lone "-" names standard input or output and is an argument, and so is an empty string.
    // After "--" everything is an argument, which allows file names that begin with a dash.
    if (OptionsEnded || Arg == "-" || !Arg.starts_with("-")) {
      Arguments.push_back(Arg);
      continue;
    }
    if (Arg == "--") {
      OptionsEnded = true;
      continue;
    }
    // Splits at the first equals sign, so --title=a=b has the value a=b. Without one, find gives
    // npos and substr takes the whole argument as the name.
    const std::size_t Equals = Arg.find('=');
    const std::string_view Name = Arg.substr(0, Equals);
    const TExportActionRow* const Action = ActionOfOption(Name);
    if (Name == "--figure" || Name == "--extremes-marks") {
      if (Equals != std::string_view::npos) {
        throw TUsageError(std::string(Name) + " takes no value");
      }
      (Name == "--figure" ? Options.Figure : Options.ExtremesMarks) = true;
      // Only --extremes-marks needs a note that it was given, to be refused without --figure; the
      // OR keeps an earlier note when --figure follows.
      Given.ExtremesMarks = Given.ExtremesMarks || Name == "--extremes-marks";
      continue;
    }
    if (Action != nullptr && Action->Value == nullptr) {
      if (Equals != std::string_view::npos) {
        throw TUsageError(std::string(Name) + " takes no value");
      }
      // Returns at once, so --help wins over any mistake after it but not over one before it:
      // --help --bogus prints the help, --bogus --help is an unknown option.
      if (Action->Output == ouNone) {
        Options.Action = Action->Action;
        return Options;
      }
      AskForTable(Options, Action->Action);
      continue;
    }
    // Checked before a value is taken, so that an unknown option is reported as such and not as
    // one with a missing value.
    if (Action == nullptr && !IsValueOption(Name)) {
      throw TUsageError("unknown option " + Quoted(Arg));
    }
    std::string_view Value;
    if (Equals != std::string_view::npos) {
      Value = Arg.substr(Equals + 1);
    } else if (I + 1 < ARgs.size()) {
      // The next argument is the value whatever it begins with, which makes --output - and
      // negative numbers work; --title --skew therefore sets the title "--skew". The increment
      // keeps the loop from reading the value again as an argument.
      Value = ARgs[++I];
    } else {
      throw TUsageError(std::string(Name) + ": missing value");
    }
    if (Action != nullptr) {
      AskForTable(Options, Action->Action);
      // The row's member pointer says which field takes the value, so an action with a value needs
      // no branch of its own here. A repeated option overwrites the field and still adds one
      // table.
      Options.*(Action->Value) = Value;
    } else if (Name == "--mismatches") {
      // Only kept for now, since --find, with the motif it is checked against, may still follow.
      Mismatches = Value;
    } else if (Name == "--output") {
      if (Value.empty()) {
        throw TUsageError("--output: empty value (give a file name, or - for standard output)");
      }
      OutputOption = Value;
    } else {
      ApplyValueOption(Name, Value, Options, Given);
    }
  }
  // Comes before the paths part, so that the motif is checked on all of them, also when --find is
  // one of several tables and not the last.
  SettleFind(Options, Mismatches);
  // A table is small and often read at once, so its OUTPUT may be left out; the record list
  // always goes to standard output.
  const TExportActionRow& Row = ActionRow(Options.Action);
  const bool OutputOptional = Row.Output == ouOptional || Options.Figure;
  if (!Row.TakesRecord && !Options.Record.empty()) {
    throw TUsageError("--record cannot be given with " + std::string(Row.Option));
  }
  // Every later path takes the first argument without asking. OUTPUT is named as missing too only
  // for an action that requires one, when no --output, --output-dir or --figure stands in for it.
  if (Arguments.empty()) {
    throw TUsageError(OutputOptional || Row.Output == ouStandard || !Options.OutputDir.empty() ||
                              OutputOption
                          ? "missing INPUT"
                          : "missing INPUT and OUTPUT");
  }
  // Must come before the test for --output-dir, which several tables have as well but settle by
  // their own rules.
  if (Options.Tables.size() > 1) {
    if (OutputOption) {
      throw TUsageError("--output takes one table, not " + TableOptions(Options.Tables) +
                        ": give --output-dir DIR to write each as DIR/NAME.MODE.tsv");
    }
    return SettleSeveralTables(std::move(Options), Arguments, Given);
  }
  if (!Options.OutputDir.empty() || OutputOption) {
    return SettleInputs(std::move(Options), Arguments, OutputOption, Given);
  }
  // In the plain form at most one INPUT and one OUTPUT are left. The chart with one argument lacks
  // its OUTPUT; with three arguments the third is reported as unexpected, and for --list-records
  // already the second.
  const std::size_t MaxArguments = Row.Output == ouStandard ? 1 : 2;
  if (Arguments.size() < MaxArguments && !OutputOptional) {
    throw TUsageError("missing OUTPUT");
  }
  if (Arguments.size() > MaxArguments) {
    throw TUsageError("unexpected argument " + Quoted(Arguments[MaxArguments]));
  }
  Options.Input = Arguments[0];
  Options.Inputs = {Options.Input};
  // With one argument the output goes to standard output; the check above lets that through only
  // where OUTPUT is optional or not taken. It is set before CheckFormatOptions, which reads its
  // ending.
  Options.Output = Arguments.size() == 2 ? Arguments[1] : "-";
  CheckFormatOptions(Options, Given);
  return Options;
}

namespace {

// The lines of Row.*APart of every row, each led by ALead(is it the first line).
template <class TLead>
std::string RowLines(std::string_view TExportActionRow::*APart, TLead ALead) {
  std::string Lines;
  for (const TExportActionRow& Row : ExportActionTable()) {
    std::string_view Text = Row.*APart;
    while (!Text.empty()) {
      // Takes one line with its LF. Every text in the table has to end with LF: without one, npos
      // + 1 wraps to 0, nothing is removed and the loop does not end.
      const std::size_t End = Text.find('\n') + 1;
      // Lines is empty for the very first line of all rows only, which is how "Usage: " appears
      // once and each later line gets the indent.
      Lines += ALead(Lines.empty()) + std::string(Text.substr(0, End));
      Text.remove_prefix(End);
    }
  }
  return Lines;
}

// The rows that have a text APart, by ARank.
std::vector<const TExportActionRow*> RowsBy(std::string_view TExportActionRow::*APart,
                                            int TExportActionRow::*ARank) {
  // Pointers into the static table, which stay valid after the return; the rows are not copied.
  std::vector<const TExportActionRow*> Rows;
  for (const TExportActionRow& Row : ExportActionTable()) {
    if (!(Row.*APart).empty()) {
      Rows.push_back(&Row);
    }
  }
  // A stable sort, so rows of equal rank keep the table's order and the help text does not depend
  // on the library's sorting.
  std::stable_sort(Rows.begin(), Rows.end(), [ARank](const auto* AOne, const auto* AOther) {
    return AOne->*ARank < AOther->*ARank;
  });
  return Rows;
}

// The actions' endings in --output-dir, separated by commas and ending with a full stop, in lines
// of at most the usage text's width.
std::string HelpEndings() {
  constexpr std::size_t Width = 87;
  std::string Text;
  std::size_t LineStart = 0;
  for (const TExportActionRow* Row :
       RowsBy(&TExportActionRow::HelpEnding, &TExportActionRow::EndingRank)) {
    if (!Text.empty()) {
      Text += ',';
      // Counts the line so far with its comma, a space, the next ending and the comma or full stop
      // after it. With 70 characters and an ending of 15 that is 87 and fits; an ending of 16
      // makes 88 and starts a new line.
      const bool Fits = Text.size() - LineStart + 1 + Row->HelpEnding.size() + 1 <= Width;
      Text += Fits ? ' ' : '\n';
      // Taken after the line break is appended, so LineStart is the first position of the new line
      // and the break itself is not counted.
      LineStart = Fits ? LineStart : Text.size();
    }
    Text += Row->HelpEnding;
  }
  return Text + ".\n";
}

} // namespace

std::string ExportUsage() {
  // The usage text is joined from fixed text and the rows' parts, so an action's synopsis, ending,
  // paragraph and options appear from its row without a change here. The indent is seven spaces,
  // as wide as "Usage: ", to keep the synopses in one column.
  std::string Usage =
      RowLines(&TExportActionRow::Synopsis,
               [](bool AFirst) { return std::string(AFirst ? "Usage: " : "       "); }) +
      "       ralvane-export --figure [--skew] [--format svg|png|pdf] [--size WxH]\n"
      "                      [--title TEXT] [--extremes-marks] [options] INPUT [OUTPUT]\n"
      "       ralvane-export [options] --output-dir DIR INPUT...\n"
      "       ralvane-export --extremes|--features|... [options] --output OUTPUT INPUT...\n";
  Usage +=
      "Writes the walk chart of the sequence file INPUT (plain text, FASTA or GenBank, or any\n"
      "of them packed with gzip or bgzip) to OUTPUT: the chart that File, Save writes after\n"
      "File, Open of INPUT in a freshly started window with these settings. INPUT - reads\n"
      "standard input, OUTPUT - writes to standard output. Of a GenBank file the first record\n"
      "is read, of a FASTA file all records one after the other, unless --record chooses one.\n"
      "A sequence without letters still gives a chart, with a warning.\n"
      "\n"
      "Formats (--format, else told by OUTPUT's ending: .tsv, .png, anything else svg):\n"
      "  svg  the chart as vector graphics, as File, Save writes it\n"
      "  tsv  the points of the chart's walks, tab-separated after the header line\n"
      "       walk, letter, x, y: for each walk (frame 1, 2, 3 or whole) its start (letter 0\n"
      "       at 0, 0), then its point after every letter (after every N-th with --every N,\n"
      "       and after the last), the letter given by its position, in steps\n"
      "  png  the whole walk fitted into an image with a margin of 8 pixels, black on white,\n"
      "       as View, Whole Walk shows it, with a legend of the frames for the ralvane chart\n"
      "\n"
      "With --figure it writes instead a figure for a paper: the chart's walks fitted into a\n"
      "frame with round ticks, each axis named by what it counts (T - A and C - G with equal\n"
      "magnitudes, 2T - A and 4C - 3G with natural ones), a title (--title, by default INPUT's\n"
      "file name and its record), a legend naming each walk, the frames in blue, vermilion and\n"
      "orange (told apart with any common colour-vision deficiency), with --extremes-marks the\n"
      "walks' extremes ringed and labelled with their positions; with --skew the skew plot\n"
      "under the title. Its format is told by OUTPUT's ending (.png, .pdf, anything else svg)\n"
      "unless --format gives it: svg and pdf are vector graphics on a page within A4 (--size\n"
      "in millimetres), png an image within 2400x1700 pixels (--size in pixels); without\n"
      "--size the page takes the walks' shape, either way up. The walks are drawn to the\n"
      "page's finest detail (0.05 mm on A4), every step within it of the line drawn. pdf and\n"
      "png need a build with Qt. Without OUTPUT, or with -, it goes to standard output.\n"
      "\n"
      "With --output-dir DIR every argument is an INPUT, and each gets its output in DIR named\n"
      "after it: NAME (its file name without .gz and its last ending, such as .gb or .fasta)\n"
      "followed by .svg, .tsv or .png for the chart, .figure.svg (.png, .pdf) for a figure,\n";
  // Continues the sentence left open by the comma above and closes it with a full stop, so the
  // fixed text on either side has to fit around it.
  Usage += HelpEndings();
  Usage += "Two inputs giving one name, standard input and a missing DIR are refused. With\n"
           "--output OUTPUT every argument is an INPUT too, and the tables of all of them go to\n"
           "OUTPUT (- standard output) with a first column, file, naming each line's INPUT.\n"
           "Several tables (--extremes --skew ...) write one NAME.MODE.tsv each in DIR, and\n"
           "need --output-dir.\n";
  // Each paragraph brings its own final LF, and the one added in front makes the blank line
  // between them.
  for (const TExportActionRow* Row :
       RowsBy(&TExportActionRow::Paragraph, &TExportActionRow::ParagraphRank)) {
    Usage += "\n" + std::string(Row->Paragraph);
  }
  Usage += "\n"
           "Options (a value may also follow an equals sign, as in --scale=2):\n"
           "  --chart ralvane|selvane    three-frame or whole-sequence chart (default ralvane)\n"
           "  --scale N                  step unit, 1 to 100 (default 4)\n"
           "  --position N               first letter walked, 1 to 32000 (default 1)\n"
           "  --length N                 letters walked beyond it, 0 to 10000; 0 walks to the end\n"
           "                             (default 0)\n"
           "  --magnitude natural|equal  step lengths (default natural)\n"
           "  --frames LIST              frames shown, as digits from 1, 2, 3 such as 13, or none\n"
           "                             (default 123)\n"
           "  --record N|NAME            read only record N (from 1) or the first record named\n"
           "                             NAME (a number is taken as N)\n"
           "  --format svg|tsv|png|pdf   what OUTPUT gets (see Formats; pdf with --figure only)\n"
           "  --every N                  tsv: a row after every N-th letter, N from 1 (default 1)\n"
           "  --size WxH                 png: the image's width and height in pixels, 1 to 10000\n"
           "                             each (default 800x800; a figure's within 2400x1700); a\n"
           "                             svg or pdf figure: its page in millimetres (default\n"
           "                             within 297x210, either way up, fitted to the walks)\n"
           "  --figure                   write a figure of the chart (or the skew plot) instead\n"
           "  --title TEXT               the figure's title\n"
           "  --extremes-marks           a figure rings the walks' extremes\n"
           "  --show-features TYPES      svg, png: draw the GenBank features of TYPES (such as\n"
           "                             CDS,rRNA,tRNA) along the walks, coloured by strand;\n"
           "                             also along a --figure's walks; with --skew --figure,\n"
           "                             in rows along the positions\n"
           "  --output-dir DIR           one output for each INPUT, in DIR, named after it\n"
           "  --output OUTPUT            the tables of every INPUT into OUTPUT, by file\n";
  // The rows' option lines carry their own indent, so nothing is put before them. They follow the
  // shared options and come before the closing entry for "--".
  Usage += RowLines(&TExportActionRow::OptionHelp, [](bool) { return std::string(); });
  return Usage +
         "  --                         end of options; INPUT and OUTPUT follow\n"
         "\n"
         "Exit status: 0 written, 1 INPUT unreadable, damaged, too large for the memory or\n"
         "without the record asked for, or OUTPUT not written (OUTPUT is then left as it was),\n"
         "2 bad command line (also png from a build without Qt).\n";
}

std::string ExportVersion() {
  // Adjacent string literals are joined while compiling, so RALVANE_VERSION has to be defined as a
  // quoted string. The result has no line end.
  return "ralvane-export " RALVANE_VERSION;
}
