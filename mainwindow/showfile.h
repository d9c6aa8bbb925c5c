// The main window ShowFile: the text area, the strip of labels and controls above it, and the
// menus; the option, clipboard and text commands behind them; start-up and the command line.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSize>
#include <functional>
#include <optional>
#include <string>

#include "filehost.h"
#include "program/commandline.h"
#include "program/host.h"
#include "program/store.h"

class QAction;
class QCheckBox;
class QTimer;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;

namespace sorvane {

class About1;
class GetFile;
class Platform;

// The text area. Pasting while nobody owns the X11 clipboard hands Qt mime data without any
// format, which Qt's own insertion does not survive; such data is refused here. It says when the
// user has cut or copied a selection to the clipboard, or pasted from it, by a key or from its
// context menu.
class GuardedTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 signals:
  void CutOrCopied();
  void Pasted();

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The message line. Screen readers are told that it is an alert, and its caption is its name, so
// that every new message is announced.
class MessageLine : public QLabel {
  Q_OBJECT

 public:
  explicit MessageLine(QWidget* parent);
};

class ShowFile : public QMainWindow, public Host, public FileDialogHost {
  Q_OBJECT

 public:
  ShowFile(Store& store, Platform& platform);
  ~ShowFile() override;

  // Start-up before the window is first shown: the defaults, the command line, the greeting.
  // For a quiet run nothing more; otherwise the monospaced-font check as well.
  void StartUp(const CommandLineText& commandLine);
  // The quiet run's conversion of the clipboard's text. The clipboard is left as it is: the
  // result is in ConvertedText.
  enum class QuietOutcome {
    Converted,
    Refused,   // the conversion refused the text (too long) and said so
    NoText,    // "No text to convert!"
    NoAnswer,  // the program that holds the clipboard did not answer, as a message said
  };
  QuietOutcome ConvertClipboardQuietly();
  void ApplyCommandLine();
  void CheckMonospaceFont();
  // Opens `fileName` as File > Open opens the file chosen in the dialog, with its messages; a
  // page's name (".htm", ".html") first switches to HTML mode, as the HTML item does. The
  // dialog then starts in the file's directory.
  void OpenFileAtStart(const Text& fileName);

  // Sizes the text area for a window of the given outer size in pixels.
  void ResizeRule(int outerWidth, int outerHeight);
  // The frame around the client area (outer minus client size). Measured from the window
  // manager unless set; tests set it.
  void SetFrameSize(QSize frame) { frameSize_ = frame; }
  QSize FrameSize() const;

  // Host: the window as the conversions see it.
  void CloseFileDialog() override;
  Text StatusLabel() const override;
  void SetStatusLabel(const Text& caption) override;
  void SetMessageLine(const Text& caption) override;
  bool MarkedTextOnly() const override;
  Text PrestringBox() const override;
  Text TextArea() const override;
  void SetTextArea(const Text& text) override;
  Text ClipboardText() override;
  void ClearClipboard() override;
  void SetClipboardText(const Text& text) override;
  void SendCopyKeystroke() override;
  void SendPasteKeystroke() override;
  void Beep() override;
  void ShowMessage(const Text& message) override;

