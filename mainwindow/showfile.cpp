// The main window ShowFile: its controls and menus, the layouts of TXT and HTML mode, the resize
// rule and the fonts of the text area. The commands live in commands.cpp, start-up in
// startup.cpp.
#include "showfile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>

#include "about1.h"
#include "accessibility.h"
#include "contrast.h"
#include "fonts.h"
#include "getfile.h"
#include "platform.h"
#include "qttext.h"
#include "twips.h"

namespace sorvane {

namespace {

// The window's initial outer size.
constexpr QSize InitialSize(Pixels(7548), Pixels(4788));

// The text area keeps these margins (width, height) to the window's outer size; a smaller
// window leaves it one twip in the short direction.
constexpr QSize TextAreaMargins(340, 1500);

constexpr double LargeFontSize = 9.6;
constexpr double SmallFontSize = 7.8;
constexpr int StatusFontSize = 12;

// A user's changes reach the clipboard once typing has paused this long: a burst of keys gives
// a clipboard history one entry, and a long text is not copied at every key.
constexpr std::chrono::milliseconds ClipboardPause(300);

void Place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsRect(left, top, width, height));
}

// The red texts are small: they keep 4.5:1 to the window's background, as the other texts do.
// Pure red falls short of it on a light window (3.5:1 on light grey) and is darkened there; on a
// dark window it is lightened.
constexpr double RedContrast = 4.5;

// A menu bar whose height is a whole number of device pixels. At a fractional scale factor a
// bar of, say, 19 pixels would put the client area, and with it the controls, between device
// pixels, where the edges of their frames are lost; a pixel or two more keeps them whole.
class WholePixelMenuBar : public QMenuBar {
 public:
  using QMenuBar::QMenuBar;

  QSize sizeHint() const override { return Rounded(QMenuBar::sizeHint()); }
  QSize minimumSizeHint() const override { return Rounded(QMenuBar::minimumSizeHint()); }
  int heightForWidth(int width) const override {
    return RoundedHeight(QMenuBar::heightForWidth(width));
  }

 protected:
  // On a screen of another scale factor the height is worked out again.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ScreenChangeInternal) updateGeometry();
    return QMenuBar::event(event);
  }

 private:
  QSize Rounded(QSize size) const {
    size.setHeight(RoundedHeight(size.height()));
    return size;
  }

  int RoundedHeight(int height) const {
    if (height <= 0) return height;
    for (int candidate = height; candidate <= height + MaxWholePixelStep; ++candidate) {
      if (IsWholeDevicePixels(candidate, devicePixelRatioF())) return candidate;
    }
    return height;
  }
};

// The message line as screen readers see it: an alert whose name is the message shown.
class MessageLineAccessible : public QAccessibleWidget {
 public:
  explicit MessageLineAccessible(MessageLine* line)
      : QAccessibleWidget(line, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* MessageLineInterface(const QString& /*className*/, QObject* object) {
  if (auto* line = qobject_cast<MessageLine*>(object)) return new MessageLineAccessible(line);
  return nullptr;
}

// A vertical line at `x` from `top` to `bottom`.
QFrame* VerticalLine(QWidget* parent, const char* name, int x, int top, int bottom) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(Pixels(x) - 1, Pixels(top), 3, Pixels(bottom - top));
  return line;
}

}  // namespace

MessageLine::MessageLine(QWidget* parent) : QLabel(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&MessageLineInterface);
    return true;
  }();
  (void)factoryInstalled;
}

bool GuardedTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && !source->formats().isEmpty() &&
         QPlainTextEdit::canInsertFromMimeData(source);
}

void GuardedTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || source->formats().isEmpty()) return;
  QPlainTextEdit::insertFromMimeData(source);
}

void GuardedTextEdit::keyPressEvent(QKeyEvent* event) {
  const bool cutsOrCopies =
      (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy)) &&
      textCursor().hasSelection();
  const bool pastes = event->matches(QKeySequence::Paste);
  QPlainTextEdit::keyPressEvent(event);
  if (cutsOrCopies) emit CutOrCopied();
  if (pastes) emit Pasted();
}

