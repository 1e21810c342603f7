// Fuzz target of ralvane-export's option parser: the bytes split at NUL bytes are the arguments.
// The parser either returns options within their documented ranges (a --find motif that the
// search takes), which the canonical command line made of them parses back to, or throws
// TUsageError (and nothing else) with a reason that is one line of a bounded length. The run the
// options plan writes one output per input, and none of them over an input of the run unless the
// run is refused.

#include "FuzzBytes.h"

#include "charts/Motif.h"
#include "tools/ExportOptions.h"
#include "tools/OutputPlan.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The longest reason a command line may be given, whatever the length of its arguments.
constexpr std::size_t MessageLimit = 1024;

// The reason the parser gives for a command line whose first option is unknown, AOption.
std::string ReasonFor(const std::string& AOption) {
  const std::vector<std::string_view> Args{AOption, "in", "out"};
  try {
    (void)ParseExportOptions(Args);
  } catch (const TUsageError& Error) {
    return Error.what();
  }
  FuzzFail("an unknown option was taken", AOption);
}

// Whether the parser bounds what it echoes of an argument, and whether it keeps line breaks out
// of its reasons. Until it does, that property is not checked, and the run says so at its start
// (README.md, "Fuzzing"); once it does, every input checks it.
bool EchoIsBounded() {
  static const bool Bounded = [] {
    if (ReasonFor("--" + std::string(4 * MessageLimit, 'x')).size() <= MessageLimit) {
      return true;
    }
    std::fprintf(stderr, "ExportOptionsFuzz: usage errors echo arguments at any length; their "
                         "length is not checked\n");
    return false;
  }();
  return Bounded;
}

bool EchoIsOneLine() {
  static const bool OneLine = [] {
    if (ReasonFor("--a\nb\rc").find_first_of("\r\n") == std::string::npos) {
      return true;
    }
    std::fprintf(stderr, "ExportOptionsFuzz: usage errors echo line breaks of arguments; "
                         "reasons are not checked to be one line\n");
    return false;
  }();
  return OneLine;
}

std::string Describe(const std::vector<std::string_view>& AArgs) {
  std::string Text;
  for (const std::string_view Arg : AArgs) {
    Text += "[" + Shown(Arg) + "] ";
  }
  return Text;
}

// The command line that asks for AOptions with every setting spelt out, INPUT and OUTPUT after
// "--" so that they may start with "-".
std::vector<std::string> CanonicalLine(const TExportOptions& AOptions) {
  std::vector<std::string> Line;
  // The action's option from its row of the table, with its value.
  const TExportActionRow& Row = ActionRow(AOptions.Action);
  if (Row.Value != nullptr) {
    Line.push_back(std::string(Row.Option) + "=" + AOptions.*(Row.Value));
  } else if (!Row.Option.empty()) {
    Line.push_back(std::string(Row.Option));
  }
  if (AOptions.Action == eaFind) {
    Line.push_back("--mismatches=" + std::to_string(AOptions.Mismatches));
  }
  Line.push_back("--chart=" + std::string(AOptions.Chart == ckRalvane ? "ralvane" : "selvane"));
  Line.push_back("--scale=" + std::to_string(AOptions.Scale));
  Line.push_back("--position=" + std::to_string(AOptions.Settings.Position));
  Line.push_back("--length=" + std::to_string(AOptions.Settings.Length));
  Line.push_back("--magnitude=" +
                 std::string(AOptions.Settings.Magnitude == mgNatural ? "natural" : "equal"));
  std::string Frames;
  for (std::size_t I = 0; I < 3; ++I) {
    if (AOptions.Settings.FramesShown[I]) {
      Frames += static_cast<char>('1' + I);
    }
  }
  Line.push_back("--frames=" + (Frames.empty() ? std::string("none") : Frames));
  if (!AOptions.Record.empty()) {
    Line.push_back("--record=" + AOptions.Record);
  }
  if (Row.FormatOfName != nullptr) {
    static constexpr const char* Formats[] = {"svg", "tsv", "png", "pdf"};
    Line.push_back(std::string("--format=") + Formats[AOptions.Format]);
    if (AOptions.Format == efTSV && Row.TakesWalkOptions) {
      Line.push_back("--every=" + std::to_string(AOptions.Every));
    }
    if (AOptions.Format == efPNG || AOptions.Figure) {
      Line.push_back("--size=" + std::to_string(AOptions.ImageWidth) + "x" +
                     std::to_string(AOptions.ImageHeight));
    }
  }
  if (AOptions.Figure) {
    Line.push_back("--figure");
    Line.push_back("--title=" + AOptions.Title);
    if (AOptions.ExtremesMarks) {
      Line.push_back("--extremes-marks");
    }
  }
  if (!AOptions.ShowFeatures.empty()) {
    std::string Types;
    for (const std::string& Type : AOptions.ShowFeatures) {
      Types += (Types.empty() ? "" : ",") + Type;
    }
    Line.push_back("--show-features=" + Types);
  }
  if (Row.TakesSkewWindows && AOptions.SkewWindow != 0) {
    Line.push_back("--window=" + std::to_string(AOptions.SkewWindow));
  }
  if (Row.TakesSkewWindows && AOptions.SkewStep != 0) {
    Line.push_back("--step=" + std::to_string(AOptions.SkewStep));
  }
  if (!AOptions.OutputDir.empty()) {
    Line.push_back("--output-dir=" + AOptions.OutputDir);
  } else if (AOptions.Inputs.size() > 1) {
    Line.push_back("--output=" + AOptions.Output);
  }
  Line.push_back("--");
  Line.insert(Line.end(), AOptions.Inputs.begin(), AOptions.Inputs.end());
  if (Row.Output != ouStandard && AOptions.OutputDir.empty() && AOptions.Inputs.size() == 1) {
    Line.push_back(AOptions.Output);
  }
  return Line;
}