  // FileDialogHost: the window as the file dialog sees it. ConvertWorkText settles the
  // clipboard first, as every command that converts does.
  Store& SharedStore() override { return store_; }
  Platform& SharedPlatform() override { return platform_; }
  Text TextAreaText() const override { return TextArea(); }
  void ConvertWorkText() override;
  QWidget* MainWindow() override { return this; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The commands, named for their menu items and controls.
  void new_Click();
  void OpenFile_Click();
  void SaveAs_Click();
  void Close_Click();
  void PasteAsAll_Click();
  void ShowClip_Click();
  void CopyToClip_Click();
  void HTML_Click();
  void ToDefaults_Click();
  void KeepPre_Click();
  void RemInt_Click();
  void RemAll_Click();
  void NLatCaps_Click();
  void CapNLAfter_Click();
  void NoCapNL_Click();
  void NrKeep_Click();
  void NrAfter_Click();
  void NrRem_Click();
  void short_Click();
  void KeepTABs_Click();
  void WrapLines_Click();
  // The wrapping item's caption, which names the width.
  static QString WrapCaption(int width);
  void ConHex_Click();
  void WholeMails_Click();
  void PdfCopy_Click();
  void ShowTags_Click();
  void BrowserLayout_Click();
  void MonoSpace_Click();
  void LargeFont_Click();
  void SeeHelp_Click();
  void About_Click();
  void Command3_Click();
  void Check1_Click(bool ticked);
  void Text1_Change();
  void Text2_Change();

  // The clipboard's mirror of the text area. A user's cut or copy holds the clipboard until the
  // next paste, a command that reads the clipboard or converts, or the end; other changes reach
  // the clipboard once the user pauses, at once when the window loses the focus, and at once
  // when a command makes them.
  void HoldClipboard();
  void EndHoldAfterPaste();
  // The whole text to the clipboard now, when it changed since the clipboard last got it and
  // no hold is on.
  void MirrorTextArea();
  // Before a command that reads the clipboard or converts: the hold ends (the command reads the
  // held text), or else the clipboard is brought up to date.
  void SettleClipboard();
  // Runs `change`, a change of the text area by the program itself or a keystroke it injects.
  void ProgramChange(const std::function<void()>& change);

  void BuildControls();
  void BuildMenus();
  QMenu* AddMenu(QMenu* parent, QMenu*& member, const char* name, const QString& caption);
  QAction* AddItem(QMenu* menu, QAction*& member, const char* name, const QString& caption,
                   const QKeySequence& shortcut, std::optional<bool> checked,
                   void (ShowFile::*command)());
  bool IsMenuShortcut(const QKeySequence& keys) const;
  bool LeavesClipboardAlone() const;
  void ApplyResizeRule();
  void ApplyInitialOuterSize();
  // The red of the message line and the hint, readable on the window's background.
  void ShowRedTexts();
  // The items that work from every window of the program: F1 and Ctrl+Q.
  void ShareProgramKeys(QWidget* window);
  // The file dialog, created at first use.
  void CreateFileDialog();

  // Whether the status label shows the mode before the clipboard is converted.
  enum class ModeFirst { Shown, NotShown };
  // The two convert commands: the clipboard's text converted in the current mode, or
  // `noTextMessage` when the clipboard holds none.
  void ConvertClipboard(const QString& noTextMessage, ModeFirst modeFirst);
  // The clipboard read for a command. False when the program that holds the clipboard did not
  // answer: the message has been shown, and the command stops. `page`: the page the clipboard
  // offers as HTML, decoded as a page's bytes are, with CR LF breaks; none when it offers no
  // HTML, or HTML without a single character.
  bool ReadClipboardText(Text& text);
  bool ReadClipboardPage(std::optional<Text>& page);
  void ShowClipboardNoAnswer();

  // The three-way groups. Select sets the setting, then marks it: the chosen item checked, the
  // others unchecked, the head's caption naming it.
  void SelectPrestringMode(const std::string& mode);
  void SelectCapMode(const std::string& mode);
  void SelectNumberMode(const std::string& mode);
  void MarkPrestringMode(const std::string& mode);
  void MarkCapMode(const std::string& mode);
  void MarkNumberMode(const std::string& mode);

  // The ways the three callers of the layout switch differ. The mode switch gives the caption
  // of OpenFile its access letter ("&Open .HTM file"); the reset and the command line's letters
  // do not ("Open .HTM file").
  enum class OpenCaption { WithAccessLetter, Plain };
  // The mode switch and the reset hide "Keep NL at indented line start" in HTML mode; after the
  // letters "H" or "h" it stays shown.
  enum class IndentItem { FollowsMode, StaysShown };
  // The TXT or the HTML layout: the HTML check mark, the caption of OpenFile, which option
  // items and controls are shown, and the mode in the status label. No setting is changed.
  void ShowModeLayout(bool html, OpenCaption openCaption, IndentItem indentItem);
  void ShowModeInStatusLabel();

  // WorkText converted in the current mode.
  void ConvertInMode();
  void ConvertAgainPlain();
  void ConvertAgainByMode();
  void ConvertAgainHtml();
  void ShowOptionLetters(const OptionLetters& letters);
  // Takes in the file named on the command line; `page`: read the charset a page declares.
  void LoadNamedFile(const Text& fileName, bool page);

  // The controls.
  GuardedTextEdit* Text1 = nullptr;  // the text area: the user's text, before and after conversion
  MessageLine* Label1 = nullptr;     // the red message line: greetings, hints, notes
  QLabel* Label2 = nullptr;          // the status label, "TXT mode": the mode or the text's state
  QLabel* Label3 = nullptr;          // "To convert, press Ctrl-B", seen while Command3 is hidden
  QPushButton* Command3 = nullptr;   // "Convert ClipBoard"
  QLabel* Label5 = nullptr;          // "Prestring:", the caption of Text2
  QLineEdit* Text2 = nullptr;        // the prestring box
  QCheckBox* Check1 = nullptr;       // "Marked text only"
  QFrame* Line1 = nullptr;           // the line after the status label
  QFrame* Line2 = nullptr;           // the line after the message line

  // The menus and their items with their captions ("new" and "short" carry a trailing
  // underscore as C++ members).
  QMenu* File = nullptr;             // "File"
  QAction* new_ = nullptr;           // "New"
  QAction* OpenFile = nullptr;       // "Open TXT file", then "Open .TXT file"/"Open .HTM file"
  QAction* SaveAs = nullptr;         // "Save As"
  QAction* Close = nullptr;          // "Close"
  QMenu* Editx = nullptr;            // "Edit"
  QAction* PasteAsAll = nullptr;     // "Convert ClipBoard" ("Convert marked text" when ticked)
  QAction* ShowClip = nullptr;       // "Restore unconverted"
  QAction* CopyToClip = nullptr;     // "Copy All"
  QMenu* Options = nullptr;          // "Options"
  QAction* HTML = nullptr;           // "HTML mode"
  QAction* ToDefaults = nullptr;     // "Reset to Defaults" ("Reset to Your Defaults")
  QMenu* PreHead = nullptr;          // "Prestrings:            Leave 1st", as chosen
  QAction* KeepPre = nullptr;        // "Keep all"
  QAction* RemInt = nullptr;         // "Leave 1st"
  QAction* RemAll = nullptr;         // "Remove all"
  QMenu* CapHead = nullptr;          // "CAP at line start: Leave NL after .:?!", as chosen
  QAction* NLatCaps = nullptr;       // "CAPs: Keep NL before"
  QAction* CapNLAfter = nullptr;     // "     -     : Leave NL after .:?!"
  QAction* NoCapNL = nullptr;        // "     -     : Remove NL before"
  QMenu* NrStart = nullptr;          // "No.  at line start: Leave NL after .:?!", as chosen
  QAction* NrKeep = nullptr;         // "No.: Keep NL before"
  QAction* NrAfter = nullptr;        // "   -   : Leave NL after .:?!"
  QAction* NrRem = nullptr;          // "   -   : Remove NL before"
  QAction* short_ = nullptr;         // "Keep NL after short lines "
  QAction* KeepTABs = nullptr;       // "Keep NL at indented line start"
  QAction* WrapLines = nullptr;      // "Wrap lines at 72", or at the command line's width
  QAction* ConHex = nullptr;         // "Convert "=FF" type hex codes"
  QAction* WholeMails = nullptr;     // "Read whole mails"
  QAction* PdfCopy = nullptr;        // "Clean up a PDF cop&y"
  QAction* ShowTags = nullptr;       // "Show format tags"
  QAction* BrowserLayout = nullptr;  // "Browser layout"
  QMenu* View = nullptr;             // "View"
  QAction* MonoSpace = nullptr;      // "Monospaced font"
  QAction* LargeFont = nullptr;      // "Large Font"
  QMenu* Help = nullptr;             // "Help"
  QAction* SeeHelp = nullptr;        // "Help"
  QAction* About = nullptr;          // "About"

  // The message line's caption when "Marked text only" was ticked.
  QString SavedStatusText;

  Store& store_;
  Platform& platform_;
  CommandLineText commandLine_;
  std::optional<QSize> frameSize_;
  // The initial size is an outer size; until the frame is known it stands for the client size.
  bool initialOuterSizePending_ = true;
  QPointer<GetFile> getFile_;
  QPointer<About1> about_;

  QTimer* clipboardPause_ = nullptr;  // runs from a user's change until the pause is long enough
  bool clipboardHeld_ = false;        // a user's cut or copy holds the clipboard
  bool clipboardStale_ = false;       // the text area changed since the clipboard last got it
  bool programChange_ = false;        // the program itself is changing the text area
};

}  // namespace sorvane
