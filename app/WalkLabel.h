#pragma once

#include <QLabel>

// A one-line label for the letters of a walk, which may be millions long. It shows exactly
// what a plain QLabel of the same text would, but lays out only the letters that can reach
// its width: the rest lie beyond its right edge anyway.
class TWalkLabel : public QLabel {
public:
  TWalkLabel(const QString& Caption, QWidget* Parent);

protected:
  void paintEvent(QPaintEvent* Event) override;
};
