#pragma once

#include "charts/BranchDraw.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include <QLabel>

// A one-line label for the letters of a walk, which may be millions long. It shows exactly
// what a plain QLabel of the same text would, but lays out only the letters that can reach
// its width: the rest lie beyond its right edge anyway.
class TWalkLabel : public QLabel {
public:
  TWalkLabel(const QString& ACaption, QWidget* AParent);

  // Shows the letters AWalked of AString, a string of the strings' revision ARevision. A
  // genome frame's caption holds a million letters and more: the caption is set again only
  // when it would change.
  void ShowWalked(std::string_view AString, std::uint64_t ARevision, const TWalkWindow& AWalked);

protected:
  void paintEvent(QPaintEvent* AEvent) override;

private:
  // What ShowWalked last showed; a caption set otherwise is not remembered.
  struct TShown {
    std::uint64_t Revision = 0;
    const char* Data = nullptr;
    TWalkWindow Walked;
  };
  std::optional<TShown> FShown;
  // The caption ShowWalked last set, whose memory the next one reuses.
  QString FCaption;
};
