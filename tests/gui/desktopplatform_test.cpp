// The clipboard's HTML as browsers offer it: UTF-8 as it is, UTF-16 made UTF-8, with or
// without a byte-order mark.
#include <QtTest>
#include <string>

#include "window/desktopplatform.h"

using namespace sorvane;

// Lets a table column hold std::string, which keeps each row's raw bytes as they are, zero bytes
// included.
Q_DECLARE_METATYPE(std::string)

class DesktopPlatformTest : public QObject {
  Q_OBJECT

 private slots:
  void htmlAsUtf8_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<std::string>("utf8");
    using namespace std::string_literals;
    QTest::newRow("UTF-8") << "<b>caf\xC3\xA9</b>"s
                           << "<b>caf\xC3\xA9</b>"s;
    // The s suffix takes the length from the literal; a plain char pointer would end the string at
    // the first \0. Here the mark FF FE is dropped, 3C 00 gives < and E9 00 gives é, written C3
    // A9.
    QTest::newRow("UTF-16, little end first, with its mark") << "\xFF\xFE<\0\xE9\0"s
                                                             << "<\xC3\xA9"s;
    QTest::newRow("UTF-16, big end first, with its mark") << "\xFE\xFF\0<\0\xE9"s
                                                          << "<\xC3\xA9"s;
    // Only the zero in the second byte of each pair shows that this is UTF-16.
    QTest::newRow("UTF-16 without a mark") << "<\0b\0>\0"s
                                           << "<b>"s;
    QTest::newRow("a single byte") << "<"s
                                   << "<"s;
    QTest::newRow("nothing") << ""s
                             << ""s;
  }

  void htmlAsUtf8() {
    QFETCH(std::string, bytes);
    QFETCH(std::string, utf8);
    QCOMPARE(HtmlAsUtf8(bytes), utf8);
  }
};

QTEST_MAIN(DesktopPlatformTest)
#include "desktopplatform_test.moc"
