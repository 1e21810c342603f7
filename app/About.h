#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>
#include <string>
#include <string_view>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The version text of a build: BuildVersion ("major.minor.release.build") when the build has
// one, else "No build information available".
std::string FileVersionText(std::string_view ABuildVersion);

// The version of the running executable, fixed when it was built. Read once and kept.
std::string GetFileVersion();

// The program's icon, drawn from the resource ":/icons/ralvane.svg" (the file installed as
// share/icons/hicolor/scalable/apps/ralvane.svg) at the sizes from 16 to 256 pixels that
// window frames, task bars and dialogs ask for. Needs a QGuiApplication.
QIcon RalvaneIcon();

// The About box: product name, version, copyright, dedication and the program's emblem. One
// instance is created at start-up, hidden, and shown modally by Help, About each time.
class TAboutBox : public QDialog {
public:
  // GetVersion is asked once, by FormCreate during construction.
  explicit TAboutBox(QWidget* AParent = nullptr,
                     const std::function<std::string()>& AGetVersion = GetFileVersion);

  // Sets the Version label to "Version = " and the version text.
  void FormCreate(QObject* Sender);

  QPlainTextEdit* memAbout;
  QFrame* Panel1;
  QPushButton* OKButton;
  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Copyright;
  QLabel* Comments;

  // The emblem in the 65 x 65 box at the top left: the program's icon at 64 x 64 pixels.
  static QPixmap Emblem();

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  std::function<std::string()> FGetVersion;
};
