#include "app/Command.h"

#include "app/EventBoundary.h"
#include "app/ImageList.h"

TCommand::TCommand(QObject* Parent, const QString& Caption, const QKeySequence& Shortcut,
                   const TImageList& Images, int ImageIndex, const QString& Hint,
                   const QString& Category)
    : QAction(Caption, Parent), FHint(Hint), FCategory(Category), FImageIndex(ImageIndex) {
  setShortcut(Shortcut);
  setToolTip(ShortHint(Hint));
  setStatusTip(LongHint(Hint));
  if (ImageIndex >= 0) {
    setIcon(Images.Icon(ImageIndex));
  }
  connect(this, &QAction::triggered, this, [this] { TEventBoundary::Run([this] { Execute(); }); });
}

void TCommand::Execute() {
  if (isEnabled() && OnExecute) {
    OnExecute();
  }
}

QString TCommand::ShortHint(const QString& Hint) {
  return Hint.section(u'|', 0, 0);
}

QString TCommand::LongHint(const QString& Hint) {
  return Hint.contains(u'|') ? Hint.section(u'|', 1) : Hint;
}
