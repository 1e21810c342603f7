#include "app/About.h"
#include "app/DetachedLauncher.h"
#include "app/ErrorReport.h"
#include "app/EventBoundary.h"
#include "app/QtWindowServices.h"
#include "app/SDIApp.h"
#include "vector/SVGVectorialWriter.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int GTerminatePipe[2] = {-1, -1};

// SIGTERM closes the main window as its close box would; the handler only wakes the loop.
void OnTerminate(int) {
  const char Byte = 1;
  [[maybe_unused]] const auto Written = write(GTerminatePipe[1], &Byte, 1);
}

} // namespace

int main(int argc, char* argv[]) {
  // File, Save finds the SVG writer by its format.
  TvSVGVectorialWriter::Register();
  QApplication Application(argc, argv);
  // The application title; it also titles the error report.
  QApplication::setApplicationName(QStringLiteral("Ralvane"));

  TQtMessageBox MessageBox;
  TErrorReport Report(MessageBox, [](int AExitCode) { std::_Exit(AExitCode); });
  TEventBoundary::SetReport([&Report](const std::exception& AError) { Report.Show(AError); });

  TWindowServices Services;
  Services.Dialogs = std::make_unique<TQtFileDialogs>();
  Services.Launcher = std::make_unique<TDetachedLauncher>();
  TSDIAppForm SDIAppForm(std::move(Services));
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
  const int ExitCode = Application.exec();
  TEventBoundary::SetReport(nullptr);
  return ExitCode;
}
