/*
 * Turns a command line into an exit status. RunChartExport parses it, runs --help and --version at
 * once, refuses an image or PDF that no drawer can make, then passes a single input to ExportInput
 * and several inputs, or an --output-dir, to ExportInputs. ExportInput compares output with input
 * before the action runs, and turns what the action throws into one message on AStderr and status
 * 1.
 */
#include "tools/ChartExport.h"
#include "tools/BatchExport.h"
#include "tools/OutputPlan.h"
#include "tools/actions/ActionSupport.h"

#include <optional>
#include <ostream>
#include <utility>

#include <unistd.h>

void RefuseOutputOverInput(const TExportOptions& AOptions) {
  const bool InputIsStandard = ReadsStandardInput(AOptions);
  // An action that writes to standard output counts as such whatever Output holds.
  const bool OutputIsStandard =
      ActionRow(AOptions.Action).Output == ouStandard || AOptions.Output == "-";
  const std::optional<TFileIdentity> Input =
      InputIsStandard ? IdentityOfOpen(STDIN_FILENO) : IdentityOnDisk(AOptions.Input);
  // An input without an identity ends the check, as there is nothing to compare. An output without
  // one, such as a file not there yet, is unequal to any identity and passes too.
  if (!Input || *Input != (OutputIsStandard ? IdentityOfOpen(STDOUT_FILENO)
                                            : IdentityOnDisk(AOptions.Output))) {
    return;
  }
  throw std::runtime_error(
      (OutputIsStandard ? std::string("standard output") : "OUTPUT \"" + AOptions.Output + "\"") +
      " is the same file as " +
      (InputIsStandard ? std::string("standard input") : "INPUT \"" + AOptions.Input + "\"") +
      ": writing it would destroy the sequence");
}

TNoPngError::TNoPngError(TExportFormat AFormat)
    : std::runtime_error(std::string("This ralvane-export was built without Qt and writes no ") +
                         (AFormat == efPDF ? "PDF documents" : "PNG images") +
                         " (build it with RALVANE_WITH_QT=ON)") {}

int ExportInput(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                const TExportDrawers& ADrawers) {
  // Handlers are tried in order, so std::exception stays last: placed earlier it would catch
  // std::bad_alloc and print its bare what() without naming the input.
  try {
    RefuseOutputOverInput(AOptions);
    if (AOptions.Figure) {
      ExportFigure(AOptions, AStdout, AStderr, ADrawers.Figure);
    } else {
      ActionRow(AOptions.Action).Run(AOptions, AStdout, AStderr, ADrawers);
    }
  } catch (const EvFileOpenError& Error) {
    // The window shows the bare message; here the reason helps a script's user.
    AStderr << Error.what() << ": " << Error.Reason() << '\n';
    return 1;
  } catch (const TOpenFileError& Error) {
    // The same for an input.
    AStderr << Error.what() << (Error.Reason().empty() ? "" : ": " + Error.Reason()) << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    // Every step that holds the input's text says how large it was; nothing else is large.
    AStderr << "Not enough memory to open " << ShownInput(AOptions) << '\n';
    return 1;
  } catch (const std::exception& Error) {
    AStderr << Error.what() << '\n';
    return 1;
  }
  return 0;
}

int RunChartExport(std::span<const std::string_view> AArgs, std::ostream& AStdout,
                   std::ostream& AStderr, TPngExport APngExport, TDocumentPngExport APlotPng,
                   TFigureExport AFigureExport) {
  TExportOptions Options;
  try {
    Options = ParseExportOptions(AArgs);
  } catch (const TUsageError& Error) {
    // The reason, and where the whole usage is: not pages of help for one mistyped option.
    AStderr << Error.what() << "\nTry 'ralvane-export --help' for more information.\n";
    return 2;
  } catch (const std::bad_alloc&) {
    AStderr << "Not enough memory to read the command line\n";
    return 1;
  }
  const TExportActionRow& Row = ActionRow(Options.Action);
  const TExportDrawers Drawers{APngExport, APlotPng, AFigureExport};
  // Parsing stopped at this option, so no input or output is set and ExportInput's comparison of
  // the two is left out.
  if (Row.Output == ouNone) {
    // Like any other output, a usage text that does not arrive (a full device, a closed pipe)
    // is an error.
    try {
      Row.Run(Options, AStdout, AStderr, Drawers);
    } catch (const std::exception& Error) {
      AStderr << Error.what() << '\n';
      return 1;
    }
    return 0;
  }
  // Asked once here, so that a batch is refused as a whole with status 2 and not input by input. A
  // figure depends on AFigureExport alone, whatever the action.
  const bool Drawn = Options.Format == efPNG || Options.Format == efPDF;
  if (Drawn && (Options.Figure ? AFigureExport == nullptr
                               : Row.HasDrawer != nullptr && !Row.HasDrawer(Drawers))) {
    AStderr << TNoPngError(Options.Format).what() << '\n';
    return 2;
  }
  // --output with one INPUT comes this way too, so its table gets no leading file column.
  if (Options.Inputs.size() <= 1 && Options.OutputDir.empty()) {
    return ExportInput(Options, AStdout, AStderr, Drawers);
  }
  return ExportInputs(Options, AStdout, AStderr, Drawers);
}
