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

}  // namespace

QString About1::InformationText(const std::vector<std::string>& dataDirectories) {
  QStringList lines{
      QStringLiteral("Sorvane 1.0, rev. 0004"),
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
  setWindowTitle(QStringLiteral("About Sorvane 1.0"));
  move(Pixels(48), Pixels(324));
  resize(Pixels(7524), Pixels(5076));

  // Created in tab order, so the focus chain follows it.
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(TwipsRect(240, 720, 6972, 4092));
  Text1->setFrameShape(QFrame::NoFrame);
  Text1->setPlainText(InformationText(store_.DataDirectories)
                          .replace(QLatin1String(InfoLineBreak), QStringLiteral("\n")));
  Text1->setEnabled(false);
  Text1->setAccessibleName(QStringLiteral("Information"));
  // Disabled, so it can be neither edited nor selected; drawn in the normal colours so that it
  // stays easy to read.
  QPalette palette = Text1->palette();
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base, QPalette::WindowText}) {
    palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
  }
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

  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
  // Escape closes the box, as it closes other dialogs.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  connect(Command1, &QPushButton::clicked, this,
          [this] { StartHelpViewer(platform_, store_.DataDirectories); });
}

}  // namespace sorvane
