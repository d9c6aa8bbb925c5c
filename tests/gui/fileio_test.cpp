// Reading and writing text files as the dialog's Open/Save button does, without the dialog.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <filesystem>

#include "fakefilehost.h"
#include "fileio.h"
#include "filesystem.h"
#include "filetesting.h"
#include "qttext.h"

using namespace sorvane;
using namespace sorvane::testing;

namespace {

// The one message these tests expect when a file cannot be read or written, whether it is missing,
// a directory, a pipe, barred by its permissions or cut short while being written. An empty name
// and a text that is too long have messages of their own.
const QString Illegal = QStringLiteral("Illegal file or path name!");
// Asked only once the save is known to be possible: the tests of a refused save check that it was
// not asked at all.
const QString Overwrite = QStringLiteral("File exists. Do you want to overwrite?");

// The permission bits of the owner, the group and others, without those of the current user.
constexpr QFileDevice::Permissions OwnerGroupOther = QFileDevice::Permissions::fromInt(0x7077);

// The extension follows the document mode and not the file's name: in.txt read in HTML mode is
// still announced as .HTM.
QString Notice(const QString& extension, const QString& lastLine) {
  return QStringLiteral("This is a non-PC format ") + extension +
         QStringLiteral(" file.\nSorvane will handle it anyway!\n") + lastLine;
}

// Whether permission bits stop this process from writing (they do not for root).
bool PermissionsApply(const QString& scratch) {
  // Tries it out instead of asking for the user id: a directory without its write bit is made, and
  // a file created in it all the same proves that the bits do not bind this process.
  const QString probe = scratch + QStringLiteral("/probe");
  QDir().mkdir(probe);
  QFile::setPermissions(probe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile file(probe + QStringLiteral("/x"));
  const bool written = file.open(QIODevice::WriteOnly);
  file.close();
  // Works while the write bit is still off: the file exists only where the bits do not bind, so it
  // can be removed there, and elsewhere there is nothing to remove.
  QFile::remove(probe + QStringLiteral("/x"));
  QFile::setPermissions(probe,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QDir().rmdir(probe);
  return !written;
}

}  // namespace

// QTest runs a slot once for each row that the slot of the same name with _data has filled in. The
// tests call OpenOrSaveFile on a fresh FakeFileHost, so no store, message or label passes from one
// row to the next. Settings.SaveMode chooses between reading and saving, and the result tells
// whether the dialog would close: true also after a No to the overwrite question, false after a
// refusal.
class FileIoTest : public QObject {
  Q_OBJECT

 private slots:
  void fileNames_data();
  void fileNames();
  void emptyName_data();
  void emptyName();
  void readLineBreaks_data();
  void readLineBreaks();
  void readSizeLimit_data();
  void readSizeLimit();
  void readGrowth_data();
  void readGrowth();
  void readEncodings_data();
  void readEncodings();
  void readUnusable_data();
  void readUnusable();
  void saveNewFile_data();
  void saveNewFile();
  void saveOverExisting_data();
  void saveOverExisting();
  void savedFilesArePrivateUntilTheyHaveTheirMode();
  void saveOverALinkWritesItsTarget_data();
  void saveOverALinkWritesItsTarget();
  void saveKeepsTheBreaksOfTheReplacedFile_data();
  void saveKeepsTheBreaksOfTheReplacedFile();
  void saveRefused_data();
  void saveRefused();
  void saveRefusedByPermissions_data();
  void saveRefusedByPermissions();
  void failedSaveKeepsOldFile();
};

void FileIoTest::fileNames_data() {
  QTest::addColumn<QString>("directory");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("fullName");
  // A directory that should not exist, so that each open fails after the name is built and no real
  // file is read.
  const QString dir = QStringLiteral("/no-such-sorvane-dir");
  QTest::newRow("plain name") << dir << "a.txt" << dir + "/a.txt";
  QTest::newRow("name with a directory") << dir << "sub/a.txt" << dir + "/sub/a.txt";
  // A name that starts with a slash stands for itself; the directory shown plays no part in it.
  QTest::newRow("complete path") << dir << "/elsewhere-sorvane/b.txt"
                                 << "/elsewhere-sorvane/b.txt";
  QTest::newRow("root") << "/"
                        << "no-such-sorvane-file.txt"
                        << "/no-such-sorvane-file.txt";
  // The slash is not doubled in the full name, yet LastDirectory must keep it, since the test
  // compares that with the directory exactly as given.
  QTest::newRow("directory shown with a final slash") << dir + "/"
                                                      << "a.txt" << dir + "/a.txt";
}

// The name is built, the directory kept as shown, and a missing file reported.
void FileIoTest::fileNames() {
  QFETCH(QString, directory);
  QFETCH(QString, name);
  QFETCH(QString, fullName);
  QCOMPARE(Q(FullFileNameFor(T(directory), T(name))), fullName);

  FakeFileHost host;
  QCOMPARE(OpenOrSaveFile(host, T(directory), T(name)), false);
  // Both fields are set although the open fails: the name and directory are stored before the file
  // is looked at. An empty name, by contrast, leaves them alone, as emptyName checks.
  QCOMPARE(Q(host.Settings.FullFileName), fullName);
  QCOMPARE(Q(host.Settings.LastDirectory), directory);
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QVERIFY(host.Conversions.empty());
  QVERIFY(host.StatusLabels.empty());
}

void FileIoTest::emptyName_data() {
  QTest::addColumn<bool>("saving");
  QTest::newRow("open") << false;
  QTest::newRow("save") << true;
}

void FileIoTest::emptyName() {
  QFETCH(bool, saving);
  FakeFileHost host;
  host.Settings.SaveMode = saving;
  // A value other than the /tmp passed below, so that a store touched before the name is checked
  // would show.
  host.Settings.LastDirectory = U"/before";
  QCOMPARE(OpenOrSaveFile(host, U"/tmp", U""), false);
  QCOMPARE(host.Recorder.Messages, QStringList{QStringLiteral("No file name selected")});
  QCOMPARE(Q(host.Settings.LastDirectory), QStringLiteral("/before"));
  QVERIFY(host.Settings.FullFileName.empty());
  QVERIFY(host.Recorder.Questions.isEmpty());
  QVERIFY(host.StatusLabels.empty());
}

// LF is the system's own line break: LF and CR LF files open without a notice.
void FileIoTest::readLineBreaks_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("docMode");
  QTest::addColumn<QString>("converted");
  QTest::addColumn<QStringList>("messages");
  const QString cr = Notice(".TXT", "NewLine was ASCII 13");
  const QString multiple = Notice(".TXT", "NewLine included multiple ASCII 13");
  QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << ""
                         << "a\r\nb\r\n"
                         << QStringList{};
  QTest::newRow("LF") << QByteArray("a\nb\n") << ""
                      << "a\r\nb\r\n"
                      << QStringList{};
  QTest::newRow("LF in HTML mode") << QByteArray("<p>\n") << "H"
                                   << "<p>\r\n"
                                   << QStringList{};
  QTest::newRow("CR") << QByteArray("a\rb\r") << ""
                      << "a\r\nb\r\n"
                      << QStringList{cr};
  // H is the HTML mode; it changes the extension in the notice, while the breaks are converted as
  // in the row before.
  QTest::newRow("CR in HTML mode") << QByteArray("<p>\r") << "H"
                                   << "<p>\r\n"
                                   << QStringList{Notice(".HTM", "NewLine was ASCII 13")};
  // Two CRs in a row are two breaks, so the empty line survives. In the next row the CRs stand
  // before an LF, and the whole run, be it CR CR LF or CR CR CR LF, becomes a single break.
  QTest::newRow("CR with an empty line") << QByteArray("a\r\rb\r") << ""
                                         << "a\r\n\r\nb\r\n"
                                         << QStringList{cr};
  QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\r\r\r\n") << ""
                            << "a\r\nb\r\n"
                            << QStringList{multiple};
  // Compare the next row. Here CR LF comes first and the text is left as it is, bare LFs included.
  // There LF comes first and each break becomes CR LF, without the final CR LF growing to CR CR
  // LF.
  QTest::newRow("CR LF with bare LFs elsewhere") << QByteArray("a\r\nb\nc\n") << ""
                                                 << "a\r\nb\nc\n"
                                                 << QStringList{};
  QTest::newRow("LF with a final CR LF") << QByteArray("a\nb\r\n") << ""
                                         << "a\r\nb\r\n"
                                         << QStringList{};
  QTest::newRow("no line break") << QByteArray("abc") << ""
                                 << "abc" << QStringList{};
  // An empty file is no failure: it is converted like any other, with an empty text and no
  // message.
  QTest::newRow("empty file") << QByteArray() << ""
                              << "" << QStringList{};
}

void FileIoTest::readLineBreaks() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, docMode);
  QFETCH(QString, converted);
  QFETCH(QStringList, messages);
  QTemporaryDir dir;
  WriteBytes(dir.filePath("in.txt"), bytes);
  FakeFileHost host;
  host.Settings.DocMode = docMode.toStdString();

  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"in.txt"), true);
  QCOMPARE(host.Recorder.Messages, messages);
  // Must come before the element is read: a failed QCOMPARE leaves the test, so Conversions[0] is
  // never taken from an empty vector.
  QCOMPARE(host.Conversions.size(), size_t{1});
  QCOMPARE(Q(host.Conversions[0].Input), converted);
  QCOMPARE(Q(host.Settings.UnconvertedText), converted);
  QVERIFY(host.Settings.TextConverted);
  // The host's ConvertWorkText has already recorded "Converted:" with a colon. StatusLabel gives
  // the last label, so this also checks that the plain "Converted" is set after the conversion and
  // not before it.
  QCOMPARE(Q(host.StatusLabel()), QStringLiteral("Converted"));
  QCOMPARE(Q(host.Settings.LastDirectory), dir.path());
}