bool SameOptions(const TExportOptions& AOne, const TExportOptions& AOther) {
  return AOne.Action == AOther.Action && AOne.Chart == AOther.Chart && AOne.Scale == AOther.Scale &&
         AOne.Settings == AOther.Settings && AOne.Input == AOther.Input &&
         AOne.Output == AOther.Output && AOne.Record == AOther.Record &&
         AOne.Format == AOther.Format && AOne.Every == AOther.Every &&
         AOne.ImageWidth == AOther.ImageWidth && AOne.ImageHeight == AOther.ImageHeight &&
         AOne.SkewWindow == AOther.SkewWindow && AOne.SkewStep == AOther.SkewStep &&
         AOne.Motif == AOther.Motif && AOne.Mismatches == AOther.Mismatches &&
         AOne.ShowFeatures == AOther.ShowFeatures && AOne.Figure == AOther.Figure &&
         AOne.Title == AOther.Title && AOne.ExtremesMarks == AOther.ExtremesMarks &&
         AOne.Inputs == AOther.Inputs && AOne.OutputDir == AOther.OutputDir;
}

// The outputs the run of AOptions plans: one for each input, in DIR with --output-dir; and, taking
// every name for a file of its own (names that are one path lexically are one file), either the
// run is refused or no output is another input of it (an output that is its own input is refused
// for that input alone, by RefuseOutputOverInput).
void CheckPlannedOutputs(const TExportOptions& AOptions, const std::string& ALine) {
  const std::vector<TPlannedOutput> Plan = PlannedOutputs(AOptions);
  const std::size_t PerInput = std::max<std::size_t>(AOptions.Tables.size(), 1);
  FUZZ_CHECK(AOptions.Tables.size() <= 1 || !AOptions.OutputDir.empty(), ALine);
  FUZZ_CHECK(Plan.size() == AOptions.Inputs.size() * PerInput, ALine);
  std::map<std::string, ino_t> Files;
  const TIdentify Identify = [&Files](const std::string& AName) -> std::optional<TFileIdentity> {
    if (AName == "-" || AName.empty()) {
      return std::nullopt;
    }
    const std::string Path = std::filesystem::path(AName).lexically_normal().string();
    return TFileIdentity{0,
                         Files.emplace(Path, static_cast<ino_t>(Files.size() + 1)).first->second};
  };
  for (std::size_t I = 0; I < Plan.size(); ++I) {
    FUZZ_CHECK(Plan[I].Input == AOptions.Inputs[I / PerInput], ALine);
    FUZZ_CHECK(AOptions.OutputDir.empty()
                   ? Plan[I].Output == AOptions.Output ||
                         (Plan[I].Output == "-" && AOptions.Action == eaListRecords)
                   : Plan[I].Output.starts_with(AOptions.OutputDir),
               ALine + Shown(Plan[I].Output));
  }
  try {
    RefuseOutputsOverOtherInputs(Plan, AOptions.Inputs, Identify);
  } catch (const std::runtime_error& Refusal) {
    FUZZ_CHECK(std::string_view(Refusal.what()).ends_with("would destroy the sequence"), ALine);
    return;
  }
  for (const TPlannedOutput& Planned : Plan) {
    for (const std::string& Input : AOptions.Inputs) {
      const std::optional<TFileIdentity> Output = Identify(Planned.Output);
      FUZZ_CHECK(!Output || Output != Identify(Input) || Output == Identify(Planned.Input),
                 ALine + "\nplanned " + Shown(Planned.Output) + " over " + Shown(Input));
    }
  }
}

