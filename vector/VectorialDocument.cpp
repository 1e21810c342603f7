/*
 * Owns the pages of a drawing, finds them by index and hands the document to a writer chosen by
 * format. FCurrentPageIndex is -1 while no page is current; AddPage sets it and Clear resets it
 * along with FPages. Both write methods take a fresh writer from CreateVectorialWriter, which
 * searches GvVectorialFormats, and drop it on return.
 */
#include "vector/VectorialDocument.h"

TvVectorialDocument::~TvVectorialDocument() {
  // In a destructor the virtual call stops at this class, so an override of Clear in a derived
  // class does not run.
  Clear();
}

TvVectorialPage* TvVectorialDocument::AddPage() {
  auto Page = std::make_unique<TvVectorialPage>(this);
  TvVectorialPage* Result = Page.get();
  FPages.push_back(std::move(Page));
  if (FCurrentPageIndex == -1) {
    FCurrentPageIndex = GetPageCount() - 1;
  }
  return Result;
}

TvPage* TvVectorialDocument::GetPage(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetPageCount()) {
    throw EvVectorialError("List index out of bounds (" + std::to_string(AIndex) + ")");
  }
  return FPages[static_cast<std::size_t>(AIndex)].get();
}

TvVectorialPage* TvVectorialDocument::GetPageAsVectorial(std::int32_t AIndex) const {
  return dynamic_cast<TvVectorialPage*>(GetPage(AIndex));
}

TvPage* TvVectorialDocument::GetCurrentPage() const {
  return FCurrentPageIndex == -1 ? nullptr : GetPage(FCurrentPageIndex);
}

TvVectorialPage* TvVectorialDocument::GetCurrentPageAsVectorial() const {
  // With no current page the cast gets null and gives null.
  return dynamic_cast<TvVectorialPage*>(GetCurrentPage());
}

void TvVectorialDocument::Clear() {
  while (!FPages.empty()) {
    FPages.back()->Clear();
    FPages.pop_back();
  }
  FCurrentPageIndex = -1;
}

void TvVectorialDocument::WriteToFile(const std::string& AFileName,
                                      TvVectorialFormat AFormat) const {
  const std::unique_ptr<TvCustomVectorialWriter> Writer = CreateVectorialWriter(AFormat);
  Writer->WriteToFile(AFileName, *this);
}

void TvVectorialDocument::WriteToStream(std::ostream& AStream, TvVectorialFormat AFormat) const {
  const std::unique_ptr<TvCustomVectorialWriter> Writer = CreateVectorialWriter(AFormat);
  Writer->WriteToStream(AStream, *this);
}

std::unique_ptr<TvCustomVectorialWriter>
TvVectorialDocument::CreateVectorialWriter(TvVectorialFormat AFormat) {
  std::unique_ptr<TvCustomVectorialWriter> Writer;
  for (const TvVectorialFormatData& Record : GvVectorialFormats) {
    if (Record.Format == AFormat) {
      if (Record.WriterClass != nullptr) {
        Writer = Record.WriterClass();
      }
      // The first record for the format decides: if its WriterClass is null, later records are not
      // tried and the error below follows.
      break;
    }
  }
  if (Writer == nullptr) {
    throw EvVectorialError("Unsupported vector graphics format.");
  }
  return Writer;
}
