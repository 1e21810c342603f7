// --help (or -h): the usage text, to standard output.

#include "tools/actions/ActionSupport.h"

// Prints the usage text to standard output and reads no input, which is why the row declares no
// output file and its function ignores the options.
TExportActionRow HelpAction() {
  return {
      .Action = eaHelp,
      .Option = "--help",
      .Alias = "-h",
      .Output = ouNone,
      .Run =
          [](const TExportOptions&, std::ostream& AStdout, std::ostream&, const TExportDrawers&) {
            AStdout << ExportUsage();
            EndStandardOutput(AStdout);
          },
      .OptionHelp = "  --help                     print this text and exit\n"};
}
