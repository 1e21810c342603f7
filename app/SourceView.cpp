/*
 * Draws a long text straight from bytes the caller owns, one row to a line, without laying out the
 * whole of it. SetText scans the text once, counting the lines, measuring the longest and keeping
 * the start of one line in 64. Line and paintEvent go to the nearest kept start at or before the
 * line they want and step over at most 63 line breaks from there. The counts also set the ranges
 * of the scroll bars, whose values choose the first row and column drawn.
 */
#include "app/SourceView.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The end of the line beginning at AStart: its first CR or LF, or the text's end.
std::size_t LineEnd(std::string_view AText, std::size_t AStart) {
  const char* const Begin = AText.data() + AStart;
  const std::size_t Left = AText.size() - AStart;
  const void* Lf = std::memchr(Begin, '\n', Left);
  const std::size_t ToLf =
      Lf ? static_cast<std::size_t>(static_cast<const char*>(Lf) - Begin) : Left;
  // The CR is sought only before the LF, so a text without CRs is not searched to its end for
  // every line. For "ab\r\ncd" from 0, ToLf is 3 and the CR gives the end 2.
  const void* Cr = std::memchr(Begin, '\r', ToLf);
  return AStart + (Cr ? static_cast<std::size_t>(static_cast<const char*>(Cr) - Begin) : ToLf);
}

// The start of the line after the one beginning at AStart: past its LF, CR LF or lone CR, or the
// text's end.
std::size_t NextLineStartIn(std::string_view AText, std::size_t AStart) {
  const std::size_t End = LineEnd(AText, AStart);
  // A last line without a break yields the text's size, which ends the callers' loops.
  if (End >= AText.size()) {
    return AText.size();
  }
  return End + (AText[End] == '\r' && End + 1 < AText.size() && AText[End + 1] == '\n' ? 2 : 1);
}

// Scroll bars count in int: a larger value stops at INT_MAX instead of turning negative.
int Clamped(std::size_t AValue) {
  return static_cast<int>(std::min<std::size_t>(AValue, INT_MAX));
}

} // namespace

bool ShowsInSourceView(std::string_view AText) {
  std::size_t Lines = 0;
  for (std::size_t At = 0; At < AText.size() && Lines <= SourceViewLines; ++Lines) {
    At = NextLineStartIn(AText, At);
  }
  return Lines > SourceViewLines;
}

TSourceView::TSourceView(QWidget* AParent) : QAbstractScrollArea(AParent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

std::size_t TSourceView::NextLineStart(std::size_t AStart) const {
  return NextLineStartIn(FText, AStart);
}

void TSourceView::SetText(std::string_view AText) {
  FText = AText;
  FStarts.clear();
  FLineCount = 0;
  FLongest = 0;
  for (std::size_t At = 0; At < FText.size();) {
    if (FLineCount % IndexStep == 0) {
      FStarts.push_back(At);
    }
    const std::size_t Next = NextLineStart(At);
    FLongest = std::max(FLongest, LineEnd(FText, At) - At);
    At = Next;
    ++FLineCount;
  }
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateBars();
  viewport()->update();
}

std::string_view TSourceView::Line(std::size_t ALine) const {
  if (ALine >= FLineCount) {
    return {};
  }
  std::size_t Start = FStarts[ALine / IndexStep];
  for (std::size_t I = 0; I < ALine % IndexStep; ++I) {
    Start = NextLineStart(Start);
  }
  return FText.substr(Start, LineEnd(FText, Start) - Start);
}

std::size_t TSourceView::FirstLineShown() const {
  return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
}

void TSourceView::UpdateBars() {
  const QFontMetrics Metrics(font());
  const int Rows = std::max(1, viewport()->height() / std::max(1, Metrics.lineSpacing()));
  const int Columns =
      std::max(1, viewport()->width() / std::max(1, Metrics.horizontalAdvance(QLatin1Char('M'))));
  // The last line stops at the bottom row: 1,000 lines with 40 rows in sight scroll to 960 at
  // most.
  verticalScrollBar()->setRange(0, std::max(0, Clamped(FLineCount) - Rows));
  verticalScrollBar()->setPageStep(Rows);
  horizontalScrollBar()->setRange(0, std::max(0, Clamped(FLongest) - Columns + 1));
  horizontalScrollBar()->setPageStep(Columns);
}

void TSourceView::resizeEvent(QResizeEvent* AEvent) {
  QAbstractScrollArea::resizeEvent(AEvent);
  UpdateBars();
}

void TSourceView::paintEvent(QPaintEvent*) {
  QPainter Painter(viewport());
  Painter.setFont(font());
  Painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics Metrics(font());
  const int Spacing = std::max(1, Metrics.lineSpacing());
  const int Advance = std::max(1, Metrics.horizontalAdvance(QLatin1Char('M')));
  const auto Column = static_cast<std::size_t>(std::max(0, horizontalScrollBar()->value()));
  // The division drops a partly visible column, so two more are taken to fill the right edge.
  const auto Columns = static_cast<std::size_t>(viewport()->width() / Advance + 2);
  std::size_t LineNumber = FirstLineShown();
  // Also keeps an empty text, whose FStarts is empty, from being indexed below.
  if (LineNumber >= FLineCount) {
    return;
  }
  std::size_t Start = FStarts[LineNumber / IndexStep];
  for (std::size_t I = 0; I < LineNumber % IndexStep; ++I) {
    Start = NextLineStart(Start);
  }
  // Only the first row is found through the index; each later row continues from the end of the
  // one above.
  for (int Y = 0; Y < viewport()->height() && LineNumber < FLineCount; Y += Spacing, ++LineNumber) {
    const std::string_view Text = FText.substr(Start, LineEnd(FText, Start) - Start);
    // A line that ends left of the scrolled column leaves its row blank; substr would throw for a
    // start past its end.
    if (Column < Text.size()) {
      const std::string_view Shown = Text.substr(Column, Columns);
      Painter.drawText(QPoint(2, Y + Metrics.ascent()),
                       QString::fromUtf8(Shown.data(), static_cast<qsizetype>(Shown.size())));
    }
    Start = NextLineStart(Start);
  }
}
