// Table layout. Cells are placed on a grid (a cell spanning rows keeps its columns from the
// rows below it), each column is as wide as its widest cell in display cells, a cell spanning
// columns widens the last of them when it needs more, and two blanks stand between columns.
#include "html/layout/tablelayout.h"

#include <algorithm>

#include "text/displaywidth.h"

namespace sorvane {
namespace {

using View = std::u32string_view;

constexpr std::size_t ColumnGap = 2;

// A cell with the first column it takes and the number of columns it spans. The cell is pointed
// to, not copied, so the rows must stay unchanged while placements are in use.
struct Placed {
  std::size_t column;
  std::size_t span;
  const TableCell* cell;
};

// The result is a view into `text`, and empty when `text` holds nothing but blanks and tabs.
View WithoutTrailingWhiteSpace(View text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == Blank || text[end - 1] == Tab)) --end;
  return text.substr(0, end);
}

bool HasContent(const TableCell& cell) {
  return std::any_of(cell.Lines.begin(), cell.Lines.end(),
                     [](const Text& line) { return !WithoutTrailingWhiteSpace(line).empty(); });
}

bool HasContent(const TableRow& row) {
  return std::any_of(row.Cells.begin(), row.Cells.end(),
                     [](const TableCell& cell) { return HasContent(cell); });
}

// The cells of each row with the columns they take.
std::vector<std::vector<Placed>> Place(const std::vector<TableRow>& rows, std::size_t& columns) {
  std::vector<std::vector<Placed>> placed(rows.size());
  // With A spanning two rows and B beside it, the first row leaves {2, 1}, counted down to {1, 0};
  // the next row's first cell then skips column 0 and lands in column 1.
  std::vector<int> taken;  // rows still taken below, by column
  columns = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::size_t column = 0;
    for (const TableCell& cell : rows[r].Cells) {
      while (column < taken.size() && taken[column] > 0) ++column;
      const auto span = static_cast<std::size_t>(cell.ColSpan);
      if (taken.size() < column + span) taken.resize(column + span, 0);
      for (std::size_t c = column; c < column + span; ++c) taken[c] = cell.RowSpan;
      placed[r].push_back({column, span, &cell});
      column += span;
    }
    // Columns taken from above need no counting here, as the row that placed their cell has
    // counted them.
    columns = std::max(columns, column);
    for (int& rowsLeft : taken) {
      if (rowsLeft > 0) --rowsLeft;
    }
  }
  return placed;
}

// Measured in display cells rather than characters, to agree with the padding in LayOutTable.
std::size_t Widest(const TableCell& cell) {
  std::size_t widest = 0;
  for (const Text& line : cell.Lines) widest = std::max(widest, DisplayWidth(line));
  return widest;
}

std::vector<std::size_t> ColumnWidths(const std::vector<std::vector<Placed>>& placed,
                                      std::size_t columns) {
  std::vector<std::size_t> widths(columns, 0);
  // Spanning cells wait until every single cell has set its column's width, since only then is the
  // room they already have known.
  std::vector<const Placed*> spanning;
  for (const auto& row : placed) {
    for (const Placed& p : row) {
      if (p.span == 1) {
        widths[p.column] = std::max(widths[p.column], Widest(*p.cell));
      } else {
        spanning.push_back(&p);
      }
    }
  }
  // Narrow spans go first, so that a wider one counts the columns they have widened and adds only
  // what is still missing.
  std::stable_sort(spanning.begin(), spanning.end(),
                   [](const Placed* a, const Placed* b) { return a->span < b->span; });
  for (const Placed* p : spanning) {
    std::size_t room = ColumnGap * (p->span - 1);
    for (std::size_t c = p->column; c < p->column + p->span; ++c) room += widths[c];
    const std::size_t needed = Widest(*p->cell);
    // Over columns 3 and 4 wide, a span of two has 2 + 3 + 4 = 9; a text 12 wide makes the last
    // column 7.
    if (needed > room) widths[p->column + p->span - 1] += needed - room;
  }
  return widths;
}

