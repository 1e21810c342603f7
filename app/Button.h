#pragma once

#include <QPushButton>

#include <functional>

// A push button whose click runs OnClick.
class TButton : public QPushButton {
public:
  TButton(QWidget* Parent, const QString& Caption);
  std::function<void()> OnClick;
};
