// Handing a text to the background owner of the clipboard where that cannot work: no temporary
// file for the text. Nothing in this process touches the clipboard. The hand-off itself, across
// processes, is the X11 smoke tests' part (the offscreen platform owns no clipboard to hand on).
#include <QApplication>
#include <QClipboard>
#include <QTemporaryFile>
#include <QTest>

#include "window/clipboardserver.h"

namespace {

// Sets an environment variable for as long as this lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnvironment() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

}  // namespace

class ClipboardServerTest : public QObject {
  Q_OBJECT

  QTemporaryFile notADirectory_;

 private slots:
  void initTestCase() { QVERIFY(notADirectory_.open()); }

  // TMPDIR names a file: no directory to write the text to, so no copy is started.
  void noTemporaryDirectory() {
    ScopedEnvironment tmp("TMPDIR", notADirectory_.fileName().toLocal8Bit());
    QApplication::clipboard()->setText(QStringLiteral("the other program's text"));
    QCOMPARE(sorvane::HandToClipboardServer(QStringLiteral("converted")),
             QStringLiteral("no writable temporary directory (") + notADirectory_.fileName() +
                 QLatin1Char(')'));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the other program's text"));
  }
};

QTEST_MAIN(ClipboardServerTest)
#include "clipboardserver_test.moc"
