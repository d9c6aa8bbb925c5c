// Files that fail at the last moment or by their place: a file that changes between being
// measured and being read, a file or directory that the user may not read or write, a file
// system that fills up during a save, and bytes no text should hold. Whatever fails, the old
// file, the text area and the unconverted text stay exactly as they were.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "fakefilehost.h"
#include "fileio.h"
#include "filetesting.h"
#include "qttext.h"

using namespace sorvane;
using namespace sorvane::testing;

namespace {

const QString Illegal = QStringLiteral("Illegal file or path name!");
const Text ShownBefore = U"shown before";
const Text UnconvertedBefore = U"unconverted before";

// A host whose text area and shared texts hold something that a failure must not touch.
void FillHost(FakeFileHost& host) {
  host.TextArea = ShownBefore;
  host.Settings.WorkText = UnconvertedBefore;
  host.Settings.UnconvertedText = UnconvertedBefore;
}

// Checks that a refused open changed nothing and reported exactly `messages`.
void ExpectNothingChanged(const FakeFileHost& host, const QStringList& messages) {
  QCOMPARE(host.Recorder.Messages, messages);
  QCOMPARE(Q(host.TextArea), Q(ShownBefore));
  QCOMPARE(Q(host.Settings.WorkText), Q(UnconvertedBefore));
  QCOMPARE(Q(host.Settings.UnconvertedText), Q(UnconvertedBefore));
  QVERIFY(!host.Settings.TextConverted);
  QVERIFY(host.Conversions.empty());
  QVERIFY(host.StatusLabels.empty());
}

// Changes the file once it has been measured: "delete", "truncate", "grow" or "replace".
void ChangeMeasuredFile(const QString& change, const Text& fileName) {
  const QString path = Q(fileName);
  if (change == "delete") {
    QFile::remove(path);
  } else if (change == "truncate") {
    QFile::resize(path, 3);
  } else if (change == "grow") {
    QFile file(path);
    if (file.open(QIODevice::Append)) file.write(QByteArray(40000 - file.size(), 'b'));
  } else if (change == "replace") {
    WriteBytes(path + ".new", "new content");
    QFile::remove(path);
    QFile::rename(path + ".new", path);
  }
}

// While it lives, this process acts as an ordinary user (nobody, 65534) for every permission
// check, so that permission bits bind even when the tests run as root. The saved user id stays
// root, so the end of the scope gives root back.
class ActAsOrdinaryUser {
 public:
  ActAsOrdinaryUser() {
    if (::geteuid() != 0) {
      active_ = true;  // permission bits bind this user already
      return;
    }
    switched_ = ::setresgid(65534, 65534, 0) == 0 && ::setresuid(65534, 65534, 0) == 0;
    active_ = switched_;
  }
  ~ActAsOrdinaryUser() { End(); }
  void End() {
    if (!switched_) return;
    switched_ = false;
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0)
      qFatal("could not become root again");
  }
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  bool switched_ = false;
};

constexpr const char* NoOrdinaryUser =
    "runs as root and cannot take the user id 65534, so permission bits do not bind here";

// A directory that everyone may enter and read, inside a temporary directory of root's.
QString OpenDirectory(const QTemporaryDir& dir, const QString& name, mode_t mode) {
  ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
  QString path = dir.filePath(name);
  QDir().mkdir(path);
  ::chmod(QFile::encodeName(path).constData(), mode);
  return path;
}

// A small tmpfs mounted on a directory for as long as this lives.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const QString& path) : path_(QFile::encodeName(path)) {
    QDir().mkdir(path);
    mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  QByteArray path_;
  bool mounted_ = false;
};

}  // namespace

class FailurePathsTest : public QObject {
  Q_OBJECT

 private slots:
  void fileChangesAfterMeasuring_data();
  void fileChangesAfterMeasuring();
  void readWithoutPermission();
  void saveWithoutPermission_data();
  void saveWithoutPermission();
  void saveInPlace_data();
  void saveInPlace();
  void saveOntoFullFileSystem();
  void readHostileBytes_data();
  void readHostileBytes();
};

void FailurePathsTest::fileChangesAfterMeasuring_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("converted");  // empty when the open is refused
  QTest::addColumn<QStringList>("messages");
  // An open file stays readable on Linux when its name goes or another file takes the name.
  QTest::newRow("deleted") << "delete"
                           << "old content" << QStringList{};
  QTest::newRow("replaced") << "replace"
                            << "old content" << QStringList{};
  QTest::newRow("truncated") << "truncate" << QString() << QStringList{Illegal};
  QTest::newRow("grown past the limit")
      << "grow" << QString()
      << QStringList{QStringLiteral("File too long: 40000character. Max. 32700 characters.")};
}

