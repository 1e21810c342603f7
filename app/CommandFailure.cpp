#include "app/CommandFailure.h"

#include "app/WindowServices.h"
#include "intake/SourceText.h"
#include "vector/AtomicFile.h"

#include <new>
#include <string>

namespace {

QString WithReason(const char* AMessage, const std::string& AReason) {
  return QString::fromUtf8(AMessage) +
         (AReason.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(AReason));
}

} // namespace

QString FailureText(const std::exception& AError) {
  if (const auto* Opening = dynamic_cast<const TOpenFileError*>(&AError)) {
    return WithReason(Opening->what(), Opening->Reason());
  }
  if (const auto* Writing = dynamic_cast<const EvFileOpenError*>(&AError)) {
    return WithReason(Writing->what(), Writing->Reason());
  }
  if (dynamic_cast<const std::bad_alloc*>(&AError) != nullptr) {
    return QStringLiteral("Not enough memory for this command");
  }
  return QString::fromUtf8(AError.what());
}

void RunWarningOfFailure(TFileDialogs& ADialogs, const std::function<void()>& ACommand) {
  try {
    ACommand();
  } catch (const std::exception& Error) {
    ADialogs.Warn(FailureText(Error));
  } catch (...) {
    ADialogs.Warn(QStringLiteral("Unknown error"));
  }
}
