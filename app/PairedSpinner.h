#pragma once

#include "app/TextField.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QToolButton;

// An up-down spinner bound to an edit field. The field is the value's only source: every
// read of Position() parses the field's text and, when that gives a new value or one beyond the
// limits (then clamped), rewrites it in display form, which fires the field's change handler
// when the text differs.
class TPairedSpinner : public QWidget {
public:
  // Associate must outlive the spinner. The field is set to the display form of Position.
  TPairedSpinner(QWidget* AParent, TTextField& ASsociate, int AMin, int AMax, int APosition,
                 int AIncrement);

  // The value read through the field: the text trimmed and stripped of the locale's group
  // separators; a non-empty run of decimal digits gives its number clamped to [Min, Max],
  // anything else (empty, a sign, a letter, a decimal point) keeps the last value. The field
  // is rewritten only when the value changes.
  int Position();
  // Sets the value (clamped) and rewrites the field in display form.
  void SetPosition(int AValue);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int AIncrement) { FIncrement = AIncrement; }

  // An arrow click or the Up/Down key: OnChanging runs with the old value and field text in
  // place; if it leaves AllowChange true the value moves by Increment, clamped, no wrap, and
  // the field is rewritten when the value moved.
  void Step(int ADirection);

  // Decimal with the locale's group separator between groups of three digits ("32,000").
  static QString DisplayText(int AValue);

  std::function<void(bool& AllowChange)> OnChanging;

  QToolButton* UpButton() const { return FUp; }
  QToolButton* DownButton() const { return FDown; }

protected:
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  TTextField& FAssociate;
  int FMin;
  int FMax;
  int FPosition;
  int FIncrement;
  QToolButton* FUp;
  QToolButton* FDown;
};
