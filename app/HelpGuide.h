#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;
class QWidget;

// The user guide: one HTML page in the program's resources (":/help/guide.html", the file
// that is also installed as share/doc/ralvane/guide.html), telling how to read a walk chart
// and how to work the window and ralvane-export. It refers to nothing outside itself. Empty
// only when the resource is missing from the build.
QString HelpGuideHtml();

// The window that shows the guide: a browser filling the window. A link within the page
// scrolls to its target; a link elsewhere is not followed, so nothing is ever fetched.
// Non-modal; Esc or the close box hides it, and it keeps its place in the text.
class THelpGuide : public QDialog {
public:
  explicit THelpGuide(QWidget* AParent = nullptr);

  QTextBrowser* Browser;
};

// Shows the one guide window, non-modally, and returns at once. The first call creates it as
// a window of its own, owned by AParent (destroyed with it; with no parent, destroyed when
// closed); later calls show and raise the same window, whatever AParent they give.
void ShowHelpGuide(QWidget* AParent);

// The window ShowHelpGuide shows, or nullptr while there is none.
THelpGuide* HelpGuideWindow();
