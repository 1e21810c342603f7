#pragma once

#include "app/WindowServices.h"

#include <QDialog>
#include <QSize>

class QRadioButton;
class QSpinBox;

// File, Export Image's question: what to draw (the chart as the view shows it, or the whole walk
// fitted) and at what size (the window's, or one typed in). Each is a group of its own, with a
// choice made from the start: the view, at the window's size.
class TImageExportDialog : public QDialog {
public:
  TImageExportDialog(QWidget* AParent, QSize AWindowSize);

  // What the dialog's choices say now.
  TImageExportChoice Choice() const;

  QRadioButton* View;
  QRadioButton* Whole;
  QRadioButton* WindowSize;
  QRadioButton* Typed;
  QSpinBox* Width;
  QSpinBox* Height;

private:
  QSize FWindowSize;
};
