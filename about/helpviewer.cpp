// The help viewer window. It shows the help file with Qt's hypertext browser, which follows the
// in-page links of the contents list and keeps the Back and Forward history. A help file that
// cannot be read is reported here, in the viewer's own window.
#include "helpviewer.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSize>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "accessibility.h"
#include "contrast.h"
#include "help.h"

namespace sorvane {

namespace {

// Room for the manual's text lines and its tables without crowding the screen.
constexpr QSize ViewerSize(760, 640);

// Links are small text like the rest: under a dark palette its link colour may be too dark.
constexpr double LinkContrast = 4.5;

QToolButton* MakeButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setObjectName(name);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

bool CanRead(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

}  // namespace

QString HelpViewer::MissingFileMessage(const QString& helpFile) {
  return QStringLiteral("The help file \"%1\" cannot be opened.").arg(helpFile);
}

HelpViewer::HelpViewer(const QString& helpFile) : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("HelpViewer"));
  SetAccessibleRole(this, QAccessible::Window);
  setWindowTitle(QStringLiteral("Sorvane Help"));
  resize(ViewerSize);

  ContentsButton = MakeButton(QStringLiteral("&Contents"), QStringLiteral("ContentsButton"), this);
  BackButton = MakeButton(QStringLiteral("&Back"), QStringLiteral("BackButton"), this);
  ForwardButton = MakeButton(QStringLiteral("&Forward"), QStringLiteral("ForwardButton"), this);
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("Browser"));
  Browser->setOpenLinks(true);
  Browser->setOpenExternalLinks(false);
  MarkDocument(Browser);
  Browser->setAccessibleName(QStringLiteral("Help page"));
  // The page fills the window below the buttons and needs no frame; a frame in a layout's
  // place may also fall between device pixels at fractional scale factors.
  Browser->setFrameShape(QFrame::NoFrame);

  FindLabel = new QLabel(QStringLiteral("F&ind:"), this);
  FindLabel->setObjectName(QStringLiteral("FindLabel"));
  FindBox = new QLineEdit(this);
  FindBox->setObjectName(QStringLiteral("FindBox"));
  FindBox->setAccessibleName(QStringLiteral("Find in the page"));
  FindBox->setClearButtonEnabled(true);
  FindLabel->setBuddy(FindBox);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ContentsButton);
  buttons->addWidget(BackButton);
  buttons->addWidget(ForwardButton);
  buttons->addStretch();
  buttons->addWidget(FindLabel);
  buttons->addWidget(FindBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Browser);

  BackButton->setEnabled(false);
  ForwardButton->setEnabled(false);
  connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QWidget::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QWidget::setEnabled);
  connect(BackButton, &QToolButton::clicked, Browser, &QTextBrowser::backward);
  connect(ForwardButton, &QToolButton::clicked, Browser, &QTextBrowser::forward);
  connect(ContentsButton, &QToolButton::clicked, Browser, &QTextBrowser::home);
  // Closed like other viewers: Escape or Ctrl+W.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  }

  // Finding: Ctrl+F goes to the find box, F3 and Enter find the next place, Shift+F3 the one
  // before; typing finds as it goes.
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
    FindBox->setFocus(Qt::ShortcutFocusReason);
    FindBox->selectAll();
  });
  connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
          [this] { FindNext(false); });
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
          [this] { FindNext(true); });
  connect(FindBox, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
  connect(FindBox, &QLineEdit::textEdited, this, &HelpViewer::FindAsTyped);

  ShowReadableLinks();
  loaded_ = CanRead(helpFile);
  if (loaded_) {
    Browser->setSource(QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath()),
                       QTextDocument::HtmlResource);
  } else {
    ContentsButton->setEnabled(false);
    Browser->setPlainText(
        MissingFileMessage(helpFile) + QStringLiteral("\n\n") +
        QStringLiteral("Sorvane looks for its help file \"%1\" in the current directory, beside "
                       "the program and in its installed data directory.")
            .arg(QString::fromLatin1(HelpFileName)));
  }
  Browser->setFocus();
}

// The page takes its link colour as it is read, so a palette chosen while it is shown reads it
// again.
void HelpViewer::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::PaletteChange || Browser == nullptr) return;
  ShowReadableLinks();
  if (loaded_) Browser->reload();
}

void HelpViewer::ShowReadableLinks() {
  const QPalette colours = palette();
  const QColor link =
      KeepContrast(colours.color(QPalette::Link), colours.color(QPalette::Base), LinkContrast);
  Browser->document()->setDefaultStyleSheet(QStringLiteral("a { color: %1; }").arg(link.name()));
}

void HelpViewer::FindNext(bool backward) {
  const QString text = FindBox->text();
  if (text.isEmpty()) return;
  const QTextDocument::FindFlags flags =
      backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  if (Browser->find(text, flags)) return;
  // Round the end of the page: from the other end once more.
  const QTextCursor before = Browser->textCursor();
  QTextCursor from = before;
  from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
  Browser->setTextCursor(from);
  if (!Browser->find(text, flags)) Browser->setTextCursor(before);
}

void HelpViewer::FindAsTyped() {
  QTextCursor cursor = Browser->textCursor();
  cursor.setPosition(cursor.selectionStart());
  Browser->setTextCursor(cursor);
  FindNext(false);
}

}  // namespace sorvane
