// A table's cells, laid out once the table has ended: in aligned columns, or, for a layout
// table or one too wide, as the cells' blocks one after another.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace sorvane {

// Aligned rows are at most this many display cells wide.
inline constexpr std::size_t MaxTableWidth = 132;

struct TableCell {
  std::vector<Text> Lines;  // the cell's content laid out, a line each
  int ColSpan = 1;
  int RowSpan = 1;
  bool Plain = true;  // one paragraph, or text with line breaks
};

struct TableRow {
  std::vector<TableCell> Cells;
};

// What the layout gives: a line, or (`line` empty with `blank`) the blank line between rows of
// an unaligned table.
using TableLineOut = std::function<void(std::u32string_view line, bool blank)>;

// Lays out `rows`: aligned when every cell is plain and the rows fit MaxTableWidth, otherwise
// unaligned. Rows without any content give no line.
void LayOutTable(const std::vector<TableRow>& rows, const TableLineOut& out);

// The unaligned layout of one row: a row of plain cells on one line, the cells separated by a
// TAB (a cell's line breaks kept); any other row its cells' lines one cell after another.
void LayOutRowUnaligned(const TableRow& row, const TableLineOut& out);

}  // namespace sorvane