void FileIoTest::readSizeLimit_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<QStringList>("messages");
  // The limit itself is allowed. The bytes hold no line break, so the text does not grow on its
  // way in and only the file's size counts; readGrowth covers the other case.
  QTest::newRow("at the limit") << 32700 << QStringList{};
  QTest::newRow("one byte over") << 32701
                                 << QStringList{QStringLiteral(
                                        "File too long: 32701character. Max. 32700 characters.")};
}

void FileIoTest::readSizeLimit() {
  QFETCH(int, size);
  QFETCH(QStringList, messages);
  QTemporaryDir dir;
  WriteBytes(dir.filePath("big.txt"), QByteArray(size, 'a'));
  FakeFileHost host;
  host.Settings.WorkText = U"before";
  host.Settings.UnconvertedText = U"before";

  const bool accepted = messages.isEmpty();
  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"big.txt"), accepted);
  QCOMPARE(host.Recorder.Messages, messages);
  QCOMPARE(host.Conversions.size(), size_t{accepted ? 1u : 0u});
  // A refused file leaves the six characters of "before" in place; an accepted one replaces them
  // with one character for each byte.
  QCOMPARE(host.Settings.UnconvertedText.size(), size_t(accepted ? size : 6));
  QCOMPARE(host.Settings.TextConverted, accepted);
  QCOMPARE(host.StatusLabels.empty(), !accepted);
}

