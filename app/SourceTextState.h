#pragma once

#include <QMetaObject>

#include <memory>
#include <string>

class QPlainTextEdit;
class TSequenceStore;
class TSourceView;
struct TSequenceStrings;

// The Source page's text and the store's: the one owner of the rule that a large text opened
// while another page is shown waits for the Source page before the memo takes it (until then
// the store's copy is the source text), and of reading the memo back after an edit.
class TSourceTextState {
public:
  // AMemo and AView are the Source page's editable memo and read-only view of a text of very many
  // lines; the window owns them and the store, and outlives this state.
  TSourceTextState(QPlainTextEdit& AMemo, TSourceView& AView, TSequenceStore& AStore);
  ~TSourceTextState();
  TSourceTextState(const TSourceTextState&) = delete;
  TSourceTextState& operator=(const TSourceTextState&) = delete;

  // The store takes the text of an opened file and the strings made from it; the memo shows it
  // at once when it is small or ASourceShown, else once the Source page is shown.
  void TakeOpened(std::string AText, std::shared_ptr<const TSequenceStrings> AMade,
                  bool ASourceShown);
  // Puts the store's text into the page: the memo, or the view for a text of very many lines.
  void ShowInMemo();
  // The Source page is shown: a text still waiting is put in.
  void SourcePageShown();
  // After an edit of the memo, the store takes its text again; true when it did.
  bool ReadBackEdits();
  // The text waits for the Source page.
  bool Pending() const noexcept { return FPending; }

private:
  QPlainTextEdit& FMemo;
  TSourceView& FView;
  TSequenceStore& FStore;
  bool FPending = false;
  QMetaObject::Connection FWatch;
};
