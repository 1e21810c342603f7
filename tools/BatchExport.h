#pragma once

#include "tools/ChartExport.h"

#include <iosfwd>
#include <string>
#include <string_view>

// ralvane-export over several inputs: each to an output of its own in --output-dir, or all of
// them into one table (--output).

// The name an output takes after its input in --output-dir: the input's file name without its
// folders, without a last ".gz" (any case), then without its last ending (".gb", ".fasta"):
// "data/E_coli.gbk.gz" gives "E_coli". A name that would be empty stays whole.
std::string BatchName(std::string_view AInput);

// What follows NAME in the output's name for AOptions' action and format, from the action's row
// (its Stem, then ".figure" for a figure, then the format): ".svg", ".tsv",
// ".png" for the chart, ".figure.svg" (.png, .pdf) for a figure, ".extremes.tsv",
// ".features.tsv", ".replichores.tsv", ".find.tsv", ".skew.tsv" (.svg, .png), ".skew.figure.svg".
std::string BatchEnding(const TExportOptions& AOptions);

// Runs AOptions' action on every input of AOptions.Inputs, as ExportInput runs it on one, and
// returns the highest exit status met, going on after a failed input. With --output-dir, each
// input's output is DIR/NAME followed by BatchEnding; before anything is read, a DIR that is
// missing or no folder is refused (exit 1: Output folder "DIR" does not exist, ... is not a
// folder), and so are standard input and two inputs giving one name (exit 2:
// --output-dir: INPUT "a" and INPUT "b" would both write "DIR/NAME.svg"); then, still before
// anything is written, an output that is another input of the run (RefuseOutputsOverOtherInputs)
// or a symbolic link not to follow (RefuseUntrustedOutputLinks) refuses the run (exit 1). With
// --output, the
// tables of all inputs go to OUTPUT one after the other, each line but the first (the header,
// written once, led by "file") led by its input's name as given and a tab; a file is replaced
// only when every input gave its table.
int ExportInputs(const TExportOptions& AOptions, std::ostream& AStdout, std::ostream& AStderr,
                 const TExportDrawers& ADrawers);