void FileIoTest::readGrowth_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("lineLength");   // with its LF
  QTest::addColumn<QString>("tooLong");  // the message, empty when the text fits
  // 100 lines of 326 bytes are 32600 bytes, and the CR added to each line brings the text to
  // exactly 32700, which still fits.
  QTest::newRow("grows to the limit") << 100 << 326 << QString();
  // 1000 lines of 32 bytes are 32000 bytes, so the file passes the first size check, but 1000
  // added CRs make 33000 characters. The message gives the 32000 from before the breaks were
  // converted.
  QTest::newRow("grows past the limit")
      << 1000 << 32
      << QStringLiteral("Converted PC-file too long: > 32000characters. Max. 32700 characters.");
}

// An LF file within the size limit whose CR LF breaks make it longer than the text area holds.
void FileIoTest::readGrowth() {
  QFETCH(int, lines);
  QFETCH(int, lineLength);
  QFETCH(QString, tooLong);
  QByteArray bytes;
  // The LF counts as part of lineLength, hence one x fewer.
  for (int i = 0; i < lines; ++i) bytes += QByteArray(lineLength - 1, 'x') + '\n';
  QTemporaryDir dir;
  WriteBytes(dir.filePath("lf.txt"), bytes);
  FakeFileHost host;
  host.TextArea = U"shown before";

  const bool fits = tooLong.isEmpty();
  // LF breaks call for no notice of their own.
  const QStringList messages = fits ? QStringList() : QStringList{tooLong};
  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"lf.txt"), fits);
  QCOMPARE(host.Recorder.Messages, messages);
  // Holds for both rows. Unlike a file refused for its size, one that grows too long has already
  // been taken into the store, so the label and TextConverted change although the call returns
  // false and no conversion starts.
  QCOMPARE(Q(host.StatusLabel()), QStringLiteral("Converted"));
  QVERIFY(host.Settings.TextConverted);
  if (fits) {
    QCOMPARE(host.Conversions.size(), size_t{1});
    QCOMPARE(host.Conversions[0].Input.size(), size_t(32700));
  } else {
    QVERIFY(host.Conversions.empty());
    QCOMPARE(Q(host.TextArea), QStringLiteral("shown before"));
    // The store keeps the text with its LF breaks, as read, while the text area still shows the
    // old one. The bytes are plain ASCII, so fromLatin1 gives them back unchanged.
    QCOMPARE(Q(host.Settings.UnconvertedText), QString::fromLatin1(bytes));
    QCOMPARE(Q(host.Settings.WorkText), QString::fromLatin1(bytes));
  }
}

