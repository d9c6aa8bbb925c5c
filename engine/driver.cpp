// The conversion drivers: they move the text between the passes and the window.
#include "driver.h"

#include "hexcodes.h"
#include "html.h"
#include "reflow.h"

namespace sorvane {

// Hex codes are decoded first because =0D and =0A turn into real line breaks, which the reflow
// then has to weigh.
void RunPlainPasses(Text& text, const Store& store) {
  if (store.HexOption == "X") DecodeHexCodesTxt(text, store.Prestring);
  Reflow(text, store);
}

void ConvertPlainText(Text& text, Store& store, Host& host) {
  host.CloseFileDialog();
  // Must be set before the passes run: decoding compares it with the line after a soft break.
  store.Prestring = host.PrestringBox();
  RunPlainPasses(text, store);
  host.SetTextArea(text);
  host.SetStatusLabel(U"Converted:");
  store.ConvertedText = text;
}

void ConvertHtmlText(Text& text, Store& store, Host& host) {
  host.CloseFileDialog();
  store.UnconvertedText = text;
  CharacterNameTable table;
  // The result is ignored: without a readable table file the passes run with an empty table.
  LoadCharacterNames(table, store.DataDirectories);
  RunHtmlPasses(text, store, table);
  host.SetStatusLabel(U"Converted:");
  host.SetTextArea(text);
}

}  // namespace sorvane