// The standard menu; its cut, copy and paste say so once they have done their work.
void GuardedTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    const QString name = action->objectName();
    if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-copy")) {
      connect(action, &QAction::triggered, this, &GuardedTextEdit::CutOrCopied);
    } else if (name == QLatin1String("edit-paste")) {
      connect(action, &QAction::triggered, this, &GuardedTextEdit::Pasted);
    }
  }
  menu->popup(event->globalPos());
}

ShowFile::ShowFile(Store& store, Platform& platform) : store_(store), platform_(platform) {
  setObjectName(QStringLiteral("ShowFile"));
  setWindowTitle(QString::fromLatin1(ProductName));
  setWindowIcon(QIcon(QStringLiteral(":/sorvane.png")));
  setMenuBar(new WholePixelMenuBar(this));
  ReadMenuCaptionsWithoutMarks();
  BuildControls();
  BuildMenus();
  move(Pixels(48), Pixels(624));
  // The client size until the frame is known (ApplyInitialOuterSize).
  resize(InitialSize);
}

ShowFile::~ShowFile() {
  delete getFile_;
  delete about_;
}

void ShowFile::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);

  Text1 = new GuardedTextEdit(client);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves on to the other controls; Ctrl+Tab types a tab (eventFilter).
  Text1->setTabChangesFocus(true);
  Text1->setAccessibleName(QStringLiteral("Text area"));
  Text1->setAccessibleDescription(QStringLiteral(
      "Your text before and after conversion. Every change is copied to the clipboard."));
  QPalette palette = Text1->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  Text1->setPalette(palette);
  Text1->setFont(QFont(ProportionalFont));
  Place(Text1, 120, 720, 7332, 3972);

  Label1 = new MessageLine(client);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAccessibleDescription(QStringLiteral("Message line"));
  Label1->setWordWrap(true);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(Label1, 2040, 120, 2412, 612);

  Label2 = new QLabel(QStringLiteral("TXT mode"), client);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setTextFormat(Qt::PlainText);
  Label2->setFont(BoldFont(StatusFontSize));
  Label2->setAccessibleDescription(QStringLiteral("Status"));
  Place(Label2, 120, 360, 1752, 372);

  // Made before the button so that the button covers it: it is seen only while the button is
  // hidden, and it is hidden itself while the button is shown, so that no screen reader reads
  // it from beneath the button.
  Label3 = new QLabel(QStringLiteral("To convert, press Ctrl-B"), client);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  Place(Label3, 5820, 240, 1452, 372);
  Label3->hide();

  Command3 = new QPushButton(QStringLiteral("Convert ClipBoard"), client);
  Command3->setObjectName(QStringLiteral("Command3"));
  Place(Command3, 5700, 240, 1692, 372);

  Label5 = new QLabel(QStringLiteral("Prestring:"), client);
  Label5->setObjectName(QStringLiteral("Label5"));
  Place(Label5, 4620, 60, 912, 252);

  Text2 = new QLineEdit(QStringLiteral(">"), client);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setAccessibleName(QStringLiteral("Prestring"));
  Label5->setBuddy(Text2);
  Place(Text2, 4620, 300, 972, 312);

  Check1 = new QCheckBox(QStringLiteral("Marked text only"), client);
  Check1->setObjectName(QStringLiteral("Check1"));
  // A click leaves the focus, and with it the selection that Ctrl+B converts, in the text area;
  // Tab still reaches the box.
  Check1->setFocusPolicy(Qt::TabFocus);
  Place(Check1, 5760, 0, 1872, 252);

  // The strip's captions and messages in the font its layout was drawn for.
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label1, Label3, Label5, Text2, Check1, Command3}) {
    control->setFont(LayoutFont());
  }
  Line1 = VerticalLine(client, "Line1", 1980, 60, 660);
  Line2 = VerticalLine(client, "Line2", 4500, 60, 660);
  // The lines only divide the strip: nothing to read.
  MarkDecorative(Line1);
  MarkDecorative(Line2);
  ShowRedTexts();

  setTabOrder(Text1, Command3);
  setTabOrder(Command3, Text2);
  setTabOrder(Text2, Check1);

  // The menu's shortcuts win over the editors' own key bindings.
  Text1->installEventFilter(this);
  Text2->installEventFilter(this);

  clipboardPause_ = new QTimer(this);
  clipboardPause_->setSingleShot(true);
  clipboardPause_->setInterval(ClipboardPause);
  connect(clipboardPause_, &QTimer::timeout, this, &ShowFile::MirrorTextArea);
  connect(Text1, &QPlainTextEdit::textChanged, this, &ShowFile::Text1_Change);
  connect(Text1, &GuardedTextEdit::CutOrCopied, this, &ShowFile::HoldClipboard);
  connect(Text1, &GuardedTextEdit::Pasted, this, &ShowFile::EndHoldAfterPaste);
  connect(Text2, &QLineEdit::textChanged, this, &ShowFile::Text2_Change);
  connect(Check1, &QCheckBox::toggled, this, &ShowFile::Check1_Click);
  connect(Command3, &QPushButton::clicked, this, &ShowFile::Command3_Click);
}

