#pragma once

#include "tools/ExportOptions.h"
#include "vector/VectorialDocument.h"

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The document that File, Save (for ckRalvane) writes, or the whole-sequence document (for
// ckSelvane), in a freshly started window whose settings are AOptions' before File, Open of a
// file holding ASourceText. That open traces the shown frames and the whole sequence into the
// shared bounds, so the axes of either chart span both. Never fails on any bytes of
// ASourceText; throws only std::bad_alloc.
std::unique_ptr<TvVectorialDocument> BuildExportDocument(std::string_view ASourceText,
                                                         const TExportOptions& AOptions);

// The walk extremes table (ExtremesTable) of the chart AOptions.Chart chooses, in the settings
// of AOptions, for a file holding ASourceText: a row for each frame --frames shows (ckRalvane)
// or the one "whole" row (ckSelvane); the header alone when the source holds no letters. The
// scale changes nothing, the values being in steps. Never fails on any bytes; throws only
// std::bad_alloc.
std::string BuildExtremesTable(std::string_view ASourceText, const TExportOptions& AOptions);

// Reads AOptions.Input and writes its extremes table to AOptions.Output, or to AStdout when the
// output is "-", with the same guarantees and messages as ExportChart.
void ExportExtremes(const TExportOptions& AOptions, std::ostream& AStdout);

// Reads AOptions.Input, builds its document and writes it as SVG to AOptions.Output, or to
// AStdout when the output is "-". Nothing opens the output before the document is complete,
// and a file is replaced only once fully written, so a failed export leaves it as it was.
// Throws std::runtime_error whose what() is the message for the user: "Unable to open file
// "INPUT"" for an input that cannot be read, the vector writer's message for an output file
// that cannot be written, "Unable to write to standard output" when AStdout fails.
void ExportChart(const TExportOptions& AOptions, std::ostream& AStdout);

// The whole program on the arguments after its name: the chart (ExportChart), or with
// --extremes the table (ExportExtremes); --help and --version print to AStdout; errors print
// their message (and for a bad command line also the usage) to AStderr.
// Returns the exit status: 0 on success, 1 when the input or output fails, 2 for a bad
// command line. The SVG writer must be registered before the call.
int RunChartExport(std::span<const std::string_view> AArgs, std::ostream& AStdout,
                   std::ostream& AStderr);