void LayOutUnaligned(const std::vector<TableRow>& rows, const TableLineOut& out) {
  bool first = true;
  for (const TableRow& row : rows) {
    if (!HasContent(row)) continue;
    // The separator goes out only between two rows with content, so empty rows leave no doubled
    // gaps.
    if (!first) out(View(), true);
    first = false;
    LayOutRowUnaligned(row, out);
  }
}

}  // namespace

void LayOutRowUnaligned(const TableRow& row, const TableLineOut& out) {
  const bool plain = std::all_of(row.Cells.begin(), row.Cells.end(),
                                 [](const TableCell& cell) { return cell.Plain; });
  if (plain) {
    // A cell's first line continues the current line and its last line takes the next cell: "a",
    // then "b" over "c", then "d" give "a", tab, "b" and below it "c", tab, "d".
    std::vector<Text> lines(1);
    for (std::size_t k = 0; k < row.Cells.size(); ++k) {
      const TableCell& cell = row.Cells[k];
      if (k > 0) lines.back() += Tab;
      for (std::size_t i = 0; i < cell.Lines.size(); ++i) {
        if (i > 0) lines.emplace_back();
        lines.back() += cell.Lines[i];
      }
    }
    for (const Text& line : lines) {
      const View kept = WithoutTrailingWhiteSpace(line);
      if (!kept.empty()) out(kept, false);
    }
    return;
  }
  // One cell that isn't plain puts the cells of the row below one another, and their empty lines
  // are kept.
  for (const TableCell& cell : row.Cells) {
    for (const Text& line : cell.Lines) out(WithoutTrailingWhiteSpace(line), false);
  }
}

void LayOutTable(const std::vector<TableRow>& rows, const TableLineOut& out) {
  for (const TableRow& row : rows) {
    // Alignment is all or nothing: a single cell that isn't plain has the whole table laid out row
    // by row.
    for (const TableCell& cell : row.Cells) {
      if (!cell.Plain) {
        LayOutUnaligned(rows, out);
        return;
      }
    }
  }
  std::size_t columns = 0;
  const auto placed = Place(rows, columns);
  const std::vector<std::size_t> widths = ColumnWidths(placed, columns);
  // Without columns there is no gap, and the test keeps the unsigned `columns - 1` from wrapping.
  // Widths 3, 5 and 4 make 4 + 12 = 16.
  std::size_t total = columns > 0 ? ColumnGap * (columns - 1) : 0;
  for (const std::size_t width : widths) total += width;
  if (total > MaxTableWidth) {
    LayOutUnaligned(rows, out);
    return;
  }
  Text line;
  for (const auto& row : placed) {
    std::size_t height = 0;
    // Only cells that begin in this row count, so a cell spanning rows writes all its lines here
    // and makes this row taller.
    for (const Placed& p : row) height = std::max(height, p.cell->Lines.size());
    for (std::size_t i = 0; i < height; ++i) {
      line.clear();
      std::size_t column = 0;
      auto next = row.begin();
      while (column < columns) {
        if (column > 0) line.append(ColumnGap, Blank);
        if (next != row.end() && next->column == column) {
          // A spanning cell also fills the gaps between its columns, so what follows it stays
          // aligned.
          std::size_t width = ColumnGap * (next->span - 1);
          for (std::size_t c = column; c < column + next->span; ++c) width += widths[c];
          const View text = i < next->cell->Lines.size() ? View(next->cell->Lines[i]) : View();
          line += text;
          line.append(width - std::min(width, DisplayWidth(text)), Blank);
          column += next->span;
          ++next;
        } else {
          // No cell begins here: the column is taken from above or the row is short. Blanks hold
          // its place for the cells after it.
          line.append(widths[column], Blank);
          ++column;
        }
      }
      // The view points into `line`, which the next turn clears, so `out` has to use or copy it
      // before returning.
      const View kept = WithoutTrailingWhiteSpace(line);
      if (!kept.empty()) out(kept, false);
    }
  }
}

}  // namespace sorvane