// The whole menu tree, in the order the user sees it.
void ShowFile::BuildMenus() {
  const std::optional<bool> plain;  // an item without a check mark
  const QKeySequence none;
  auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

  AddMenu(nullptr, File, "File", QStringLiteral("&File"));
  AddItem(File, new_, "new", QStringLiteral("&New"), ctrl(Qt::Key_N), plain, &ShowFile::new_Click);
  AddItem(File, OpenFile, "OpenFile", QStringLiteral("&Open TXT file"), ctrl(Qt::Key_O), plain,
          &ShowFile::OpenFile_Click);
  AddItem(File, SaveAs, "SaveAs", QStringLiteral("&Save As"), ctrl(Qt::Key_S), plain,
          &ShowFile::SaveAs_Click);
  File->addSeparator()->setObjectName(QStringLiteral("rule2"));
  AddItem(File, Close, "Close", QStringLiteral("&Close"), ctrl(Qt::Key_Q), plain,
          &ShowFile::Close_Click);

  AddMenu(nullptr, Editx, "Editx", QStringLiteral("&Edit"));
  AddItem(Editx, PasteAsAll, "PasteAsAll", QStringLiteral("&Convert ClipBoard"), ctrl(Qt::Key_B),
          plain, &ShowFile::PasteAsAll_Click);
  AddItem(Editx, ShowClip, "ShowClip", QStringLiteral("Restore &unconverted"), ctrl(Qt::Key_U),
          plain, &ShowFile::ShowClip_Click);
  AddItem(Editx, CopyToClip, "CopyToClip", QStringLiteral("Copy &All"), ctrl(Qt::Key_A), plain,
          &ShowFile::CopyToClip_Click);

  AddMenu(nullptr, Options, "Options", QStringLiteral("&Options"));
  AddItem(Options, HTML, "HTML", QStringLiteral("&HTML mode"), ctrl(Qt::Key_H), false,
          &ShowFile::HTML_Click);
  AddItem(Options, ToDefaults, "ToDefaults", QStringLiteral("Reset to &Defaults"), ctrl(Qt::Key_D),
          plain, &ShowFile::ToDefaults_Click);
  Options->addSeparator()->setObjectName(QStringLiteral("linie0"));
  AddMenu(Options, PreHead, "PreHead", QStringLiteral("&Prestrings:            Leave 1st"));
  AddItem(PreHead, KeepPre, "KeepPre", QStringLiteral("&Keep all"), none, false,
          &ShowFile::KeepPre_Click);
  AddItem(PreHead, RemInt, "RemInt", QStringLiteral("&Leave 1st"), none, true,
          &ShowFile::RemInt_Click);
  AddItem(PreHead, RemAll, "RemAll", QStringLiteral("&Remove all"), none, false,
          &ShowFile::RemAll_Click);
  AddMenu(Options, CapHead, "CapHead", QStringLiteral("&CAP at line start: Leave NL after .:?!"));
  AddItem(CapHead, NLatCaps, "NLatCaps", QStringLiteral("CAPs: &Keep &NL before"), none, false,
          &ShowFile::NLatCaps_Click);
  AddItem(CapHead, CapNLAfter, "CapNLAfter", QStringLiteral("     -     : &Leave NL after .:?!"),
          none, true, &ShowFile::CapNLAfter_Click);
  AddItem(CapHead, NoCapNL, "NoCapNL", QStringLiteral("     -     : &Remove NL before"), none,
          false, &ShowFile::NoCapNL_Click);
  AddMenu(Options, NrStart, "NrStart", QStringLiteral("&No.  at line start: Leave NL after .:?!"));
  AddItem(NrStart, NrKeep, "NrKeep", QStringLiteral("No.: &Keep NL before"), none, false,
          &ShowFile::NrKeep_Click);
  AddItem(NrStart, NrAfter, "NrAfter", QStringLiteral("   -   : &Leave NL after .:?!"), none, true,
          &ShowFile::NrAfter_Click);
  AddItem(NrStart, NrRem, "NrRem", QStringLiteral("   -   : &Remove NL before"), none, false,
          &ShowFile::NrRem_Click);
  AddItem(Options, short_, "short", QStringLiteral("Keep NL after &short lines "), none, false,
          &ShowFile::short_Click);
  AddItem(Options, KeepTABs, "KeepTABs", QStringLiteral("Keep NL at &indented line start"), none,
          false, &ShowFile::KeepTABs_Click);
  AddItem(Options, WrapLines, "WrapLines", WrapCaption(store_.WrapWidth), none, false,
          &ShowFile::WrapLines_Click);
  AddItem(Options, ConHex, "ConHex", QStringLiteral("Convert \"=FF\" type he&x codes"), none, false,
          &ShowFile::ConHex_Click);
  AddItem(Options, WholeMails, "WholeMails", QStringLiteral("Read whole &mails"), none, false,
          &ShowFile::WholeMails_Click);
  AddItem(Options, PdfCopy, "PdfCopy", QStringLiteral("Clean up a PDF cop&y"), none, false,
          &ShowFile::PdfCopy_Click);
  AddItem(Options, ShowTags, "ShowTags", QStringLiteral("Show &format tags"), ctrl(Qt::Key_T),
          false, &ShowFile::ShowTags_Click);
  ShowTags->setVisible(false);
  AddItem(Options, BrowserLayout, "BrowserLayout", QStringLiteral("&Browser layout"),
          ctrl(Qt::Key_L), false, &ShowFile::BrowserLayout_Click);
  BrowserLayout->setVisible(false);

  AddMenu(nullptr, View, "View", QStringLiteral("&View"));
  AddItem(View, MonoSpace, "MonoSpace", QStringLiteral("&Monospaced font"), ctrl(Qt::Key_M), false,
          &ShowFile::MonoSpace_Click);
  AddItem(View, LargeFont, "LargeFont", QStringLiteral("Large &Font"), ctrl(Qt::Key_F), false,
          &ShowFile::LargeFont_Click);

  AddMenu(nullptr, Help, "Help", QStringLiteral("&Help"));
  AddItem(Help, SeeHelp, "SeeHelp", QStringLiteral("&Help"), QKeySequence(Qt::Key_F1), plain,
          &ShowFile::SeeHelp_Click);
  AddItem(Help, About, "About", QStringLiteral("&About"), none, plain, &ShowFile::About_Click);
}