void FileIoTest::readEncodings_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("docMode");
  QTest::addColumn<QString>("text");
  // The same bytes serve two rows: as ISO 8859-2 they end in Łódź, as Windows-1252 in £ód¼. The d
  // is written \x64 because a plain d after \xf3 would be read as one more hex digit of that
  // escape.
  const QByteArray latin2Page("<meta charset=iso-8859-2>\xa3\xf3\x64\xbc");
  QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x9c\x93") << ""
                         << QString::fromUtf8("café ✓");
  QTest::newRow("UTF-8 with a byte-order mark")
      << QByteArray("\xef\xbb\xbfna\xc3\xafve") << "" << QString::fromUtf8("naïve");
  // The length is given because the bytes contain zeros, at which the constructor would otherwise
  // stop. After the mark, 41 01 is U+0141, the low byte first.
  QTest::newRow("UTF-16 LE with its mark")
      << QByteArray("\xff\xfe\x41\x01\xf3\x00\x64\x00\x7a\x01", 10) << ""
      << QString::fromUtf8("Łódź");
  // The last four bytes, 00 01 D5 63, are U+1D563, a character beyond 16 bits: one element of a
  // Text but two units of a QString.
  QTest::newRow("UTF-32 BE with its mark")
      << QByteArray("\0\0\xfe\xff\0\0\x01\x41\0\x01\xd5\x63", 12) << "" << QString::fromUtf8("Ł𝕣");
  QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80 \x93q\x94") << ""
                                << QString::fromUtf8("café € “q”");
  // One bad byte does not turn the whole file into Windows-1252: C3 BC is still read as ü, and
  // only the lone FC falls back to that page, where it is ü as well.
  QTest::newRow("UTF-8 with a stray byte")
      << QByteArray("M\xc3\xbcller \xfc") << "" << QString::fromUtf8("Müller ü");
  // The charset named in the page counts only in HTML mode. In TXT mode, the next row, the tag is
  // ordinary text and the bytes after it are read as Windows-1252.
  QTest::newRow("declared charset in HTML mode")
      << latin2Page << "H" << QString::fromUtf8("<meta charset=iso-8859-2>Łódź");
  QTest::newRow("declared charset in TXT mode")
      << latin2Page << "" << QString::fromUtf8("<meta charset=iso-8859-2>£ód¼");
}

