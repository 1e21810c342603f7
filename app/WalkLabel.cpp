#include "app/WalkLabel.h"

#include <QPainter>
#include <QStyle>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TWalkLabel::TWalkLabel(const QString& ACaption, QWidget* AParent) : QLabel(ACaption, AParent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

void TWalkLabel::ShowWalked(std::string_view AString, std::uint64_t ARevision,
                            const TWalkWindow& AWalked) {
  if (FShown && FShown->Revision == ARevision && FShown->Data == AString.data() &&
      FShown->Walked == AWalked) {
    return;
  }
  const std::string_view Letters = AWalked.Letters(AString);
  FShown.reset(); // should setting the caption fail, nothing is known of what shows
  // The caption is written into the memory of the last one: megabytes of fresh memory cost more
  // to touch than the letters cost to copy. The label lets go of its share of it first, so that
  // the caption is the only one left (unless someone else holds a copy of the text).
  clear();
  const auto Size = static_cast<qsizetype>(Letters.size());
  FCaption.resize(Size);
  QChar* Caption = FCaption.data();
  qsizetype Index = 0;
#if defined(__SSE2__)
  // Sixteen letters at a time, each byte widened to a 16-bit character.
  const __m128i Zero = _mm_setzero_si128();
  for (; Index + 16 <= Size; Index += 16) {
    const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Letters.data() + Index));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Caption + Index), _mm_unpacklo_epi8(Bytes, Zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Caption + Index + 8),
                     _mm_unpackhi_epi8(Bytes, Zero));
  }
#endif
  for (; Index < Size; ++Index) {
    Caption[Index] = QChar(static_cast<char16_t>(static_cast<unsigned char>(Letters[Index])));
  }
  setText(FCaption);
  FShown = TShown{ARevision, AString.data(), AWalked};
}

void TWalkLabel::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  drawFrame(&Painter);
  const QRect Area = contentsRect();
  // Every letter is at least a pixel wide, so this many fill the label and more.
  const qsizetype Reach = static_cast<qsizetype>(Area.width()) + 2;
  const int Flags =
      QStyle::visualAlignment(layoutDirection(), alignment()) |
      (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
  style()->drawItemText(&Painter, Area, Flags, palette(), isEnabled(), text().left(Reach),
                        foregroundRole());
}
