#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The dialog of Edit, Find: one field for a position, a name or a motif, the motif's
// "Mismatches", a "Find Motif" button, the list of what was found (what, where, locus tag,
// product) and a line of notes. It shows and reports; what the text finds is the window's
// (TFindCommands). Non-modal: the charts stay in use while it is open.
class TFindDialog : public QDialog {
public:
  // One row of the list: found item, where, locus tag, product.
  using TRow = std::array<QString, 4>;

  explicit TFindDialog(QWidget* AParent);

  QLineEdit* Field() const noexcept { return FField; }
  QSpinBox* Mismatches() const noexcept { return FMismatches; }
  QPushButton* MotifButton() const noexcept { return FMotif; }
  QTreeWidget* List() const noexcept { return FList; }
  QLabel* Note() const noexcept { return FNote; }

  // Replaces the list's rows.
  void ShowRows(const std::vector<TRow>& ARows);
  // Selects row ARow and scrolls to it, without reporting a choice.
  void SelectRow(int ARow);
  void ShowNote(const QString& ANote);
  // Keeps the dialog no larger than its screen's free area and inside it.
  void KeepOnScreen();
  // Places the dialog over AWindow, within the screen, clear of the point AKeepClear (the
  // middle of the chart, where Find brings the letter it finds): at its top right, else its top
  // left, else its foot.
  void PlaceBeside(const QWidget& AWindow, QPoint AKeepClear);

  // The field's text changed; Enter was pressed in it; Find Motif was pressed; a row was
  // chosen (clicked or activated) by the user.
  std::function<void()> OnTextChange;
  std::function<void()> OnEnter;
  std::function<void()> OnSeekMotif;
  std::function<void(int ARow)> OnChoose;

private:
  QLineEdit* FField;
  QSpinBox* FMismatches;
  QPushButton* FMotif;
  QTreeWidget* FList;
  QLabel* FNote;
  bool FSelecting = false;
};
