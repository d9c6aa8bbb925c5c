// Where the platform keeps the clipboard itself, handing the text over starts no server: the
// text is simply on the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "clipboardserver.h"

class ClipboardServerTest : public QObject {
  Q_OBJECT

 private slots:
  void KeepsTextWithoutServer() {
    const QString text = QStringLiteral("Grüße, 5 €\n\n\tzweite Zeile 日本\n");
    QVERIFY(sorvane::KeepOnClipboardAfterExit(text));
    QCOMPARE(QApplication::clipboard()->text(), text);
  }
};

QTEST_MAIN(ClipboardServerTest)
#include "clipboardserver_test.moc"