// A submenu of `parent`, or of the menu bar; its name is set on the menu and on the item that
// opens it.
QMenu* ShowFile::AddMenu(QMenu* parent, QMenu*& member, const char* name, const QString& caption) {
  member = parent != nullptr ? parent->addMenu(caption) : menuBar()->addMenu(caption);
  member->setObjectName(QString::fromLatin1(name));
  member->menuAction()->setObjectName(QString::fromLatin1(name));
  return member;
}

// An item with a check mark when `checked` holds a value. The command decides by the check
// mark as it stands, so the mark Qt flips on a click is put back before the command runs.
QAction* ShowFile::AddItem(QMenu* menu, QAction*& member, const char* name, const QString& caption,
                           const QKeySequence& shortcut, std::optional<bool> checked,
                           void (ShowFile::*command)()) {
  QAction* item = menu->addAction(caption);
  member = item;
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(shortcut);
  if (checked.has_value()) {
    item->setCheckable(true);
    item->setChecked(*checked);
  }
  connect(item, &QAction::triggered, this, [this, item, command] {
    if (item->isCheckable()) item->setChecked(!item->isChecked());
    (this->*command)();
  });
  return item;
}

bool ShowFile::IsMenuShortcut(const QKeySequence& keys) const {
  const QList<QAction*> items = findChildren<QAction*>();
  return std::any_of(items.begin(), items.end(),
                     [&keys](const QAction* item) { return item->shortcut() == keys; });
}