void FileIoTest::readEncodings() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, docMode);
  QFETCH(QString, text);
  QTemporaryDir dir;
  WriteBytes(dir.filePath("enc.txt"), bytes);
  FakeFileHost host;
  host.Settings.DocMode = docMode.toStdString();
  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"enc.txt"), true);
  QCOMPARE(host.Conversions.size(), size_t{1});
  QCOMPARE(Q(host.Conversions[0].Input), text);
}

void FileIoTest::readUnusable_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("missing file") << "missing.txt";
  QTest::newRow("directory") << "sub";
  QTest::newRow("missing directory") << "nowhere/a.txt";
  QTest::newRow("named pipe") << "pipe.txt";
  // A complete path, so the temporary directory is ignored. On Linux this file opens, but reading
  // from its start fails because nothing is mapped at address 0; the error thus comes from the
  // read and not from the open.
  QTest::newRow("a read error after opening") << "/proc/self/mem";
}

// Nothing is read and nothing changes; a pipe is refused rather than waited on.
void FileIoTest::readUnusable() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("sub"));
  // Nobody opens the other end for writing, so a plain blocking open of the pipe would hang the
  // test instead of failing it.
  QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600), 0);
  FakeFileHost host;
  host.Settings.WorkText = U"before";

  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), T(name)), false);
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QCOMPARE(Q(host.Settings.WorkText), QStringLiteral("before"));
  QVERIFY(!host.Settings.TextConverted);
  QVERIFY(host.Conversions.empty());
  QVERIFY(host.StatusLabels.empty());
}

void FileIoTest::saveNewFile_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  // Each CR LF becomes one LF, and no break is added to a last line that has none.
  QTest::newRow("last line without a break") << "first\r\nsecond" << QByteArray("first\nsecond");
  QTest::newRow("last line with a break") << "first\r\n\r\n" << QByteArray("first\n\n");
  QTest::newRow("beyond the ANSI page")
      << QString::fromUtf8("é € ✓") << QByteArray("\xc3\xa9 \xe2\x82\xac \xe2\x9c\x93");
  // An empty text is saved as a file of no bytes rather than refused.
  QTest::newRow("empty text") << "" << QByteArray();
}

// The file holds the text area's text, in UTF-8 with LF breaks, and no question is asked.
void FileIoTest::saveNewFile() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = T(text);

  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"new.txt"), true);
  QCOMPARE(ReadBytes(dir.filePath("new.txt")), bytes);
  QVERIFY(host.Recorder.Questions.isEmpty());
  QVERIFY(host.Recorder.Messages.isEmpty());
  QCOMPARE(Q(host.StatusLabel()), QStringLiteral("Converted"));
  // The directory is listed to show that no temporary file stays beside the saved one.
  QCOMPARE(Entries(dir.path()), QStringList{"new.txt"});
}

void FileIoTest::saveOverExisting_data() {
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("Yes") << true << QByteArray("new\ntext");
  // The old text is the longer one, so that with Yes a tail left over from it would show in the
  // comparison.
  QTest::newRow("No") << false << QByteArray("old text, longer than the new one");
}

// Either answer closes the dialog; only Yes writes, and the file keeps its permissions.
void FileIoTest::saveOverExisting() {
  QFETCH(bool, answer);
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  const QString path = dir.filePath("old.txt");
  WriteBytes(path, "old text, longer than the new one");
  // Mode 0640 differs both from the 0600 of a private file and from the 0644 that a common umask
  // gives, so finding it again shows that it was carried over from the old file.
  const auto permissions =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  QVERIFY(QFile::setPermissions(path, permissions));
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = U"new\r\ntext";
  host.Recorder.Answers = {answer};

  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"old.txt"), true);
  QCOMPARE(host.Recorder.Questions, QStringList{Overwrite});
  QCOMPARE(ReadBytes(path), bytes);
  // QFile::permissions also reports what the current user may do; the mask removes those bits,
  // which the expected value does not have.
  QCOMPARE(QFile::permissions(path) & OwnerGroupOther, permissions);
  QVERIFY(host.Recorder.Messages.isEmpty());
  // The label is set after a No as well, although nothing was written.
  QCOMPARE(Q(host.StatusLabel()), QStringLiteral("Converted"));
  QCOMPARE(Entries(dir.path()), QStringList{"old.txt"});
}

