#pragma once

#include "charts/Figure.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <string>

// Figures (charts/Figure.h) painted with QPainter: onto an image for PNG, onto a PDF page through
// QPdfWriter (which embeds the font), and in the window, all through PaintFigure. Needs no
// display, but text takes Qt's fonts, which need a QGuiApplication (the offscreen platform will
// do).

// Paints AFigure through APainter, whose coordinates are the figure's page units (y
// downwards): the walks as polylines of their points, antialiased, round caps and joins, then the
// shapes, then the texts in the figures' font (FigureFontFamily) at their sizes.
void PaintFigure(QPainter& APainter, const TFigure& AFigure);

// The size of AFigure's page in whole pixels, one a page unit.
QSize FigureImageSize(const TFigure& AFigure);

// A white image of FigureImageSize(AFigure) with AFigure painted on it, one pixel a page unit;
// null when its memory cannot be had.
QImage FigureImage(const TFigure& AFigure);

// AFigure as a one-page PDF document of vector graphics, its page AFigure.Width x AFigure.Height
// millimetres, titled with its title. Throws std::runtime_error "Unable to make a PDF document"
// when Qt's PDF writer fails.
QByteArray FigurePdfBytes(const TFigure& AFigure);

// Writes ABytes to AFileName through TAtomicFile (an existing file is replaced only once the new
// one is complete), with its errors.
void WriteFileBytes(const QByteArray& ABytes, const std::string& AFileName);
