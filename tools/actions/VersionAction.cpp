// --version: the program's version, to standard output.

#include "tools/actions/ActionSupport.h"

// Prints the program's version and a line break to standard output; like the help action it reads
// no input and declares no output file.
TExportActionRow VersionAction() {
  return {
      .Action = eaVersion,
      .Option = "--version",
      .Output = ouNone,
      .Run =
          [](const TExportOptions&, std::ostream& AStdout, std::ostream&, const TExportDrawers&) {
            AStdout << ExportVersion() + '\n';
            EndStandardOutput(AStdout);
          },
      .OptionHelp = "  --version                  print the version and exit\n"};
}
