#pragma once

#include "intake/SourceRecord.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdio>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The modal dialogs and the process start the main window needs, behind interfaces so that
// tests can answer them without a modal window or a new process.

// What File, Export Image writes: the chart page shown as the view shows it or its whole walk
// fitted, at a size in pixels.
struct TImageExportChoice {
  bool WholeWalk = false;
  QSize Size;
};

// The common file dialogs. Filter is in Qt's form ("Text (*.txt);;All (*)"), its first entry
// the initial one. An empty optional means the user cancelled.
class TFileDialogs {
public:
  virtual ~TFileDialogs() = default;
  virtual std::optional<QString> OpenFileName(const QString& AFilter) = 0;
  // The save dialog, opening in the folder AFolder (empty: where the platform chooses).
  virtual std::optional<QString> SaveFileName(const QString& AFilter, const QString& AFolder) = 0;
  // The save dialog of the exports, offering the name ASuggested (a file name, perhaps with its
  // folder); a name typed without an ending while a type is chosen gets that type's ending
  // (NameWithEnding). Without a dialog of its own, a service asks SaveFileName.
  virtual std::optional<QString> ExportFileName(const QString& AFilter, const QString& ASuggested) {
    const qsizetype Slash = ASuggested.lastIndexOf(u'/');
    return SaveFileName(AFilter, Slash < 0 ? QString() : ASuggested.left(Slash));
  }
  // Which record of the file AFileName (of more than one) to show: an index into ARecords, or
  // AllJoined for all of them joined (offered when AJoinable). APreselected is the choice the
  // usual reading makes. An empty optional means the user cancelled. Without a dialog of its
  // own, a service takes the preselected choice.
  static constexpr int AllJoined = -1;
  // How to export the chart page as an image, AWindowSize being the chart view's size (the
  // choice at first). Without a dialog of its own, a service takes the view at that size.
  virtual std::optional<TImageExportChoice> ImageExportChoice(QSize AWindowSize) {
    return TImageExportChoice{false, AWindowSize};
  }
  virtual std::optional<int> ChooseRecord(const QString& AFileName,
                                          const std::vector<TSourceRecord>& ARecords,
                                          bool AJoinable, int APreselected) {
    (void)AFileName;
    (void)ARecords;
    (void)AJoinable;
    return APreselected;
  }
  // How sparse File, Export Walk Data's table is: a row after every N-th letter of each walk,
  // 1 for every letter, as ralvane-export's --every. An empty optional means the user cancelled.
  // Without a dialog of its own, a service takes every letter.
  virtual std::optional<std::uint64_t> WalkDataEvery() { return 1; }
  // A plain warning box (a warning icon, AText, OK) telling that a command failed. Without a box
  // of its own, a service writes AText to standard error.
  virtual void Warn(const QString& AText) { std::fprintf(stderr, "%s\n", qUtf8Printable(AText)); }
  // Asks whether to take a recent file that cannot be opened (AText tells which and why) off the
  // list; true for yes. Without a dialog of its own, a service keeps it.
  virtual bool OfferToForget(const QString& AText) {
    Warn(AText);
    return false;
  }
};

// A modal message box with an error icon and the buttons OK and Cancel. True for OK.
class TMessageBox {
public:
  virtual ~TMessageBox() = default;
  virtual bool ErrorOkCancel(const QString& ATitle, const QString& AText) = 0;
};

// Starts a program as a detached process with the given arguments (none by default), the
// environment and current folder inherited, not waited for. Returns 0 once the process exists,
// else the system's error code.
class TProcessLauncher {
public:
  virtual ~TProcessLauncher() = default;
  virtual int StartDetached(const std::string& AProgram,
                            const std::vector<std::string>& AArguments = {}) = 0;
};

// What the window remembers between runs: the files opened last (newest first) and its size and
// place (as QWidget::saveGeometry gives them).
class TWindowMemory {
public:
  virtual ~TWindowMemory() = default;
  virtual std::vector<QString> RecentFiles() const = 0;
  virtual void SetRecentFiles(const std::vector<QString>& AFiles) = 0;
  virtual QByteArray Geometry() const = 0;
  virtual void SetGeometry(const QByteArray& AGeometry) = 0;
};

// Told of every event handler of the main window and of each chart drawing as it starts and
// as it ends (also by an error), in the order they nest. For tests and diagnostics; the window
// works the same with or without one.
class THandlerTrace {
public:
  virtual ~THandlerTrace() = default;
  // AName is the handler's name ("StandartDrawRalvane", "FileOpen1Execute", ...) or
  // "DrawRalvane" / "DrawSelvane" for a chart drawing, whose AScale is the scale it draws at
  // (0 for handlers).
  virtual void Enter(std::string_view AName, int AScale) = 0;
  virtual void Leave(std::string_view AName) = 0;
};

// Tells the window's trace, when there is one, of a handler for the life of the scope.
class TTraceScope {
public:
  TTraceScope(THandlerTrace* ATrace, std::string_view AName, int AScale = 0)
      : FTrace(ATrace), FName(AName) {
    if (FTrace) {
      FTrace->Enter(FName, AScale);
    }
  }
  ~TTraceScope() {
    if (FTrace) {
      FTrace->Leave(FName);
    }
  }
  TTraceScope(const TTraceScope&) = delete;
  TTraceScope& operator=(const TTraceScope&) = delete;

private:
  THandlerTrace* FTrace;
  std::string_view FName;
};

// Everything the main window asks of the outside world. Trace may be null; without Memory the
// window remembers nothing between runs.
struct TWindowServices {
  std::unique_ptr<TFileDialogs> Dialogs;
  std::unique_ptr<TProcessLauncher> Launcher;
  std::unique_ptr<THandlerTrace> Trace;
  std::unique_ptr<TWindowMemory> Memory;
};

// Thrown when a new copy of the program could not be started: "Failed to execute PATH : CODE"
// with the program's path and the system's error code.
class TLaunchError : public std::runtime_error {
public:
  TLaunchError(const std::string& AProgram, int AErrorCode)
      : std::runtime_error("Failed to execute " + AProgram + " : " + std::to_string(AErrorCode)) {}
};
