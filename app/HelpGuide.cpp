#include "app/HelpGuide.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The one guide window; QPointer forgets it when its owner destroys it.
QPointer<THelpGuide> GHelpGuide;

} // namespace

QString HelpGuideHtml() {
  QFile Page(QStringLiteral(":/help/guide.html"));
  if (!Page.open(QIODevice::ReadOnly)) {
    return {};
  }
  return QString::fromUtf8(Page.readAll());
}

THelpGuide::THelpGuide(QWidget* AParent)
    : QDialog(AParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("HelpGuide"));
  setWindowTitle(QStringLiteral("Ralvane Help"));
  setModal(false);
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("HelpGuideBrowser"));
  // Links are handled here: the browser would otherwise try to load any other address as a
  // page of its own and show it blank.
  Browser->setOpenLinks(false);
  Browser->setOpenExternalLinks(false);
  connect(Browser, &QTextBrowser::anchorClicked, Browser, [this](const QUrl& AUrl) {
    if (AUrl.isRelative() && AUrl.path().isEmpty() && AUrl.hasFragment()) {
      Browser->scrollToAnchor(AUrl.fragment());
    }
  });
  Browser->setHtml(HelpGuideHtml());
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Browser);

  QSize Size(680, 760);
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
    Size = Size.boundedTo(Screen->availableGeometry().size() * 9 / 10);
  }
  resize(Size);
}

void ShowHelpGuide(QWidget* AParent) {
  if (GHelpGuide.isNull()) {
    GHelpGuide = new THelpGuide(AParent);
    if (AParent == nullptr) {
      GHelpGuide->setAttribute(Qt::WA_DeleteOnClose);
    }
  }
  THelpGuide* Guide = GHelpGuide.data();
  if (Guide->isMinimized()) {
    Guide->showNormal();
  } else {
    Guide->show();
  }
  Guide->raise();
  Guide->activateWindow();
}

THelpGuide* HelpGuideWindow() {
  return GHelpGuide.data();
}