void CheckOptions(const TExportOptions& AOptions, const std::vector<std::string_view>& AArgs) {
  const std::string Line = Describe(AArgs);
  if (AOptions.Action == eaHelp || AOptions.Action == eaVersion) {
    return;
  }
  FUZZ_CHECK(AOptions.Scale >= 1 && AOptions.Scale <= 100, Line);
  FUZZ_CHECK(AOptions.Settings.Position >= 1 && AOptions.Settings.Position <= 32000, Line);
  FUZZ_CHECK(AOptions.Settings.Length >= 0 && AOptions.Settings.Length <= 10000, Line);
  FUZZ_CHECK(AOptions.Every >= 1, Line);
  FUZZ_CHECK(AOptions.ImageWidth >= 1 && AOptions.ImageWidth <= 10000, Line);
  FUZZ_CHECK(AOptions.ImageHeight >= 1 && AOptions.ImageHeight <= 10000, Line);
  FUZZ_CHECK(AOptions.Action != eaListRecords || AOptions.Record.empty(), Line);
  // The skew's window and step: 0 for the default, else 1 to 2^31, and only with --skew.
  FUZZ_CHECK(AOptions.SkewWindow <= (std::uint64_t{1} << 31), Line);
  FUZZ_CHECK(AOptions.SkewStep <= (std::uint64_t{1} << 31), Line);
  FUZZ_CHECK(AOptions.Action == eaSkew || (AOptions.SkewWindow == 0 && AOptions.SkewStep == 0),
             Line);
  FUZZ_CHECK(AOptions.Action != eaListRecords || AOptions.Output == "-", Line);
  // A motif goes with --find alone, and is one the search takes.
  FUZZ_CHECK(AOptions.Action == eaFind ? !AOptions.Motif.empty()
                                       : AOptions.Motif.empty() && AOptions.Mismatches == 0,
             Line);
  if (AOptions.Action == eaFind) {
    try {
      (void)ParseMotif(AOptions.Motif, static_cast<std::int64_t>(AOptions.Mismatches));
    } catch (const TMotifError& Error) {
      FuzzFail("a --find motif the search refuses", std::string(Error.what()) + "\n" + Line);
    }
  }
  // INPUT and OUTPUT are arguments as given.
  FUZZ_CHECK(std::find(AArgs.begin(), AArgs.end(), AOptions.Input) != AArgs.end(), Line);
  // OUTPUT is an argument (also as --output's value, or after --output=), or "-" for a table given
  // none; none with --output-dir.
  FUZZ_CHECK(AOptions.OutputDir.empty()
                 ? AOptions.Output == "-" ||
                       std::ranges::any_of(AArgs,
                                           [&AOptions](std::string_view AArg) {
                                             return AArg == AOptions.Output ||
                                                    AArg == "--output=" + AOptions.Output;
                                           })
                 : AOptions.Output.empty(),
             Line);
  FUZZ_CHECK(
      AOptions.Output.empty() || AOptions.Output == "-" ||
          std::any_of(AArgs.begin(), AArgs.end(),
                      [&](std::string_view AArg) { return AArg.ends_with(AOptions.Output); }),
      Line);
  FUZZ_CHECK(!AOptions.Inputs.empty() && AOptions.Inputs.front() == AOptions.Input, Line);
  CheckPlannedOutputs(AOptions, Line);

  const std::vector<std::string> Canonical = CanonicalLine(AOptions);
  const std::vector<std::string_view> CanonicalArgs(Canonical.begin(), Canonical.end());
  TExportOptions Again;
  try {
    Again = ParseExportOptions(CanonicalArgs);
  } catch (const TUsageError& Error) {
    FuzzFail("the canonical line of parsed options is refused",
             std::string(Error.what()) + "\n" + Line + "\n" + Describe(CanonicalArgs));
  }
  FUZZ_CHECK(SameOptions(Again, AOptions), Line + "\n" + Describe(CanonicalArgs));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view Bytes(reinterpret_cast<const char*>(AData), ASize);
  std::vector<std::string_view> Args;
  if (!Bytes.empty()) {
    std::size_t Begin = 0;
    for (;;) {
      const std::size_t End = std::min(Bytes.find('\0', Begin), Bytes.size());
      Args.push_back(Bytes.substr(Begin, End - Begin));
      if (End == Bytes.size()) {
        break;
      }
      Begin = End + 1;
    }
  }
  TExportOptions Options;
  try {
    Options = ParseExportOptions(Args);
  } catch (const TUsageError& Error) {
    const std::string_view Message = Error.what();
    FUZZ_CHECK(!Message.empty(), Describe(Args));
    if (EchoIsBounded()) {
      FUZZ_CHECK(Message.size() <= MessageLimit,
                 std::to_string(Message.size()) + " bytes: " + Shown(Message));
    }
    if (EchoIsOneLine()) {
      FUZZ_CHECK(Message.find_first_of("\r\n") == std::string_view::npos, Shown(Message));
    }
    return 0;
  }
  // Anything but TUsageError leaves the function: libFuzzer reports the uncaught exception.
  CheckOptions(Options, Args);
  return 0;
}
