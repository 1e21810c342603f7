#include "app/Command.h"

#include "app/EventBoundary.h"
#include "app/ImageList.h"

TCommand::TCommand(QObject* AParent, const QString& ACaption, const QKeySequence& AShortcut,
                   const TImageList& AImages, int AImageIndex, const QString& AHint,
                   const QString& ACategory)
    : QAction(ACaption, AParent), FHint(AHint), FCategory(ACategory), FImageIndex(AImageIndex) {
  setShortcut(AShortcut);
  setToolTip(ShortHint(AHint));
  setStatusTip(LongHint(AHint));
  if (AImageIndex >= 0) {
    setIcon(AImages.Icon(AImageIndex));
  }
  connect(this, &QAction::triggered, this, [this] { TEventBoundary::Run([this] { Execute(); }); });
}

void TCommand::Execute() {
  if (isEnabled() && OnExecute) {
    OnExecute();
  }
}

QString TCommand::ShortHint(const QString& AHint) {
  return AHint.section(u'|', 0, 0);
}

QString TCommand::LongHint(const QString& AHint) {
  return AHint.contains(u'|') ? AHint.section(u'|', 1) : AHint;
}
