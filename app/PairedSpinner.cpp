#include "app/PairedSpinner.h"

#include "app/EventBoundary.h"

#include <QLocale>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// The number in Text, or nothing when Text is not a plain run of decimal digits once trimmed
// and stripped of group separators. Runs too long for an int saturate, so they clamp to Max.
std::optional<std::int64_t> ParseDigits(const QString& AText) {
  QString Digits = AText.trimmed();
  Digits.remove(QLocale().groupSeparator());
  if (Digits.isEmpty()) {
    return std::nullopt;
  }
  std::int64_t Value = 0;
  for (const QChar C : Digits) {
    if (C < u'0' || C > u'9') {
      return std::nullopt;
    }
    Value = std::min<std::int64_t>(Value * 10 + (C.unicode() - u'0'), INT32_MAX);
  }
  return Value;
}

QToolButton* MakeArrow(QWidget* AParent, Qt::ArrowType ARrow) {
  auto* Button = new QToolButton(AParent);
  Button->setArrowType(ARrow);
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setAutoRepeat(true);
  return Button;
}

} // namespace

TPairedSpinner::TPairedSpinner(QWidget* AParent, TTextField& ASsociate, int AMin, int AMax,
                               int APosition, int AIncrement)
    : QWidget(AParent), FAssociate(ASsociate), FMin(AMin), FMax(AMax), FPosition(APosition),
      FIncrement(AIncrement), FUp(MakeArrow(this, Qt::UpArrow)),
      FDown(MakeArrow(this, Qt::DownArrow)) {
  FAssociate.SetText(DisplayText(FPosition));
  connect(FUp, &QToolButton::clicked, this, [this] { TEventBoundary::Run([this] { Step(1); }); });
  connect(FDown, &QToolButton::clicked, this,
          [this] { TEventBoundary::Run([this] { Step(-1); }); });
  FAssociate.OnArrowKey = [this](int ADirection) { Step(ADirection); };
}

int TPairedSpinner::Position() {
  if (const auto Parsed = ParseDigits(FAssociate.text())) {
    // Only a new value, or one beyond the limits, rewrites the field: "04" or "1100" for the
    // value already held stay as typed, but digits typed on past the limit never stand beside
    // the limit's own.
    const int Value = static_cast<int>(std::clamp<std::int64_t>(*Parsed, FMin, FMax));
    if (Value != FPosition || Value != *Parsed) {
      SetPosition(Value);
    }
  }
  return FPosition;
}

void TPairedSpinner::SetPosition(int AValue) {
  FPosition = std::clamp(AValue, FMin, FMax);
  FAssociate.SetText(DisplayText(FPosition));
}

void TPairedSpinner::Step(int ADirection) {
  const std::int64_t Old = Position();
  bool AllowChange = true;
  if (OnChanging) {
    OnChanging(AllowChange);
  }
  if (!AllowChange) {
    return;
  }
  const int New = static_cast<int>(std::clamp<std::int64_t>(
      Old + static_cast<std::int64_t>(ADirection) * FIncrement, FMin, FMax));
  // At an end the value stays, and so does the field's text.
  if (New != FPosition) {
    SetPosition(New);
  }
}

QString TPairedSpinner::DisplayText(int AValue) {
  const QString Digits = QString::number(AValue < 0 ? -static_cast<std::int64_t>(AValue) : AValue);
  const QString Separator = QLocale().groupSeparator();
  QString Result;
  for (qsizetype I = 0; I < Digits.size(); ++I) {
    if (I > 0 && (Digits.size() - I) % 3 == 0) {
      Result += Separator;
    }
    Result += Digits[I];
  }
  return AValue < 0 ? u'-' + Result : Result;
}

void TPairedSpinner::resizeEvent(QResizeEvent*) {
  const int Half = height() / 2;
  FUp->setGeometry(0, 0, width(), Half);
  FDown->setGeometry(0, Half, width(), height() - Half);
}
