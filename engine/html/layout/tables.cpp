// The browser layout's tables: held until they end and then aligned, or, beyond a limit, laid out
// as they come.
#include "html/layout/layout.h"

#include <utility>

namespace sorvane {

using namespace browser;

void BrowserLayoutPass::Layout::StartTable() {
  MarkCellStructure();
  Composer& top = Top();
  top.Want(2);
  Open open;
  open.element = Element::Table;
  open.table = true;
  open.wantAtEnd = 2;
  if (open_.size() >= MaxOpenElements) {
    ++unpushed_;
    return;
  }
  Table table;
  table.level = levels_.size() - 1;
  table.held = !showTags_ && tables_.size() < MaxHeldTables;
  if (showTags_) {
    top.Words(RenderedMarker(U"table"));
    top.Want(1);
  }
  tables_.push_back(std::move(table));
  Push(open);
}

void BrowserLayoutPass::Layout::StartRow() {
  if (tables_.empty() || FindOpen(Element::Table, {}) == npos) return;
  CloseIfOpen(Element::Tr, {Element::Table});
  CloseIfOpen(Element::Td, {Element::Table});
  CloseIfOpen(Element::Th, {Element::Table});
  Table& table = tables_.back();
  table.rowOpen = true;
  table.cellsInRow = 0;
  if (table.held) {
    table.rows.emplace_back();
  } else {
    Composer& top = Top();
    top.Want(1);
    if (showTags_ && table.rowsBegun > 0) {
      top.Words(RenderedMarker(U"tr"));
      top.Want(1);
    }
  }
  ++table.rowsBegun;
  Open open;
  open.element = Element::Tr;
  open.wantAtEnd = 1;
  Push(open);
}

void BrowserLayoutPass::Layout::StartCell(Element element, View tag) {
  if (tables_.empty() || FindOpen(Element::Table, {}) == npos) {
    // a cell outside any table is a block
    Top().Want(1);
    return;
  }
  CloseIfOpen(Element::Td, {Element::Table});
  CloseIfOpen(Element::Th, {Element::Table});
  if (FindOpen(Element::Tr, {Element::Table}) == npos) StartRow();
  Table& table = tables_.back();
  Open open;
  open.element = element;
  open.cell = true;
  if (const auto span = RawAttribute(tag, "colspan")) {
    open.colSpan = static_cast<int>(
        std::clamp(NumberIn(Decoded(*span)).value_or(1), 1LL, static_cast<long long>(MaxColSpan)));
  }
  if (const auto span = RawAttribute(tag, "rowspan")) {
    open.rowSpan = static_cast<int>(
        std::clamp(NumberIn(Decoded(*span)).value_or(1), 1LL, static_cast<long long>(MaxRowSpan)));
  }
  if (table.held) {
    HoldLines(table);
    open.level = true;
  } else if (table.cellsInRow > 0) {
    Top().Attach(showTags_ ? RenderedMarker(U"td") : Text(U"\t"));
  }
  ++table.cellsInRow;
  Push(open);
}

// A cell or caption of a held table writes to lines of its own, held on a composer level.
void BrowserLayoutPass::Layout::HoldLines(Table& table) {
  auto held = std::make_unique<HeldLines>(heldTotal_, table.heldChars, [this] { Overflow(); });
  auto composer = std::make_unique<Composer>(*held);
  levels_.push_back(Level{std::move(held), std::move(composer)});
}

void BrowserLayoutPass::Layout::StartCaption() {
  if (tables_.empty() || FindOpen(Element::Table, {}) == npos) {
    Top().Want(1);
    return;
  }
  Table& table = tables_.back();
  Open open;
  open.element = Element::Caption;
  open.cell = true;
  open.caption = true;
  open.wantAtEnd = 1;
  if (table.held) {
    HoldLines(table);
    open.level = true;
  } else {
    Top().Want(1);
  }
  Push(open);
}

// A cell has ended: its lines go to its row, or, in a table laid out as it comes, on.
void BrowserLayoutPass::Layout::EndCell(const Open& open) {
  if (!open.level) return;
  Level level = std::move(levels_.back());
  levels_.pop_back();
  level.composer->Finish();
  if (level.held->Forwarding() || tables_.empty()) return;
  Table& table = tables_.back();
  if (!table.held) return;
  if (open.caption) {
    table.caption = std::move(level.held->Lines());
    return;
  }
  if (table.rows.empty()) table.rows.emplace_back();
  TableCell cell;
  cell.Lines = std::move(level.held->Lines());
  cell.ColSpan = open.colSpan;
  cell.RowSpan = open.rowSpan;
  cell.Plain = !level.composer->MadeBlankLine() && !open.structure;
  table.rows.back().Cells.push_back(std::move(cell));
}

void BrowserLayoutPass::Layout::EndTable() {
  Table table = std::move(tables_.back());
  tables_.pop_back();
  heldTotal_ -= table.heldChars;
  Composer& to = Top();
  if (!table.held) {
    if (showTags_) {
      to.Want(1);
      to.Words(RenderedMarker(U"/table"));
    }
    return;
  }
  for (const Text& line : table.caption) to.WholeLine(line, LineUse::StandsAsItIs);
  LayOutTable(table.rows, [&to](View line, bool blank) {
    if (blank) {
      to.Want(2);
    } else {
      to.WholeLine(line, LineUse::StandsAsItIs);
    }
  });
}

void BrowserLayoutPass::Layout::MarkCellStructure() {
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i].cell) {
      open_[i].structure = true;
      return;
    }
    if (open_[i].table) return;
  }
}

// The held tables have grown too large: the outermost one still held is laid out as it comes,
// what it holds so far at once.
void BrowserLayoutPass::Layout::Overflow() {
  for (Table& table : tables_) {
    if (table.held) {
      StreamTable(table);
      return;
    }
  }
}

void BrowserLayoutPass::Layout::StreamTable(Table& table) {
  table.held = false;
  heldTotal_ -= table.heldChars;
  table.heldChars = 0;
  Composer& to = *levels_[table.level].composer;
  const auto line = [&to](View text, bool blank) {
    if (!blank) to.WholeLine(text, LineUse::StandsAsItIs);
  };
  for (const Text& text : table.caption) to.WholeLine(text, LineUse::StandsAsItIs);
  for (const TableRow& row : table.rows) LayOutRowUnaligned(row, line);
  // the open row goes on where its cells so far end, or on a line of its own
  const bool rowBegun = table.rowOpen && !table.rows.empty() && !table.rows.back().Cells.empty();
  if (rowBegun) {
    to.GoOnWithLine();
  } else {
    to.Want(1);
  }
  table.caption.clear();
  table.rows.clear();
  // the open cell (or caption), whose lines so far go on, then the rest as it comes
  if (levels_.size() > table.level + 1) {
    HeldLines& held = *levels_[table.level + 1].held;
    const std::vector<Text>& lines = held.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == 0) {
        if (rowBegun) to.Attach(U"\t");
        to.Attach(lines[0]);
      } else {
        to.WholeLine(lines[i], LineUse::StandsAsItIs);
      }
      to.GoOnWithLine();
    }
    held.Lines().clear();
    held.Forward(to);
  }
}

}  // namespace sorvane