// The file a text is first written to is made for its owner alone, whatever the umask; a file
// saved over keeps its mode, a new one gets the umask's.
void FileIoTest::savedFilesArePrivateUntilTheyHaveTheirMode() {
  QTemporaryDir dir;
  // With an umask of 0 nothing is masked out, so the 0600 found below can only come from
  // CreatePrivateFile itself.
  const mode_t saved = ::umask(0);
  const std::string created = QFile::encodeName(dir.filePath("created")).toStdString();
  FileDescriptor file(CreatePrivateFile(created));
  struct stat status {};
  QVERIFY(file.IsOpen() && ::fstat(file.Get(), &status) == 0);
  // st_mode also holds the file's type; the mask leaves the permission bits with the set-id and
  // sticky bits.
  QCOMPARE(status.st_mode & 07777, mode_t{0600});

  const QString old = dir.filePath("old.txt");
  WriteBytes(old, "private");
  QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ::umask(027);
  // Under the umask 027 a new file gets 0666 without 027, which is 0640. The old file has 0600 and
  // must keep it, although the umask would allow the group to read.
  for (const QString& name : {QStringLiteral("old.txt"), QStringLiteral("new.txt")}) {
    FakeFileHost host;
    host.Settings.SaveMode = true;
    host.TextArea = U"text";
    host.Recorder.Answers = {true};
    QVERIFY(OpenOrSaveFile(host, T(dir.path()), T(name)));
  }
  ::umask(saved);
  QCOMPARE(QFile::permissions(old) & OwnerGroupOther,
           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QCOMPARE(QFile::permissions(dir.filePath("new.txt")) & OwnerGroupOther,
           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

void FileIoTest::saveOverALinkWritesItsTarget_data() {
  QTest::addColumn<QString>("target");   // what the link "links/mail.txt" holds
  QTest::addColumn<QString>("written");  // the file that gets the text
  QTest::newRow("beside the link") << "old.txt"
                                   << "links/old.txt";
  QTest::newRow("in another directory") << "../files/old.txt"
                                        << "files/old.txt";
  // Two links in a row: mail.txt leads to files/link.txt, which holds just old.txt. That name
  // counts from files, so files/old.txt is written; counted from links it would hit the other
  // old.txt.
  QTest::newRow("through a link there") << "../files/link.txt"
                                        << "files/old.txt";
}

// A relative link names its target from its own directory, not from the current one; the link
// stays a link.
void FileIoTest::saveOverALinkWritesItsTarget() {
  QFETCH(QString, target);
  QFETCH(QString, written);
  QTemporaryDir dir;
  // The current directory will be elsewhere/inside, two levels down, so that a target such as
  // ../files/old.txt wrongly taken from there would still point inside the temporary directory, to
  // elsewhere/files.
  for (const char* folder : {"links", "files", "elsewhere/inside"}) {
    QVERIFY(QDir(dir.path()).mkpath(folder));
  }
  WriteBytes(dir.filePath("links/old.txt"), "old");
  WriteBytes(dir.filePath("files/old.txt"), "old");
  QVERIFY(QFile::link(QStringLiteral("old.txt"), dir.filePath("files/link.txt")));
  QVERIFY(QFile::link(target, dir.filePath("links/mail.txt")));
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = U"new text";
  host.Recorder.Answers = {true};

  const QString current = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.filePath("elsewhere/inside")));
  const bool closed = OpenOrSaveFile(host, T(dir.filePath("links")), U"mail.txt");
  // Put back before the first check, since a failed check returns at once and would leave the
  // process in a directory about to be deleted.
  QDir::setCurrent(current);
  QCOMPARE(closed, true);
  QCOMPARE(host.Recorder.Questions, QStringList{Overwrite});
  QVERIFY(host.Recorder.Messages.isEmpty());
  QCOMPARE(ReadBytes(dir.filePath(written)), QByteArray("new text"));
  // Of the two files named old.txt, the one that is not the link's target must still hold its old
  // text.
  for (const char* other : {"links/old.txt", "files/old.txt"}) {
    if (dir.filePath(other) != dir.filePath(written)) {
      QCOMPARE(ReadBytes(dir.filePath(other)), QByteArray("old"));
    }
  }
  // read_symlink gives the text stored in the link without following it, so a link replaced by a
  // file, or rewritten with a full path, would fail here.
  QCOMPARE(std::filesystem::read_symlink(dir.filePath("links/mail.txt").toStdString()).string(),
           target.toStdString());
  // A text or temporary file placed relative to the current directory would turn up in one of
  // these two listings.
  QCOMPARE(Entries(dir.filePath("elsewhere")), QStringList{"inside"});
  QVERIFY(Entries(dir.filePath("elsewhere/inside")).isEmpty());
}

// The first line break of the file replaced decides: CR LF stays CR LF, any other gives LF.
void FileIoTest::saveKeepsTheBreaksOfTheReplacedFile_data() {
  QTest::addColumn<QByteArray>("old");
  QTest::addColumn<QByteArray>("bytes");
  const QByteArray lf("one\ntwo\n");
  const QByteArray crLf("one\r\ntwo\r\n");
  QTest::newRow("LF") << QByteArray("a\nb\n") << lf;
  QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << crLf;
  QTest::newRow("CR") << QByteArray("a\rb\r") << lf;
  // The first CR is followed by another CR and not by LF, so this does not count as CR LF.
  QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << lf;
  QTest::newRow("LF first, CR LF after") << QByteArray("a\nb\r\n") << lf;
  QTest::newRow("no line break") << QByteArray("a") << lf;
  QTest::newRow("empty") << QByteArray() << lf;
  // The search for the first break must go on past the beginning of the file: this one comes after
  // 10000 bytes.
  QTest::newRow("CR LF far in") << QByteArray(10000, 'a') + "\r\n" << crLf;
  // The CR is byte 4096 and the LF byte 4097. Read in blocks of 4096 bytes, the pair is torn
  // apart, and the CR must be remembered until the next block arrives.
  QTest::newRow("CR LF split by a read") << QByteArray(4095, 'a') + "\r\n" << crLf;
}

void FileIoTest::saveKeepsTheBreaksOfTheReplacedFile() {
  QFETCH(QByteArray, old);
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  const QString path = dir.filePath("old.txt");
  WriteBytes(path, old);
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = U"one\r\ntwo\r\n";
  host.Recorder.Answers = {true};

  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"old.txt"), true);
  QCOMPARE(ReadBytes(path), bytes);
  // Saved again, the file keeps the style it now has.
  host.Recorder.Answers = {true};
  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), U"old.txt"), true);
  QCOMPARE(ReadBytes(path), bytes);
}

