#pragma once

#include "app/WindowServices.h"

#include <QString>

#include <exception>
#include <functional>
#include <string_view>

// The application's default error report: a modal box titled "Ralvane" with the error's
// message, OK to go on and Cancel to end the program at once.
class TErrorReport {
public:
  using TExit = std::function<void(int AExitCode)>;

  // MessageBox must outlive the report. Exit ends the program; it is called with 1 on Cancel.
  TErrorReport(TMessageBox& AMessageBox, TExit AExit);

  // The box's text: the message with "." appended unless it is empty or ends with ".", a blank
  // line, then the two fixed sentences, lines broken with CR LF.
  static QString Text(std::string_view AMessage);

  // Shows the box for Error; returns when the user pressed OK.
  void Show(const std::exception& AError);

private:
  TMessageBox& FMessageBox;
  TExit FExit;
};
