#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// What the window program was asked on its command line: ralvane [--place=X,Y] [FILE].
struct TWindowArguments {
  enum TAction { waRun, waHelp, waVersion };
  TAction Action = waRun;
  // The file to open at start, as File, Open would.
  std::optional<std::string> File;
  // Where the window's top-left corner goes (moved onto the screen where needed).
  std::optional<std::pair<int, int>> Place;
};

// A command line the window program cannot take; what() says why, for standard error.
class TWindowUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. "--help" and "--version" win over everything
// else; "--" ends the options, so a FILE may begin with "-". Throws TWindowUsageError for an
// unknown option, a bad place or a second FILE.
TWindowArguments ParseWindowArguments(std::span<const std::string_view> AArguments);

// The text "--help" prints, and the line "--version" prints (each ending in a line break).
std::string WindowUsage();
std::string WindowVersion();
