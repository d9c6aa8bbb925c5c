// The conversion drivers: they move the text between the passes and the window. The plain-text
// driver checks the length, narrows the work to the marked text when asked, and publishes the
// result in the text area, on the clipboard and in the labels.
#include "program/driver.h"

#include <cstddef>
#include <utility>

#include "pipeline/chain.h"
#include "pipeline/conversion.h"
#include "pipeline/pieces.h"
#include "reflow/reflow.h"

namespace sorvane {

namespace {

const Text EditingHint =
    U"The text may be edited:     Cut: Ctrl-X,; Copy: Ctrl-C; Paste: Ctrl-V; Undo: Ctrl-Z.";

// The two-line message of a text that does not fit into the text area.
Text TooLongMessage(size_t length, int maxLength) {
  return U"Text too long: " + DecimalText(static_cast<long long>(length)) + U" char." + CrLf() +
         U"Max. text length: " + DecimalText(maxLength) + U" char.";
}

// The conversion run shared by the whole-text and the marked-text path: the passes, then the
// result on the clipboard, in the labels and (for a whole text) in the text area.
void ConversionRun(Text& text, Store& store, Host& host) {
  store.Prestring = host.PrestringBox();
  RunPlainPasses(text, store);
  // An empty result leaves the clipboard as it was.
  if (!text.empty()) {
    host.ClearClipboard();
    host.SetClipboardText(text);
  }
  host.SetMessageLine(EditingHint);
  if (!store.MarkedConversion) host.SetTextArea(text);
  host.SetStatusLabel(U"Converted:");
  store.ConvertedText = text;
}

// The marked text is fetched through the clipboard with a copy keystroke to the focused
// control and its conversion pasted back over the selection. Returns false when nothing was
// marked; the clipboard then holds again what it held before.
bool ConvertMarkedText(Text& text, Store& store, Host& host) {
  const Text savedClipboard = host.ClipboardText();
  host.ClearClipboard();
  host.SendCopyKeystroke();
  Text marked = host.ClipboardText();
  if (marked.empty()) {
    host.Beep();
    if (!savedClipboard.empty()) host.SetClipboardText(savedClipboard);
    host.ShowMessage(U"No text marked!");
    return false;
  }
  text = std::move(marked);
  store.MarkedConversion = true;
  ConversionRun(text, store, host);
  store.MarkedConversion = false;
  host.SendPasteKeystroke();
  text = host.TextArea();
  host.ClearClipboard();
  host.SetClipboardText(text);
  return true;
}

// `text` converted by the chain of `plan`, fed it whole.
void ConvertWhole(Text& text, const Store& store, const ChainPlan& plan) {
  TextCollector result;
  result.text.reserve(text.size());  // (the passes seldom lengthen a text)
  PassChain chain = ConversionChain(store, plan, result);
  FeedWhole(text, chain);
  text = std::move(result.text);
}

// A first run through the stages before the reflow learns what it must know of the text it
// reads before it begins: `LongestLine`, and the words for the clean-up of a PDF copy.
// The survey also records the lines the clean-up of a PDF copy removes, so that the conversion
// removes them without deciding again.
void SurveyForReflow(const Text& text, const Store& store, ReflowSurvey& survey,
                     PdfCopyDecisions& decisions) {
  ChainPlan plan;
  plan.end = ChainEnd::BeforeReflow;
  plan.pdfDecisionsOut = &decisions;
  PassChain chain = ConversionChain(store, plan, survey);
  FeedWhole(text, chain);
}

}  // namespace

void RunPlainPasses(Text& text, const Store& store) {
  ReflowSurvey survey(store);
  PdfCopyDecisions decisions;
  SurveyForReflow(text, store, survey, decisions);
  ChainPlan plan;
  plan.longestLine = survey.LongestLine();
  plan.words = survey.Words();
  plan.pdfDecisions = &decisions;
  ConvertWhole(text, store, plan);
}

void RunHtmlPasses(Text& text, const Store& store, const CharacterNameTable& table) {
  ChainPlan plan;
  plan.mode = ConversionMode::Html;
  plan.names = &table;
  ConvertWhole(text, store, plan);
}

bool ConvertPlainText(Text& text, Store& store, Host& host) {
  host.CloseFileDialog();
  const Text previousStatus = host.StatusLabel();
  host.SetStatusLabel(U"Converting!");
  if (text.size() > static_cast<size_t>(store.MaxTextLength)) {
    host.ShowMessage(TooLongMessage(text.size(), store.MaxTextLength));
    host.SetStatusLabel(previousStatus);
    return false;
  }
  if (!host.MarkedTextOnly()) {
    ConversionRun(text, store, host);
    return true;
  }
  if (ConvertMarkedText(text, store, host)) return true;
  host.SetStatusLabel(previousStatus);
  return false;
}

void RunHtmlConversion(Text& text, const Store& store) {
  CharacterNameTable table;
  LoadCharacterNames(table, store.DataDirectories);
  RunHtmlPasses(text, store, table);
}

void ConvertHtmlText(Text& text, Store& store, Host& host) {
  host.CloseFileDialog();
  store.UnconvertedText = text;
  RunHtmlConversion(text, store);
  host.SetStatusLabel(U"Converted:");
  host.SetTextArea(text);
}

}  // namespace sorvane
