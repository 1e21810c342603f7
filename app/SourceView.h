#pragma once

#include <QAbstractScrollArea>

#include <cstddef>
#include <string_view>
#include <vector>

// Whether the Source page shows AText in a TSourceView instead of its memo: a text of more than
// SourceViewLines lines, which the memo would take seconds and hundreds of megabytes to take in
// (a block and its layout data per line), while the view indexes it in one pass and lays out only
// the lines in sight.
constexpr std::size_t SourceViewLines = 500'000;
bool ShowsInSourceView(std::string_view AText);

// A read-only view of a long text held elsewhere (the store's source text), one line to a row
// without wrapping, in the memo's fixed-pitch font. Lines end at LF, CR LF or a lone CR, as in
// the memo. Only the rows in sight are decoded (UTF-8) and drawn; scrolling is by rows and by
// characters, with the keys, the wheel and the bars.
class TSourceView : public QAbstractScrollArea {
public:
  explicit TSourceView(QWidget* AParent);

  // AText stays valid and unchanged until the next SetText or Clear.
  void SetText(std::string_view AText);
  void Clear() { SetText({}); }

  std::size_t LineCount() const noexcept { return FLineCount; }
  // Line ALine (from 0) without its line break.
  std::string_view Line(std::size_t ALine) const;
  // The first line in sight.
  std::size_t FirstLineShown() const;

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  // One line start in every IndexStep lines is kept, so that the index of a text of 100 million
  // line breaks takes some 13 MB; a line is found from the nearest kept start.
  static constexpr std::size_t IndexStep = 64;
  // The byte after the line break of the line beginning at AStart (the text's size at its end).
  std::size_t NextLineStart(std::size_t AStart) const;
  void UpdateBars();

  std::string_view FText;
  std::vector<std::size_t> FStarts;
  std::size_t FLineCount = 0;
  std::size_t FLongest = 0;
};