bool ShowFile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
      Text1->insertPlainText(QStringLiteral("\t"));
      return true;
    }
  }
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsMenuShortcut(QKeySequence(key->keyCombination()))) {
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

QSize ShowFile::FrameSize() const {
  if (frameSize_.has_value()) return *frameSize_;
  return frameGeometry().size() - size();
}

void ShowFile::ResizeRule(int outerWidth, int outerHeight) {
  const int height = std::max(outerHeight * TwipsPerPixel, TextAreaMargins.height() + 1);
  const int width = std::max(outerWidth * TwipsPerPixel, TextAreaMargins.width() + 1);
  const QSize area(std::max(1, Pixels(width - TextAreaMargins.width())),
                   std::max(1, Pixels(height - TextAreaMargins.height())));
  Text1->resize(WholePixelFrameSize(area, devicePixelRatioF()));
}

void ShowFile::ApplyResizeRule() {
  ApplyInitialOuterSize();
  const QSize outer = size() + FrameSize();
  ResizeRule(outer.width(), outer.height());
}

// Once the window is shown and its frame known, the initial size becomes the outer size. Without
// a frame the client size stands; a window sized otherwise in the meantime keeps that size.
void ShowFile::ApplyInitialOuterSize() {
  if (!initialOuterSizePending_ || !isVisible()) return;
  if (size() != InitialSize) {
    initialOuterSizePending_ = false;
    return;
  }
  const QSize frame = FrameSize();
  if (frame.isNull()) return;
  initialOuterSizePending_ = false;
  resize(InitialSize - frame);
}

void ShowFile::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  ApplyResizeRule();
}

void ShowFile::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ApplyResizeRule();
}

// A window manager adds its frame after the first resize and reports it with a move; the
// outer size is then known for the first time.
void ShowFile::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  ApplyResizeRule();
}

// A palette chosen while the program runs (a dark theme) gets red texts that suit it. A window
// that loses the focus leaves its text on the clipboard for the program the user turns to.
void ShowFile::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ShowRedTexts();
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) MirrorTextArea();
}

void ShowFile::ShowRedTexts() {
  // The labels lie on the window's own background.
  const QColor window = palette().color(QPalette::Window);
  const QColor red = KeepContrast(Qt::red, window, RedContrast);
  for (QLabel* label : {static_cast<QLabel*>(Label1), Label3}) {
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, red);
    label->setPalette(labelPalette);
  }
}

void ShowFile::ShareProgramKeys(QWidget* window) {
  window->addActions({SeeHelp, Close});
}

// Closing the main window ends the program: every other window goes with it. The clipboard gets
// the last changes, unless a cut or copy holds it or another program has taken it since.
void ShowFile::closeEvent(QCloseEvent* event) {
  if (clipboardStale_ && !clipboardHeld_ && platform_.ClipboardOwnedElsewhere()) {
    clipboardStale_ = false;
  }
  MirrorTextArea();
  if (getFile_) getFile_->close();
  if (about_) about_->close();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != this && window->isVisible()) window->close();
  }
  event->accept();
}

