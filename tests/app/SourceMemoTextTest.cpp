#include "app/SourceMemoText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SourceMemoText, ShowsAnOrdinaryTextAsItIs) {
  const std::string Text = ">x\r\nACGT ACGT\rTT\n\n";
  const TMemoText Memo = MemoTextOf(Text);
  EXPECT_EQ(Memo.Text.toStdString(), Text);
  EXPECT_TRUE(Memo.Editable());
  EXPECT_FALSE(Memo.WrapAnywhere);
}

TEST(SourceMemoText, BreaksLongLinesIntoPiecesNeverWithinACharacter) {
  EXPECT_EQ(InMemoPieces(QStringLiteral("ABCDEFG\nAB\r\nABCD"), 3),
            QStringLiteral("ABC\nDEF\nG\nAB\r\nABC\nD"));
  // U+1F600 is a surrogate pair: the piece goes one character long rather than split it.
  const QString Pair = QString::fromUtf8("AB\xF0\x9F\x98\x80"
                                         "CD");
  EXPECT_EQ(InMemoPieces(Pair, 3), QString::fromUtf8("AB\xF0\x9F\x98\x80\nCD"));

  const std::string Line(200'000, 'G');
  const TMemoText Memo = MemoTextOf(">x\n" + Line + "\n");
  EXPECT_TRUE(Memo.InPieces);
  EXPECT_TRUE(Memo.WrapAnywhere);
  EXPECT_FALSE(Memo.Editable());
  EXPECT_EQ(Memo.Text.count(u'\n'), 2 + 3) << "200,000 letters in four pieces";
  EXPECT_EQ(QString(Memo.Text).remove(u'\n').size(), 2 + 200'000);
}

// At most MemoMostLines lines and MemoMostBytes bytes, cut at a line's end or between UTF-8
// characters, and a last line that says how much is left out.
TEST(SourceMemoText, LeavesOutWhatIsBeyondItsLimits) {
  const std::string AtTheLimit(MemoMostLines, '\n');
  EXPECT_FALSE(MemoTextOf(AtTheLimit).Shortened);
  EXPECT_EQ(MemoTextOf(AtTheLimit).Text.size(), static_cast<qsizetype>(MemoMostLines));

  const TMemoText Lines = MemoTextOf(AtTheLimit + "\r\nA\n");
  EXPECT_TRUE(Lines.Shortened);
  EXPECT_FALSE(Lines.Editable());
  EXPECT_EQ(Lines.Text.count(u'\n'), static_cast<qsizetype>(MemoMostLines));
  EXPECT_EQ(Lines.Text.right(50).toStdString(),
            "\n\n\n\n\n[4 more bytes of the file are not shown here]");

  // "é" is two bytes: the byte limit falls within the last one, which is left out whole.
  std::string Accents = "A";
  for (std::size_t I = 0; I < MemoMostBytes / 2; ++I) {
    Accents += "\xC3\xA9";
  }
  // Bytes that are no UTF-8 at all: the cut goes back no more than a character could need.
  const std::string Continuations(MemoMostBytes + 10, '\x80');
  EXPECT_EQ(MemoTextOf(Continuations).Text.right(47).toStdString(),
            "\n[13 more bytes of the file are not shown here]");
  // After the last line shown, a stray continuation byte does not pull its line break back.
  EXPECT_EQ(MemoTextOf(AtTheLimit + "\x80").Text.count(u'\n'),
            static_cast<qsizetype>(MemoMostLines));

  const TMemoText Bytes = MemoTextOf(Accents);
  EXPECT_TRUE(Bytes.Shortened);
  EXPECT_FALSE(Bytes.Text.contains(QChar::ReplacementCharacter));
  EXPECT_EQ(Bytes.Text.right(49).toStdString(),
            "\xC3\xA9\xC3\xA9\xC3\xA9\n[2 more bytes of the file are not shown here]");
}

} // namespace
