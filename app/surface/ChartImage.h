#pragma once

#include "vector/VectorialTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

class QImage;
class TvVectorialPage;

// Renders APage onto AImage as the chart views paint it: a page point (x, y) lands on the pixel
// (x * AMul + ADestX, ADestY - y * AMul), y upwards. Entity k is drawn with the pen colour
// AEntityPens[k] where that is set (the page is not changed), else with its own. What is on
// the image already stays under the drawing.
void RenderChartPage(QImage& AImage, const TvVectorialPage& APage,
                     const std::vector<std::optional<TvColor>>& AEntityPens, std::int32_t ADestX,
                     std::int32_t ADestY, double AMul);