void ShowFile::Close_Click() {
  close();
}

void ShowFile::MonoSpace_Click() {
  QFont font = Text1->font();
  if (MonoSpace->isChecked()) {
    MonoSpace->setChecked(false);
    font.setFamily(ProportionalFont);
  } else {
    MonoSpace->setChecked(true);
    font.setFamily(MonospacedFont);
  }
  Text1->setFont(font);
}

void ShowFile::LargeFont_Click() {
  QFont font = Text1->font();
  if (!LargeFont->isChecked()) {
    font.setPointSizeF(LargeFontSize);
    LargeFont->setChecked(true);
  } else {
    font.setPointSizeF(SmallFontSize);
    LargeFont->setChecked(false);
  }
  Text1->setFont(font);
}

// The monospaced font is offered only when a fixed-pitch font stands for "Courier New".
void ShowFile::CheckMonospaceFont() {
  QFont font = Text1->font();
  font.setFamily(MonospacedFont);
  Text1->setFont(font);
  if (!QFontInfo(Text1->font()).fixedPitch()) MonoSpace->setEnabled(false);
  font.setFamily(ProportionalFont);
  Text1->setFont(font);
}

void ShowFile::OpenFile_Click() {
  CreateFileDialog();
  getFile_->PrepareOpen();
}

void ShowFile::SaveAs_Click() {
  CreateFileDialog();
  getFile_->PrepareSave();
}

void ShowFile::CreateFileDialog() {
  if (getFile_) return;
  getFile_ = new GetFile(*this);
  ShareProgramKeys(getFile_);
}

void ShowFile::About_Click() {
  if (!about_) {
    about_ = new About1(platform_, store_);
    ShareProgramKeys(about_);
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// Host

void ShowFile::CloseFileDialog() {
  if (getFile_) getFile_->close();
}

Text ShowFile::StatusLabel() const {
  return PlainText(Label2->text());
}

void ShowFile::SetStatusLabel(const Text& caption) {
  Label2->setText(PlainQString(caption));
}

void ShowFile::SetMessageLine(const Text& caption) {
  Label1->setText(PlainQString(caption));
}

bool ShowFile::MarkedTextOnly() const {
  return Check1->isChecked();
}

Text ShowFile::PrestringBox() const {
  return PlainText(Text2->text());
}

Text ShowFile::TextArea() const {
  return ToText(Text1->toPlainText());
}

void ShowFile::ProgramChange(const std::function<void()>& change) {
  const bool outer = programChange_;
  programChange_ = true;
  change();
  programChange_ = outer;
}

void ShowFile::SetTextArea(const Text& text) {
  ProgramChange([&] { Text1->setPlainText(ToQString(text)); });
}

// The conversion's own reads (the marked-text path); an owner that does not answer gives an
// empty text, after its message.
Text ShowFile::ClipboardText() {
  Text text;
  ReadClipboardText(text);
  return text;
}

void ShowFile::ClearClipboard() {
  if (!LeavesClipboardAlone()) platform_.ClearClipboard();
}

void ShowFile::SetClipboardText(const Text& text) {
  if (!LeavesClipboardAlone()) platform_.SetClipboardText(ToQString(text));
}

// A quiet run's result goes to the background owner of the clipboard, which takes the
// clipboard itself; until then the other program's text stays there, so that a failed hand-off
// loses nothing.
bool ShowFile::LeavesClipboardAlone() const {
  return store_.QuietMode;
}

void ShowFile::SendCopyKeystroke() {
  ProgramChange([&] { platform_.SendKeystroke(Qt::Key_C, Qt::ControlModifier); });
}

void ShowFile::SendPasteKeystroke() {
  ProgramChange([&] { platform_.SendKeystroke(Qt::Key_V, Qt::ControlModifier); });
}

void ShowFile::Beep() {
  platform_.Beep();
}

void ShowFile::ShowMessage(const Text& message) {
  platform_.ShowMessage(ToQString(message));
}

}  // namespace sorvane
