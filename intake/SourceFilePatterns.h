#pragma once

#include <array>
#include <string_view>

// The file name patterns of the sources Ralvane reads, the packed (.gz) forms among them, for an
// open dialog. Any file is read whatever its name: these only help to find the usual ones.
inline constexpr std::array<std::string_view, 11> SourceFilePatterns{
    "*.gb",  "*.gbk",      "*.gb.gz", "*.gbk.gz", "*.fasta", "*.fa",
    "*.fna", "*.fasta.gz", "*.fa.gz", "*.fna.gz", "*.gz"};

// The open dialog's filter in the window's notation: label and patterns alternate, separated by
// "|", the patterns of one entry by "; ". The first entry, all files, is the one chosen at first.
inline constexpr const char* SourceOpenDialogFilter =
    "All Files (*.*)|*.*"
    "|GenBank (.gbk, .gb, also .gz)|*.gbk; *.gb; *.gbk.gz; *.gb.gz"
    "|FASTA (.fasta, .fa, .fna, also .gz)|*.fasta; *.fa; *.fna; *.fasta.gz; *.fa.gz; *.fna.gz"
    "|Compressed (.gz)|*.gz";
