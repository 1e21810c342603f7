#include "app/ErrorReport.h"

#include <utility>

TErrorReport::TErrorReport(TMessageBox& AMessageBox, TExit AExit)
    : FMessageBox(AMessageBox), FExit(std::move(AExit)) {}

QString TErrorReport::Text(std::string_view AMessage) {
  QString Result = QString::fromUtf8(AMessage.data(), static_cast<qsizetype>(AMessage.size()));
  if (!Result.isEmpty() && !Result.endsWith(u'.')) {
    Result += u'.';
  }
  return Result + QStringLiteral("\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                 "Press Cancel to kill the program.");
}

void TErrorReport::Show(const std::exception& AError) {
  if (!FMessageBox.ErrorOkCancel(QStringLiteral("Ralvane"), Text(AError.what()))) {
    FExit(1);
  }
}
