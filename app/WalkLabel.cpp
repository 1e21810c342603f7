#include "app/WalkLabel.h"

#include <QPainter>
#include <QStyle>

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
  setText(QString::fromLatin1(Letters.data(), static_cast<qsizetype>(Letters.size())));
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
