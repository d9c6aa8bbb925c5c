// File names between Qt and the system: the bytes of a name come back unchanged through a
// QString, they show as U+FFFD, and a name box edited after showing a name keeps its bytes.
#include <QtTest>

#include "nativenames.h"

using namespace sorvane;

class NativeNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void bytesComeBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("/home/me/caf\xC3\xA9.txt")
                           << QString::fromUtf8("/home/me/caf\u00E9.txt");
    QTest::newRow("Windows-1252 byte")
        << QByteArray("caf\xE9.txt") << QString::fromUtf8("caf\uFFFD.txt");
    // The second half of this character's UTF-16 pair lies among the codes that stand for
    // bytes; it is a character, not a byte.
    QTest::newRow("beyond the first plane")
        << QByteArray("\xF0\x9F\x93\x84\xFF") << QString::fromUtf8("\U0001F4C4\uFFFD");
  }

  void bytesComeBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = FileNameFromNative(bytes.toStdString());
    QCOMPARE(NativeFileName(name), bytes);
    QCOMPARE(ShownFileName(name), shown);
  }

  void editedBoxKeepsBytes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("meant");
    QTest::newRow("as shown") << QString::fromUtf8("x\uFFFD-\uFFFD.txt")
                              << QByteArray("x\xE9-\xE0.txt");
    QTest::newRow("edited around the bytes")
        << QString::fromUtf8("old x\uFFFD-\uFFFD.bak") << QByteArray("old x\xE9-\xE0.bak");
    QTest::newRow("one replacement removed")
        << QString::fromUtf8("x\uFFFD.txt") << QByteArray("x\xEF\xBF\xBD.txt");
    QTest::newRow("typed anew") << QStringLiteral("new.txt") << QByteArray("new.txt");
  }

  void editedBoxKeepsBytes() {
    QFETCH(QString, box);
    QFETCH(QByteArray, meant);
    const QString kept = FileNameFromNative("x\xE9-\xE0.txt");
    QCOMPARE(NativeFileName(WithKeptBytes(box, kept)), meant);
  }
};

QTEST_GUILESS_MAIN(NativeNamesTest)
#include "nativenames_test.moc"
