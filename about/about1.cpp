// The About box About1: the product and version line, an information text that says what the
// program does, which keys matter and where its data files are looked for, and buttons to close
// the box or to open the help.
#include "about1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStringList>
#include <algorithm>

#include "accessibility.h"
#include "fonts.h"
#include "help.h"
#include "platform.h"
#include "program/datafiles.h"
#include "program/store.h"
#include "twips.h"

namespace sorvane {

namespace {

constexpr double VersionLineFontSize = 9.6;

// The information text keeps the program's own line break between its lines.
const char* const InfoLineBreak = "\r\n";

// The box and its information text as the layout places them; the text keeps its margins to the
// right and bottom edges as the box is resized.
constexpr QSize BoxSize(Pixels(7524), Pixels(5076));
constexpr QRect TextPlace = TwipsRect(240, 720, 6972, 4092);
constexpr int TextRightMargin = BoxSize.width() - TextPlace.right() - 1;
constexpr int TextBottomMargin = BoxSize.height() - TextPlace.bottom() - 1;

// The information text as the box shows it: each block one flowing paragraph, its lines joined
// with a blank, except that an indented line (a directory) keeps a line of its own.
QString ShownText(const QString& information) {
  QStringList paragraphs;
  for (const QString& block : information.split(QStringLiteral("\r\n\r\n"))) {
    QString paragraph;
    for (const QString& line : block.split(QLatin1String(InfoLineBreak))) {
      if (!paragraph.isEmpty()) paragraph += line.startsWith(QLatin1Char(' ')) ? u'\n' : u' ';
      paragraph += line;
    }
    paragraphs.append(paragraph);
  }
  return paragraphs.join(QStringLiteral("\n\n"));
}

}  // namespace

QString About1::InformationText(const std::vector<std::string>& dataDirectories) {
  QStringList lines{
      QStringLiteral("Sorvane 1.0, rev. 0004"),
      QString(),
      QStringLiteral("A small, fast tool that cleans up text."),
      QString(),
      QStringLiteral("Sorvane re-flows hard-wrapped mail and news, keeps, thins"),
      QStringLiteral("out or removes quote prefixes (prestrings) such as \">\","),
      QStringLiteral("decodes \"=E9\" hex codes and renders HTML pages as text."),
      QString(),
      QStringLiteral("Keys: Ctrl+B converts the clipboard (or the marked text),"),
      QStringLiteral("Ctrl+U restores the unconverted text, Ctrl+A copies all,"),
      QStringLiteral("Ctrl+H switches between TXT and HTML mode, Ctrl+D resets"),
      QStringLiteral("the options, Ctrl+T shows format tags, F1 opens the help."),
      QString(),
      QStringLiteral("The character-name table \"alphatag.dat\" and the help file"),
      QStringLiteral("\"Sorvane.hlp\" are looked for in the current directory, then"),
      QStringLiteral("beside the program, then in the installed data directory:"),
  };
  // Each place once, however many ways lead to it (the current directory may be the program's).
  QSet<QString> named;
  for (const std::string& place : DataFilePlaces(dataDirectories)) {
    const QString path = QFile::decodeName(place.c_str());
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString key = canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
    if (named.contains(key)) continue;
    named.insert(key);
    lines.append(QStringLiteral("  ") + QDir::toNativeSeparators(path));
  }
  return lines.join(QLatin1String(InfoLineBreak));
}

About1::About1(Platform& platform, const Store& store)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      platform_(platform),
      store_(store) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("About1"));
  SetAccessibleRole(this, QAccessible::Dialog);
  setWindowTitle(QStringLiteral("About Sorvane 1.0"));
  move(Pixels(48), Pixels(324));
  resize(BoxSize);

  // Created in tab order, so the focus chain follows it.
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(TextPlace);
  Text1->setFrameShape(QFrame::NoFrame);
  // Read-only, but it takes the focus, scrolls with the wheel, the scroll bar and the keys, and
  // its text can be selected and copied. Its paragraphs flow to the width of the box.
  Text1->setReadOnly(true);
  Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Text1->setPlainText(ShownText(InformationText(store_.DataDirectories)));
  Text1->setAccessibleName(QStringLiteral("Information"));
  // The text lies on the box's own background, as a label's would.
  QPalette palette = Text1->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
  Text1->setPalette(palette);

  Command2 = new QPushButton(QStringLiteral("Close"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(TwipsRect(5880, 120, 1212, 252));

  Label1 = new QLabel(QStringLiteral("About Sorvane version 1.0 rev. 0004"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(TwipsRect(1200, 120, 4092, 252));
  Label1->setFont(BoldFont(VersionLineFontSize));

  Command1 = new QPushButton(QStringLiteral("Help"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(TwipsRect(5880, 360, 1212, 252));
  // The buttons are as low as the layout drew them: their captions take its font.
  for (QPushButton* button : {Command2, Command1}) button->setFont(LayoutFont());

  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
  // Escape closes the box, as it closes other dialogs.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  connect(Command1, &QPushButton::clicked, this,
          [this] { StartHelpViewer(platform_, store_.DataDirectories); });
}

// The information text grows and shrinks with the box; the buttons and the version line stay.
void About1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Text1->resize(std::max(1, width() - TextPlace.left() - TextRightMargin),
                std::max(1, height() - TextPlace.top() - TextBottomMargin));
}

}  // namespace sorvane
