#pragma once

#include <QPushButton>

#include <functional>

// A push button whose click runs OnClick.
class TButton : public QPushButton {
public:
  TButton(QWidget* AParent, const QString& ACaption);
  std::function<void()> OnClick;
};
