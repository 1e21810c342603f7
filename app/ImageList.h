#pragma once

#include <QIcon>
#include <QPixmap>

#include <array>

// The window's pictures, 16 by 16 with transparency, drawn by the program itself. Only the ones
// the window shows are drawn; the other slots stay empty but keep the numbering.
class TImageList {
public:
  static constexpr int Count = 15;
  enum TImageIndex {
    iiCut = 0,         // scissors
    iiCopy = 1,        // two pages
    iiPaste = 2,       // clipboard with a page
    iiNew = 6,         // blank page
    iiOpen = 7,        // opening folder
    iiSave = 8,        // diskette
    iiZoomIn = 9,      // magnifier with a plus
    iiZoomOut = 10,    // magnifier with a minus
    iiActualSize = 11, // "1:1"
    iiWholeWalk = 12   // a walk inside a frame
  };

  TImageList();

  // The picture at Index, or a null pixmap for an empty slot or an index out of range.
  QPixmap Picture(int AIndex) const;
  QIcon Icon(int AIndex) const;

private:
  std::array<QPixmap, Count> FPictures;
};
