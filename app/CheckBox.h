#pragma once

#include <QCheckBox>

#include <functional>

// A check box whose click runs OnClick. Setting the checked state from the program runs it
// too, but only when the state really changes.
class TCheckBox : public QCheckBox {
public:
  explicit TCheckBox(QWidget* AParent);
  void SetChecked(bool AChecked);
  std::function<void()> OnClick;
};
