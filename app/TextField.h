#pragma once

#include <QLineEdit>

#include <functional>

// A single-line edit field whose text-changed event fires only on a real change, whether the
// user typed it or the program wrote it. Program writes run the handler as a plain call, so it
// nests inside the handler that wrote the text.
class TTextField : public QLineEdit {
public:
  explicit TTextField(QWidget* AParent, const QString& AText = QString());

  // Replaces the text; fires OnChange when NewText differs from the present text.
  void SetText(const QString& ANewText);
  // The edit commands: cut the selection to the clipboard, or replace it by the clipboard's
  // text. Like SetText, a change they make runs OnChange as a plain call.
  void Cut();
  void Paste();

  std::function<void()> OnChange;
  // The Up (+1) or Down (-1) key pressed in the field; set by a paired spinner.
  std::function<void(int ADirection)> OnArrowKey;

protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  // Keeps the selection when the keyboard takes the focus to the menu bar, for the edit
  // commands chosen there; QLineEdit drops it on every other focus loss.
  void focusOutEvent(QFocusEvent* AEvent) override;

private:
  // Runs Edit, a change of the text by the program, with the text-changed signal not
  // reaching OnChange; then runs OnChange itself when the text changed. So a handler never
  // runs inside Qt's signal emission, where an error would have to unwind through Qt.
  void Write(const std::function<void()>& AEdit);

  bool FWriting = false;
};
