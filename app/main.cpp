#include "app/About.h"
#include "app/CommandLine.h"
#include "app/DetachedLauncher.h"
#include "app/ErrorReport.h"
#include "app/EventBoundary.h"
#include "app/QtWindowServices.h"
#include "app/SDIApp.h"
#include "vector/SVGVectorialWriter.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

int GTerminatePipe[2] = {-1, -1};

// SIGTERM closes the main window as its close box would; the handler only wakes the loop.
void OnTerminate(int) {
  const char Byte = 1;
  [[maybe_unused]] const auto Written = write(GTerminatePipe[1], &Byte, 1);
}

// The command line after the program name. Answers --help and --version and exits; a bad
// command line exits with status 2 unless AQtOptionsLeft, when it may still hold Qt's own
// options (such as -platform) and is read again once Qt has taken them out.
TWindowArguments ReadArguments(int AArgc, char* AArgv[], bool AQtOptionsLeft) {
  const std::vector<std::string_view> Arguments(AArgv + std::min(AArgc, 1), AArgv + AArgc);
  try {
    const TWindowArguments Result = ParseWindowArguments(Arguments);
    if (Result.Action != TWindowArguments::waRun) {
      std::cout << (Result.Action == TWindowArguments::waHelp ? WindowUsage() : WindowVersion());
      std::cout.flush();
      std::exit(std::cout ? 0 : 1);
    }
    return Result;
  } catch (const TWindowUsageError& Error) {
    if (AQtOptionsLeft) {
      return {};
    }
    std::cerr << "ralvane: " << Error.what() << "\n" << WindowUsage();
    std::exit(2);
  }
}

} // namespace

int main(int argc, char* argv[]) {
  // --help and --version need no display: they are answered before Qt starts.
  ReadArguments(argc, argv, true);
  // File, Save finds the SVG writer by its format.
  TvSVGVectorialWriter::Register();
  QApplication Application(argc, argv);
  // The application title; it also titles the error report and names the remembered settings.
  QApplication::setApplicationName(QStringLiteral("Ralvane"));
  QApplication::setOrganizationName(QStringLiteral("Ralvane"));
  // Every window's frame and the task bar show the program's icon; the desktop entry's name
  // lets the desktop match the running program to its entry (and so to the same icon).
  QApplication::setWindowIcon(RalvaneIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("ralvane"));
  // Qt has taken its own options (such as -platform) out of the command line by now.
  const TWindowArguments Arguments = ReadArguments(argc, argv, false);

  TQtMessageBox MessageBox;
  TErrorReport Report(MessageBox, [](int AExitCode) { std::_Exit(AExitCode); });
  TEventBoundary::SetReport([&Report](const std::exception& AError) { Report.Show(AError); });

  TWindowServices Services;
  Services.Dialogs = std::make_unique<TQtFileDialogs>();
  Services.Launcher = std::make_unique<TDetachedLauncher>();
  Services.Memory = std::make_unique<TQtWindowMemory>();
  TSDIAppForm SDIAppForm(std::move(Services));
  if (Arguments.Place) {
    // The place asked for wins over a remembered maximised or full-screen window.
    SDIAppForm.setWindowState(SDIAppForm.windowState() &
                              ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    SDIAppForm.PlaceAt(QPoint(Arguments.Place->first, Arguments.Place->second));
  }
  TAboutBox AboutBox;
  SDIAppForm.SetAboutBox(&AboutBox);

  std::unique_ptr<QSocketNotifier> Terminate;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, GTerminatePipe) == 0) {
    Terminate = std::make_unique<QSocketNotifier>(GTerminatePipe[0], QSocketNotifier::Read);
    QObject::connect(Terminate.get(), &QSocketNotifier::activated, &SDIAppForm, [&SDIAppForm] {
      char Byte;
      [[maybe_unused]] const auto Read = read(GTerminatePipe[0], &Byte, 1);
      SDIAppForm.close();
    });
    std::signal(SIGTERM, OnTerminate);
  }

  SDIAppForm.show();
  if (Arguments.File) {
    // As File, Open would: a file that cannot be read gets the error report, and the window
    // stays as it started.
    const QString File = QFile::decodeName(Arguments.File->c_str());
    QTimer::singleShot(0, &SDIAppForm, [&SDIAppForm, File] {
      TEventBoundary::Run([&] { SDIAppForm.OpenFile(File); });
    });
  }
  const int ExitCode = Application.exec();
  TEventBoundary::SetReport(nullptr);
  return ExitCode;
}
