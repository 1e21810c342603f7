#include "tools/ExportOptions.h"

#include <array>
#include <charconv>
#include <vector>

namespace {

std::string Quoted(std::string_view AText) {
  return "\"" + std::string(AText) + "\"";
}

std::int32_t ParseNumber(std::string_view AOption, std::string_view AValue, std::int32_t AMin,
                         std::int32_t AMax) {
  std::int64_t Value = 0;
  const auto [end, error] = std::from_chars(AValue.data(), AValue.data() + AValue.size(), Value);
  const std::string Range =
      " is out of range (" + std::to_string(AMin) + " to " + std::to_string(AMax) + ")";
  if (error == std::errc::result_out_of_range && end == AValue.data() + AValue.size()) {
    throw TUsageError(std::string(AOption) + ": " + std::string(AValue) + Range);
  }
  if (AValue.empty() || error != std::errc() || end != AValue.data() + AValue.size()) {
    throw TUsageError(std::string(AOption) + ": " + Quoted(AValue) + " is not a number");
  }
  if (Value < AMin || Value > AMax) {
    throw TUsageError(std::string(AOption) + ": " + std::string(AValue) + Range);
  }
  return static_cast<std::int32_t>(Value);
}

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
    bool& Frame = Shown[static_cast<std::size_t>(Digit - '1')];
    if (Frame) {
      throw TUsageError("--frames: frame " + std::string(1, Digit) + " is given twice");
    }
    Frame = true;
  }
  return Shown;
}

bool IsValueOption(std::string_view AName) {
  for (const std::string_view Name :
       {"--chart", "--scale", "--position", "--length", "--magnitude", "--frames"}) {
    if (AName == Name) {
      return true;
    }
  }
  return false;
}

void ApplyValueOption(std::string_view AName, std::string_view AValue, TExportOptions& AOptions) {
  if (AName == "--chart") {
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
  } else {
    AOptions.Settings.FramesShown = ParseFrames(AValue);
  }
}

} // namespace

TExportOptions ParseExportOptions(std::span<const std::string_view> ARgs) {
  TExportOptions Options;
  std::vector<std::string_view> Arguments;
  bool OptionsEnded = false;
  for (std::size_t I = 0; I < ARgs.size(); ++I) {
    const std::string_view Arg = ARgs[I];
    if (OptionsEnded || Arg == "-" || !Arg.starts_with("-")) {
      Arguments.push_back(Arg);
      continue;
    }
    if (Arg == "--") {
      OptionsEnded = true;
      continue;
    }
    const std::size_t Equals = Arg.find('=');
    const std::string_view Name = Arg.substr(0, Equals);
    const bool Extremes = Name == "--extremes";
    if (Name == "--help" || Name == "-h" || Name == "--version" || Extremes) {
      if (Equals != std::string_view::npos) {
        throw TUsageError(std::string(Name) + " takes no value");
      }
      if (Extremes) {
        Options.Action = eaExtremes;
        continue;
      }
      Options.Action = Name == "--version" ? eaVersion : eaHelp;
      return Options;
    }
    if (!IsValueOption(Name)) {
      throw TUsageError("unknown option " + Quoted(Arg));
    }
    std::string_view Value;
    if (Equals != std::string_view::npos) {
      Value = Arg.substr(Equals + 1);
    } else if (I + 1 < ARgs.size()) {
      Value = ARgs[++I];
    } else {
      throw TUsageError(std::string(Name) + ": missing value");
    }
    ApplyValueOption(Name, Value, Options);
  }
  // The table is small and often read at once, so its OUTPUT may be left out.
  const bool OutputOptional = Options.Action == eaExtremes;
  if (Arguments.empty()) {
    throw TUsageError(OutputOptional ? "missing INPUT" : "missing INPUT and OUTPUT");
  }
  if (Arguments.size() < 2 && !OutputOptional) {
    throw TUsageError("missing OUTPUT");
  }
  if (Arguments.size() > 2) {
    throw TUsageError("unexpected argument " + Quoted(Arguments[2]));
  }
  Options.Input = Arguments[0];
  Options.Output = Arguments.size() == 2 ? Arguments[1] : "-";
  return Options;
}

std::string ExportUsage() {
  return "Usage: ralvane-export [options] INPUT OUTPUT\n"
         "       ralvane-export --extremes [options] INPUT [OUTPUT]\n"
         "Writes the walk chart of the sequence file INPUT (plain text, FASTA or GenBank) to\n"
         "OUTPUT as SVG: the file that File, Save writes after File, Open of INPUT in a freshly\n"
         "started window with these settings. OUTPUT - writes to standard output.\n"
         "\n"
         "With --extremes it writes instead a tab-separated table of the chart's walks, one line\n"
         "per walk after a header line: the walk (frame 1, 2, 3 or whole), the letters walked,\n"
         "the end point, and the least and greatest x and y reached, in steps, each with the\n"
         "number of the letter (in the whole sequence, from 1) that first reached it, 0 for the\n"
         "start point. Without OUTPUT, or with -, the table goes to standard output.\n"
         "\n"
         "Options (a value may also follow an equals sign, as in --scale=2):\n"
         "  --chart ralvane|selvane    three-frame or whole-sequence chart (default ralvane)\n"
         "  --scale N                  step unit, 1 to 100 (default 4)\n"
         "  --position N               first letter walked, 1 to 32000 (default 1)\n"
         "  --length N                 letters walked beyond it, 0 to 10000; 0 walks to the end\n"
         "                             (default 0)\n"
         "  --magnitude natural|equal  step lengths (default natural)\n"
         "  --frames LIST              frames shown, as digits from 1, 2, 3 such as 13, or none\n"
         "                             (default 123)\n"
         "  --extremes                 write the walk extremes table instead of the chart\n"
         "  --help                     print this text and exit\n"
         "  --version                  print the version and exit\n"
         "  --                         end of options; INPUT and OUTPUT follow\n"
         "\n"
         "Exit status: 0 written, 1 INPUT unreadable or OUTPUT not written (OUTPUT is then left\n"
         "as it was), 2 bad command line.\n";
}

std::string ExportVersion() {
  return "ralvane-export " RALVANE_VERSION;
}
