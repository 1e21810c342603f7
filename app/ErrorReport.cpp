#include "app/ErrorReport.h"

#include <utility>

TErrorReport::TErrorReport(TMessageBox& MessageBox, TExit Exit)
    : FMessageBox(MessageBox), FExit(std::move(Exit)) {}

QString TErrorReport::Text(std::string_view Message) {
  QString Result = QString::fromUtf8(Message.data(), static_cast<qsizetype>(Message.size()));
  if (!Result.isEmpty() && !Result.endsWith(u'.')) {
    Result += u'.';
  }
  return Result + QStringLiteral("\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                 "Press Cancel to kill the program.");
}

void TErrorReport::Show(const std::exception& Error) {
  if (!FMessageBox.ErrorOkCancel(QStringLiteral("Ralvane"), Text(Error.what()))) {
    FExit(1);
  }
}
