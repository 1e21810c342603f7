#pragma once

#include "app/Panel.h"

#include <QTabWidget>

#include <functional>
#include <vector>

// One page of a TPageControl: a panel with a show event.
class TTabSheet : public TPanel {
public:
  using TPanel::TPanel;
  // Runs when the page becomes the one shown: chosen by the user, or shown with its window.
  std::function<void()> OnShow;
};

// A tab control. When the user selects another page, the new page's OnShow runs first, then
// the control's OnChange, both inside one event.
class TPageControl : public QTabWidget {
public:
  explicit TPageControl(QWidget* AParent);

  // The page becomes owned by the control.
  void AddPage(TTabSheet* APage, const QString& ACaption);
  // A new page after the others, owned by the control.
  TTabSheet& NewSheet(const QString& ACaption);
  TTabSheet* ActivePage() const;
  // Makes Page current without running any handler.
  void SetActivePage(TTabSheet* APage);

  std::function<void()> OnChange;

private:
  bool FWriting = false;
};