void FailurePathsTest::fileChangesAfterMeasuring() {
  QFETCH(QString, change);
  QFETCH(QString, converted);
  QFETCH(QStringList, messages);
  QTemporaryDir dir;
  WriteBytes(dir.filePath("in.txt"), "old content");
  FakeFileHost host;
  FillHost(host);

  host.OnFileMeasured = [&change](const Text& fileName) { ChangeMeasuredFile(change, fileName); };
  const bool closed = OpenOrSaveFile(host, T(dir.path()), U"in.txt");

  QCOMPARE(closed, !converted.isEmpty());
  if (converted.isEmpty()) {
    ExpectNothingChanged(host, messages);
    return;
  }
  QCOMPARE(host.Recorder.Messages, messages);
  QCOMPARE(host.Conversions.size(), size_t{1});
  QCOMPARE(Q(host.Conversions[0].Input), converted);
  QCOMPARE(Q(host.Settings.UnconvertedText), converted);
}

void FailurePathsTest::readWithoutPermission() {
  QTemporaryDir dir;
  const QString folder = OpenDirectory(dir, "folder", 0755);
  WriteBytes(folder + "/secret.txt", "secret");
  QVERIFY(QFile::setPermissions(folder + "/secret.txt", QFileDevice::WriteOwner));
  FakeFileHost host;
  FillHost(host);

  ActAsOrdinaryUser user;
  if (!user.Active()) QSKIP(NoOrdinaryUser);
  if (::geteuid() == ::getuid() && QFile(folder + "/secret.txt").open(QIODevice::ReadOnly)) {
    QSKIP("permission bits do not stop this process from reading");
  }
  const bool closed = OpenOrSaveFile(host, T(folder), U"secret.txt");
  user.End();

  QCOMPARE(closed, false);
  ExpectNothingChanged(host, {Illegal});
}

void FailurePathsTest::saveWithoutPermission_data() {
  QTest::addColumn<int>("directoryMode");
  QTest::addColumn<QString>("name");
  QTest::newRow("new file in a read-only directory") << 0555 << "new.txt";
  QTest::newRow("old file in a read-only directory") << 0555 << "old.txt";
  QTest::newRow("read-only old file") << 0777 << "old.txt";
}

// Nothing is written or created, no question is asked, the old file is as it was.
void FailurePathsTest::saveWithoutPermission() {
  QFETCH(int, directoryMode);
  QFETCH(QString, name);
  QTemporaryDir dir;
  const QString folder = OpenDirectory(dir, "folder", 0755);
  WriteBytes(folder + "/old.txt", "old");
  QVERIFY(
      QFile::setPermissions(folder + "/old.txt", QFileDevice::ReadOwner | QFileDevice::ReadOther));
  ::chmod(QFile::encodeName(folder).constData(), mode_t(directoryMode));
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = U"new";
  host.Recorder.Answers = {true};

  ActAsOrdinaryUser user;
  if (!user.Active()) QSKIP(NoOrdinaryUser);
  const bool closed = OpenOrSaveFile(host, T(folder), T(name));
  user.End();
  ::chmod(QFile::encodeName(folder).constData(), 0755);  // so that the clean-up may remove it

  QCOMPARE(closed, false);
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QVERIFY(host.Recorder.Questions.isEmpty());
  QVERIFY(host.StatusLabels.empty());
  QCOMPARE(ReadBytes(folder + "/old.txt"), QByteArray("old"));
  QCOMPARE(Entries(folder), QStringList{"old.txt"});
}

void FailurePathsTest::saveInPlace_data() {
  QTest::addColumn<int>("fileMode");
  QTest::addColumn<int>("sizeLimit");  // bytes a file may grow to, 0 for no limit
  QTest::addColumn<bool>("saved");
  QTest::addColumn<QStringList>("questions");
  const QStringList overwrite{QStringLiteral("File exists. Do you want to overwrite?")};
  QTest::newRow("writable file") << 0666 << 0 << true << overwrite;
  // The file-size limit stops the writing half-way, as a full disk would.
  QTest::newRow("writing fails half-way") << 0666 << 64 << false << overwrite;
  // Its old content could not be put back, so it is not written at all.
  QTest::newRow("writable but not readable") << 0222 << 0 << false << QStringList{};
}

