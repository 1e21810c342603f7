#pragma once

#include <QLineEdit>

#include <functional>

// A single-line edit field whose text-changed event fires only on a real change, whether the
// user typed it or the program wrote it. Program writes run the handler as a plain call, so it
// nests inside the handler that wrote the text.
class TTextField : public QLineEdit {
public:
  explicit TTextField(QWidget* Parent, const QString& Text = QString());

  // Replaces the text; fires OnChange when NewText differs from the present text.
  void SetText(const QString& NewText);

  std::function<void()> OnChange;
  // The Up (+1) or Down (-1) key pressed in the field; set by a paired spinner.
  std::function<void(int Direction)> OnArrowKey;

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  bool FWriting = false;
};