void FileIoTest::saveRefused_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("missing directory") << "nowhere/a.txt";
  QTest::newRow("parent is a file") << "plain.txt/a.txt";
  QTest::newRow("a directory") << "sub";
  // Nothing follows the slash, so the name means the directory itself.
  QTest::newRow("name ends in a slash") << "sub/";
}

// Nothing is written or created, the dialog stays open, no question is asked.
void FileIoTest::saveRefused() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("sub"));
  WriteBytes(dir.filePath("plain.txt"), "plain");
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = U"text";

  QCOMPARE(OpenOrSaveFile(host, T(dir.path()), T(name)), false);
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QVERIFY(host.Recorder.Questions.isEmpty());
  QVERIFY(host.StatusLabels.empty());
  QCOMPARE(Entries(dir.path()), (QStringList{"plain.txt", "sub"}));
  QCOMPARE(ReadBytes(dir.filePath("plain.txt")), QByteArray("plain"));
  // Also rules out a temporary file left in the directory that two of the rows name.
  QVERIFY(Entries(dir.filePath("sub")).isEmpty());
}

// A writable old file in a read-only directory is saved in place (failurepaths_test).
void FileIoTest::saveRefusedByPermissions_data() {
  QTest::addColumn<bool>("readOnlyDirectory");
  QTest::addColumn<bool>("readOnlyFile");
  QTest::addColumn<QString>("name");
  QTest::newRow("new file in a read-only directory") << true << false << "new.txt";
  QTest::newRow("read-only old file in a read-only directory") << true << true << "old.txt";
  // The directory takes new files here, so writing a new file and renaming it over the old one
  // would succeed: a rename needs no write permission on the file it replaces. The refusal must
  // come from looking at the old file's own bits.
  QTest::newRow("read-only old file") << false << true << "old.txt";
}

