#include "app/CommandLine.h"

#include <charconv>

namespace {

constexpr std::string_view PlaceOption = "--place=";

// "X,Y" as two whole numbers, or nothing.
std::optional<std::pair<int, int>> ParsePlace(std::string_view AText) {
  const std::size_t Comma = AText.find(',');
  if (Comma == std::string_view::npos) {
    return std::nullopt;
  }
  std::pair<int, int> Result;
  const auto Whole = [](std::string_view APart, int& AValue) {
    const auto [End, Error] = std::from_chars(APart.data(), APart.data() + APart.size(), AValue);
    return Error == std::errc() && End == APart.data() + APart.size() && !APart.empty();
  };
  if (!Whole(AText.substr(0, Comma), Result.first) ||
      !Whole(AText.substr(Comma + 1), Result.second)) {
    return std::nullopt;
  }
  return Result;
}

// An argument echoed in a message, cut short when it is long.
std::string Shown(std::string_view AArgument) {
  constexpr std::size_t Longest = 80;
  return AArgument.size() <= Longest ? std::string(AArgument)
                                     : std::string(AArgument.substr(0, Longest)) + "...";
}

} // namespace

TWindowArguments ParseWindowArguments(std::span<const std::string_view> AArguments) {
  for (const std::string_view Argument : AArguments) {
    if (Argument == "--") {
      break;
    }
    if (Argument == "--help" || Argument == "-h") {
      return TWindowArguments{TWindowArguments::waHelp, {}, {}};
    }
    if (Argument == "--version") {
      return TWindowArguments{TWindowArguments::waVersion, {}, {}};
    }
  }
  TWindowArguments Result;
  bool Options = true;
  for (const std::string_view Argument : AArguments) {
    if (Options && Argument == "--") {
      Options = false;
    } else if (Options && Argument.starts_with(PlaceOption)) {
      Result.Place = ParsePlace(Argument.substr(PlaceOption.size()));
      if (!Result.Place) {
        throw TWindowUsageError("bad place \"" + Shown(Argument.substr(PlaceOption.size())) +
                                "\": give X,Y in pixels");
      }
    } else if (Options && Argument.size() > 1 && Argument.starts_with('-')) {
      throw TWindowUsageError("unknown option \"" + Shown(Argument) + "\"");
    } else if (Result.File) {
      throw TWindowUsageError("more than one FILE: \"" + Shown(*Result.File) + "\" and \"" +
                              Shown(Argument) + "\"");
    } else {
      Result.File = std::string(Argument);
    }
  }
  return Result;
}

std::string WindowUsage() {
  return "Usage: ralvane [--place=X,Y] [FILE]\n"
         "Shows a nucleotide sequence as two-dimensional walks.\n"
         "\n"
         "FILE is opened at start as File, Open would: plain text, FASTA or GenBank, also\n"
         "compressed with gzip or bgzip.\n"
         "\n"
         "  --place=X,Y  put the window's top-left corner at X,Y (kept on the screen)\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "\n"
         "ralvane-export writes the charts from the command line; see ralvane-export --help.\n";
}

std::string WindowVersion() {
  return "ralvane " RALVANE_VERSION "\n";
}
