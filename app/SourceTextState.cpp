#include "app/SourceTextState.h"

#include "app/SourceMemoText.h"
#include "app/SourceView.h"
#include "session/SequenceStore.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <utility>

TSourceTextState::TSourceTextState(QPlainTextEdit& AMemo, TSourceView& AView,
                                   TSequenceStore& AStore)
    : FMemo(AMemo), FView(AView), FStore(AStore) {
  // Every change of the source text counts, so the text is read back only after one. A change
  // also settles what the memo shows: a text still waiting for the page is then not put in.
  FWatch = QObject::connect(FMemo.document(), &QTextDocument::contentsChanged, &FMemo, [this] {
    FStore.NoteSourceEdit();
    FPending = false;
  });
}

TSourceTextState::~TSourceTextState() {
  QObject::disconnect(FWatch);
}

void TSourceTextState::TakeOpened(std::string AText, std::shared_ptr<const TSequenceStrings> AMade,
                                  bool ASourceShown) {
  // The view of a long text reads the store's text in place: it lets go of it first.
  FView.Clear();
  FStore.TakeSourceText(std::move(AText), std::move(AMade));
  if (MemoTakesAtOnce(FStore.SourceText()) || ASourceShown) {
    ShowInMemo();
  } else {
    // The memo shows nothing of the old text; the new one waits for its page, and meanwhile
    // the store's copy is the source text.
    FMemo.clear();
    FStore.AcceptSourceEdits();
    FPending = true;
  }
}

void TSourceTextState::ShowInMemo() {
  // A text of very many lines goes to the read-only view, which lays out only what is in sight.
  // The view indexes the text in the one pass that counts its lines.
  const std::string& Text = FStore.SourceText();
  FView.SetText(Text);
  const bool Long = FView.LineCount() > SourceViewLines;
  if (!Long) {
    FView.Clear();
  }
  FView.setVisible(Long);
  FMemo.setVisible(!Long);
  if (Long) {
    FMemo.clear();
  } else {
    ::ShowInMemo(FMemo, Text);
  }
  FStore.AcceptSourceEdits();
  FPending = false;
}

void TSourceTextState::SourcePageShown() {
  if (FPending) {
    ShowInMemo();
  }
}

bool TSourceTextState::ReadBackEdits() {
  // Reading 12 MB back out of the memo is too slow for every scroll step: the text is read
  // only after an edit.
  if (!FStore.SourceEditedSinceTaken()) {
    return false;
  }
  const QByteArray Text = FMemo.toPlainText().toUtf8();
  FView.Clear();
  FStore.TakeSourceText(std::string(Text.constData(), static_cast<std::size_t>(Text.size())));
  FStore.AcceptSourceEdits();
  return true;
}
