#pragma once

#include <QRadioButton>

#include <functional>

// A radio button whose checked-state change runs OnChange, either way. Checking one button
// unchecks its checked sibling in the same parent, and each of the two reports its change.
class TRadioButton : public QRadioButton {
public:
  TRadioButton(QWidget* AParent, const QString& ACaption);
  std::function<void()> OnChange;
};
