#include "app/SourceMemoText.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The first bytes of AText that the memo may show: up to the end of line AMostLines (CR LF
// counting as one break) and at most AMostBytes, never in the middle of a UTF-8 character.
std::string_view ShownPart(std::string_view AText, std::size_t AMostLines, std::size_t AMostBytes) {
  std::size_t Lines = 0;
  std::size_t At = 0;
  const std::size_t Stop = std::min(AText.size(), AMostBytes);
  while (At < Stop) {
    At = AText.find_first_of("\r\n", At);
    if (At == std::string_view::npos || At >= Stop) {
      At = Stop;
      break;
    }
    At += AText[At] == '\r' && At + 1 < AText.size() && AText[At + 1] == '\n' ? 2 : 1;
    if (++Lines == AMostLines) {
      break;
    }
  }
  At = std::min(At, Stop);
  // A cut at the byte limit goes back to the start of the UTF-8 character it falls in, at most
  // three continuation bytes (10xxxxxx); a cut at a line's end needs none.
  if (At == Stop) {
    for (int Back = 0; Back < 3 && At > 0 && At < AText.size() &&
                       (static_cast<unsigned char>(AText[At]) & 0xC0) == 0x80;
         ++Back) {
      --At;
    }
  }
  return AText.substr(0, At);
}

} // namespace

TMemoText MemoTextOf(std::string_view AText) {
  TMemoText Memo;
  const std::string_view Shown = ShownPart(AText, MemoMostLines, MemoMostBytes);
  const std::size_t Longest = LongestLineLength(Shown);
  Memo.WrapAnywhere = Longest > MemoWordWrapLimit;
  Memo.InPieces = Longest > static_cast<std::size_t>(MemoPieceLength);
  Memo.Shortened = Shown.size() < AText.size();
  Memo.Text = QString::fromUtf8(Shown.data(), static_cast<qsizetype>(Shown.size()));
  if (Memo.InPieces) {
    Memo.Text = InMemoPieces(Memo.Text, MemoPieceLength);
  }
  if (Memo.Shortened) {
    if (!Memo.Text.isEmpty() && !Memo.Text.endsWith(u'\n') && !Memo.Text.endsWith(u'\r')) {
      Memo.Text += u'\n';
    }
    Memo.Text += QStringLiteral("[%L1 more bytes of the file are not shown here]")
                     .arg(static_cast<qulonglong>(AText.size() - Shown.size()));
  }
  return Memo;
}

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
    const bool Break = Char == u'\n' || Char == u'\r';
    if (!Break && InLine >= APieceLength && !Char.isLowSurrogate()) {
      Shown += u'\n';
      InLine = 0;
    }
    Shown += Char;
    InLine = Break ? 0 : InLine + 1;
  }
  return Shown;
}

bool MemoTakesAtOnce(std::string_view AText) {
  constexpr std::size_t AtOnceBytes = std::size_t{1} << 20;
  constexpr std::ptrdiff_t AtOnceBreaks = 16384;
  return AText.size() <= AtOnceBytes && std::count_if(AText.begin(), AText.end(), [](char AByte) {
                                          return AByte == '\n' || AByte == '\r';
                                        }) <= AtOnceBreaks;
}

void ShowInMemo(QPlainTextEdit& AMemo, std::string_view AText) {
  const TMemoText Memo = MemoTextOf(AText);
  AMemo.setWordWrapMode(Memo.WrapAnywhere ? QTextOption::WrapAnywhere
                                          : QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The memo's text is then not the source text: edits of it could not be read back.
  AMemo.setReadOnly(!Memo.Editable());
  AMemo.setToolTip(
      Memo.Shortened
          ? QStringLiteral("Only the first %L1 lines or %L2 MB of this file are shown, so "
                           "it cannot be edited here")
                .arg(static_cast<qulonglong>(MemoMostLines))
                .arg(static_cast<qulonglong>(MemoMostBytes >> 20))
      : Memo.InPieces ? QStringLiteral("Lines longer than %L1 characters are shown in pieces, so "
                                       "this text cannot be edited here")
                            .arg(MemoPieceLength)
                      : QString());
  AMemo.setPlainText(Memo.Text);
}
