/*
 * Builds the action table from the row functions in ExportActionRows on first use and finds rows
 * in it by action or by option name.
 */
#include "tools/ExportActions.h"

#include <array>
#include <stdexcept>

std::span<const TExportActionRow> ExportActionTable() {
  // A static local is filled once, even with several threads, and lives on, so rows handed out by
  // reference or pointer stay valid.
  static const auto Table = [] {
    std::array<TExportActionRow, std::size(ExportActionRows)> Rows;
    for (std::size_t I = 0; I < Rows.size(); ++I) {
      Rows[I] = ExportActionRows[I]();
    }
    return Rows;
  }();
  return Table;
}

const TExportActionRow& ActionRow(TExportAction AAction) {
  for (const TExportActionRow& Row : ExportActionTable()) {
    if (Row.Action == AAction) {
      return Row;
    }
  }
  throw std::logic_error("an action without a row in ExportActionRows");
}

const TExportActionRow* ActionOfOption(std::string_view AName) {
  for (const TExportActionRow& Row : ExportActionTable()) {
    // Unused Option and Alias fields are empty; an empty AName would match the first of them.
    if (!AName.empty() && (AName == Row.Option || AName == Row.Alias)) {
      return &Row;
    }
  }
  return nullptr;
}