// A writable file in a directory that takes no new file is written over where it is: the same
// file, no other file made. When that fails, the old content is back; the text area is as it was.
void FailurePathsTest::saveInPlace() {
  QFETCH(int, fileMode);
  QFETCH(int, sizeLimit);
  QFETCH(bool, saved);
  QFETCH(QStringList, questions);
  QTemporaryDir dir;
  const QString folder = OpenDirectory(dir, "folder", 0755);
  const QString path = folder + "/old.txt";
  WriteBytes(path, "old text");
  ::chmod(QFile::encodeName(path).constData(), mode_t(fileMode));
  ::chmod(QFile::encodeName(folder).constData(), 0555);
  struct stat before {};
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
  FakeFileHost host;
  host.Settings.SaveMode = true;
  const Text text(4096, U'n');
  host.TextArea = text;
  host.Recorder.Answers = {true};

  rlimit unlimited{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  rlimit limited = unlimited;
  if (sizeLimit > 0) limited.rlim_cur = rlim_t(sizeLimit);
  ActAsOrdinaryUser user;
  if (!user.Active()) QSKIP(NoOrdinaryUser);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool closed = OpenOrSaveFile(host, T(folder), U"old.txt");
  setrlimit(RLIMIT_FSIZE, &unlimited);
  user.End();
  std::signal(SIGXFSZ, oldHandler);
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  ::chmod(QFile::encodeName(path).constData(), 0644);

  QCOMPARE(closed, saved);
  QCOMPARE(host.Recorder.Questions, questions);
  QCOMPARE(host.Recorder.Messages, saved ? QStringList{} : QStringList{Illegal});
  QCOMPARE(ReadBytes(path), saved ? QByteArray(4096, 'n') : QByteArray("old text"));
  QCOMPARE(Entries(folder), QStringList{"old.txt"});
  struct stat after {};
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
  QCOMPARE(after.st_ino, before.st_ino);
  QCOMPARE(Q(host.TextArea), Q(text));
  QCOMPARE(host.StatusLabels.empty(), !saved);
}

// A save that runs out of room keeps the old file and leaves no partial file behind, so that
// the room is there again for a text that fits.
void FailurePathsTest::saveOntoFullFileSystem() {
  QTemporaryDir dir;
  const QString folder = dir.filePath("small");
  SmallFileSystem small(folder);
  if (!small.Mounted()) {
    QSKIP(
        "mounting a 64 KB tmpfs is not allowed here (it needs root with CAP_SYS_ADMIN); "
        "fileio_test's file-size limit stands in for a full disk");
  }
  WriteBytes(folder + "/old.txt", "old text");
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = Text(200000, U'x');
  host.Recorder.Answers = {true, true};

  QCOMPARE(OpenOrSaveFile(host, T(folder), U"old.txt"), false);
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QCOMPARE(ReadBytes(folder + "/old.txt"), QByteArray("old text"));
  QCOMPARE(Entries(folder), QStringList{"old.txt"});
  QVERIFY(host.StatusLabels.empty());

  host.TextArea = Text(60000, U'y');
  QCOMPARE(OpenOrSaveFile(host, T(folder), U"old.txt"), true);
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QCOMPARE(ReadBytes(folder + "/old.txt"), QByteArray(60000, 'y'));
  QCOMPARE(Entries(folder), QStringList{"old.txt"});
}

void FailurePathsTest::readHostileBytes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::newRow("NUL bytes") << QByteArray("a\0b\r\n\0", 6) << QString::fromUtf8("a\0b\r\n\0", 6);
  QTest::newRow("truncated UTF-8 sequence") << QByteArray("ab\xc3") << QString::fromUtf8("abÃ");
  QTest::newRow("UTF-16 surrogate in UTF-8")
      << QByteArray("\xed\xa0\x80") << QString::fromUtf8("í\u00a0€");
  QTest::newRow("byte-order mark before Windows-1252") << QByteArray(
                                                              "\xef\xbb\xbf"
                                                              "caf\xe9")
                                                       << QString::fromUtf8("café");
  QTest::newRow("byte-order mark alone") << QByteArray("\xef\xbb\xbf") << QString();
}

// Bytes that are no proper text are read as they come: invalid UTF-8 as Windows-1252, NUL bytes
// kept, a byte-order mark never shown.
void FailurePathsTest::readHostileBytes() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QTemporaryDir dir;
  WriteBytes(dir.filePath("in.txt"), bytes);
  FakeFileHost host;
  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"in.txt"), true);
  QCOMPARE(host.Recorder.Messages, QStringList{});
  QCOMPARE(host.Conversions.size(), size_t{1});
  QCOMPARE(Q(host.Conversions[0].Input), text);
}

QTEST_GUILESS_MAIN(FailurePathsTest)
#include "failurepaths_test.moc"
