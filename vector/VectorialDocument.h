#pragma once

#include "vector/VectorialPage.h"
#include "vector/VectorialWriter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A vector drawing: an ordered list of pages, owned by the document. Destroying the document
// frees its pages, their entities and their segments.
class TvVectorialDocument {
public:
  double Width = 0;  // millimetres
  double Height = 0; // millimetres
  std::string Name;
  std::function<void(std::uint8_t APercentage)> OnProgress;
  std::string Encoding;
  bool ForcedEncodingOnRead = false;
  double ZoomLevel = 0;
  TvEntity* SelectedElement = nullptr; // not owned
  TvStyle* StyleTextBody = nullptr;    // the style references point into the style lists
  TvStyle* StyleHeading1 = nullptr;
  TvStyle* StyleHeading2 = nullptr;
  TvStyle* StyleHeading3 = nullptr;
  TvStyle* StyleList = nullptr;
  std::array<TvListStyle*, 8> ListStyles{};

  TvVectorialDocument() = default;
  TvVectorialDocument(const TvVectorialDocument&) = delete;
  TvVectorialDocument& operator=(const TvVectorialDocument&) = delete;
  virtual ~TvVectorialDocument();

  // Appends a new page; the first page ever added becomes the current one.
  TvVectorialPage* AddPage();
  // Throws EvVectorialError "List index out of bounds (<index>)" outside 0 .. count - 1.
  TvPage* GetPage(std::int32_t AIndex) const;
  // The page at AIndex when it is a vector page, else null (also throws for a bad index).
  TvVectorialPage* GetPageAsVectorial(std::int32_t AIndex) const;
  std::int32_t GetPageCount() const { return static_cast<std::int32_t>(FPages.size()); }
  TvPage* GetCurrentPage() const;
  TvVectorialPage* GetCurrentPageAsVectorial() const;
  // Clears and frees every page, last first; no page is current afterwards.
  virtual void Clear();

  // Writes the document to AFileName in the format AFormat. Throws EvVectorialError
  // "Unsupported vector graphics format." before touching the file system when the format
  // has no writer, and the writer's errors otherwise. An existing file is replaced only
  // once the new content is completely written.
  void WriteToFile(const std::string& AFileName, TvVectorialFormat AFormat) const;
  // Writes the document to AStream in the format AFormat.
  void WriteToStream(std::ostream& AStream, TvVectorialFormat AFormat) const;
  // A new writer for AFormat, owned by the caller; throws for a format without a writer.
  static std::unique_ptr<TvCustomVectorialWriter> CreateVectorialWriter(TvVectorialFormat AFormat);

private:
  std::vector<std::unique_ptr<TvPage>> FPages;
  std::int32_t FCurrentPageIndex = -1;
  std::vector<std::unique_ptr<TvStyle>> FStyles;
  std::vector<std::unique_ptr<TvListStyle>> FListStyles;
};
