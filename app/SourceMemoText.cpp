#include "app/SourceMemoText.h"

#include <algorithm>

std::size_t LongestLineLength(std::string_view AText) {
  std::size_t Longest = 0;
  std::size_t Begin = 0;
  while (Begin < AText.size()) {
    const std::size_t End = AText.find_first_of("\r\n", Begin);
    const std::size_t Stop = End == std::string_view::npos ? AText.size() : End;
    Longest = std::max(Longest, Stop - Begin);
    Begin = Stop + 1;
  }
  return Longest;
}

QString InMemoPieces(const QString& AText, qsizetype APieceLength) {
  QString Shown;
  Shown.reserve(AText.size() + AText.size() / std::max<qsizetype>(APieceLength, 1));
  qsizetype InLine = 0;
  for (qsizetype I = 0; I < AText.size(); ++I) {
    const QChar Char = AText[I];
    if (Char == u'\n' || Char == u'\r') {
      InLine = 0;
    } else if (InLine >= APieceLength && !Char.isLowSurrogate()) {
      Shown += u'\n';
      InLine = 0;
    }
    Shown += Char;
    InLine += Char == u'\n' || Char == u'\r' ? 0 : 1;
  }
  return Shown;
}