void FileIoTest::saveRefusedByPermissions() {
  QFETCH(bool, readOnlyDirectory);
  QFETCH(bool, readOnlyFile);
  QFETCH(QString, name);
  QTemporaryDir dir;
  if (!PermissionsApply(dir.path())) {
    QSKIP("permission bits do not stop this process from writing (running as root)");
  }
  const QString folder = dir.filePath("folder");
  QVERIFY(QDir().mkdir(folder));
  WriteBytes(folder + "/old.txt", "old");
  // The execute bit lets the process enter the directory, so that old.txt can still be reached and
  // only creating or removing entries is barred.
  const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
  if (readOnlyFile) QVERIFY(QFile::setPermissions(folder + "/old.txt", QFileDevice::ReadOwner));
  if (readOnlyDirectory) QVERIFY(QFile::setPermissions(folder, readOnly));
  FakeFileHost host;
  host.Settings.SaveMode = true;
  host.TextArea = U"new";

  const bool closed = OpenOrSaveFile(host, T(folder), T(name));
  // The write bit returns before any check can leave the test; without it QTemporaryDir could not
  // delete what is in the folder.
  QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);
  QCOMPARE(closed, false);
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QVERIFY(host.Recorder.Questions.isEmpty());
  QCOMPARE(ReadBytes(folder + "/old.txt"), QByteArray("old"));
  QCOMPARE(Entries(folder), QStringList{"old.txt"});
}

// A write that fails half-way, as on a full disk, leaves the old file exactly as it was and no
// temporary file behind. The file-size limit stands in for the full disk: it binds root too.
void FileIoTest::failedSaveKeepsOldFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath("old.txt");
  WriteBytes(path, "old text");
  FakeFileHost host;
  host.Settings.SaveMode = true;
  // 4096 ASCII characters make 4096 bytes, far beyond the 64 allowed below, so the write is bound
  // to fail part of the way through.
  host.TextArea = Text(4096, U'x');
  host.Recorder.Answers = {true};

  rlimit saved{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, which is what lets an ordinary process
  // raise the limit again afterwards.
  small.rlim_cur = 64;
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // return an error that the save can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool closed = OpenOrSaveFile(host, T(dir.path()), U"old.txt");
  // The limit holds for every file this process writes, test output sent to a file included, so it
  // is lifted before the checks report anything.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  QCOMPARE(closed, false);
  // The question was asked and answered Yes, so the failure comes after the user's consent, and
  // the old text must survive even then.
  QCOMPARE(host.Recorder.Questions, QStringList{Overwrite});
  QCOMPARE(host.Recorder.Messages, QStringList{Illegal});
  QCOMPARE(ReadBytes(path), QByteArray("old text"));
  QCOMPARE(Entries(dir.path()), QStringList{"old.txt"});
  QVERIFY(host.StatusLabels.empty());
}

// Runs without a GUI application and so without a display: the host's Window and Dialog stay null,
// and no widget is made.
QTEST_GUILESS_MAIN(FileIoTest)
#include "fileio_test.moc"
