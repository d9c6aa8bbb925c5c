// The file dialog GetFile: its window and controls, the preparations for Open and Save, the
// lists that follow each other, and the links from the file list and the buttons.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "fakefilehost.h"
#include "filetesting.h"
#include "fonts.h"
#include "getfile.h"
#include "nativenames.h"
#include "program/filenames.h"
#include "qttext.h"

using namespace sorvane;
using sorvane::testing::FakeFileHost;
using sorvane::testing::ReadNativeFile;
using sorvane::testing::RemoveNative;
using sorvane::testing::WriteNativeFile;

namespace {

// Only the four names in the using lines come in from sorvane::testing, so Q and WriteBytes here
// are this file's own. Bringing in the helpers of the same signature as well would make each call
// ambiguous.
QString Q(const Text& text) {
  return PlainQString(text);
}

// A failed check returns from this helper alone: the running test is marked as failed, but the
// caller carries on with its next line.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Keeps the order of the rows, so comparing the result also checks the sorting. Trimming takes off
// the leading spaces that indent the directory list.
QStringList Names(const QListWidget* list) {
  QStringList names;
  for (int row = 0; row < list->count(); ++row) names.append(list->item(row)->text().trimmed());
  return names;
}

// Counts the blanks that trimming removes, so a row "  alpha" gives 7 - 5 = 2.
qsizetype Indent(const QListWidgetItem* item) {
  const QString text = item->text();
  return text.size() - text.trimmed().size();
}

// Returns the first match, or null. In the directory list the rows of the path come before the
// subdirectories, so a path component would win over a subdirectory of the same name.
QListWidgetItem* ItemNamed(QListWidget* list, const QString& name) {
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->text().trimmed() == name) return list->item(row);
  }
  return nullptr;
}

// Item views take mouse events on their viewport, and visualItemRect gives viewport coordinates.
// The row has to be scrolled into view, or the click falls outside.
void Click(QListWidget* list, QListWidgetItem* item) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// As a user's mouse does it: a click, then the second press that makes it a double-click.
void DoubleClick(QListWidget* list, QListWidgetItem* item) {
  // Taken before the first press, because that click already runs the dialog's handlers. The
  // second press then needs only the point and no longer looks at the item.
  const QPoint centre = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// The handler that was in place before initTestCase put DropRaiseWarning in front of it. Messages
// that are not dropped are passed on to it.
QtMessageHandler PreviousHandler = nullptr;

// The offscreen platform cannot raise a window and says so at every preparation.
void DropRaiseWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The whole message must match, so a warning with any other wording still gets through.
  if (message == QStringLiteral("This plugin does not support raise()")) return;
  PreviousHandler(type, context, message);
}

// Lets a dialog that closed itself be deleted.
void DeleteClosed() {
  // A widget with WA_DeleteOnClose is deleted through a posted event, and these tests run no event
  // loop that would deliver it. Without this call a QPointer to a closed dialog would still be
  // set. The null receiver means the events of all objects.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A dialog over a directory of sample files, with the fake main window as its host.
struct Fixture {
  // The order matters: the dialog reads its starting directory while it is being constructed, so
  // the samples and LastDirectory must be there first.
  Fixture() {
    const QDir dir(Folder.path());
    // The mixed capitals show that matching and sorting ignore case, and "readme" has no extension
    // for "*.*" to find. The single line feed shows up later as CR LF in the text that is
    // converted.
    for (const char* name : {"NOTES.TXT", "a.txt", "b.htm", "c.TxT", "readme", "page.HTML"}) {
      WriteBytes(dir.filePath(QString::fromLatin1(name)), "one\ntwo");
    }
    // "folder.txt" matches the pattern "*.txt" and yet must appear among the directories, not
    // among the files.
    for (const char* name : {"Beta", "alpha", "folder.txt"}) dir.mkdir(QString::fromLatin1(name));
    Host.Settings.LastDirectory = PlainText(Folder.path());
    Dialog = new GetFile(Host);
    Host.Dialog = Dialog;
  }
  // The pointer is null when the dialog has already closed and been deleted, and deleting null
  // does nothing. The body runs before the members are destroyed, so Host still exists while the
  // dialog goes.
  ~Fixture() { delete Dialog.data(); }

  // Finds a child by object name and type, and gives null when either does not fit. Callers use
  // the result unchecked, so a renamed control crashes the test instead of failing a comparison.
  template <typename T>
  T* Control(const char* name) const {
    return Dialog->findChild<T*>(QString::fromLatin1(name));
  }

  // Declared first and so destroyed last: the directory and its contents are removed after the
  // dialog and the host are gone.
  QTemporaryDir Folder;
  FakeFileHost Host;
  // Becomes null by itself when the dialog is deleted, which is how the tests tell a closed dialog
  // from one that stayed open.
  QPointer<GetFile> Dialog;
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot ending in
// _data first to fill the table for its namesake. Each test builds its own host and dialog, so
// apart from the message handler and the font setup no state is meant to pass from one to the
// next.
class GetFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void window();
  void controls_data();
  void controls();
  void tabOrder();
  void preparations_data();
  void preparations();
  void reapplyingSwitchesOpenAndSave();
  void startsInLastOrWorkingDirectory();
  void patternFilters_data();
  void patternFilters();
  void directoryList();
  void driveList();
  void fileClickFillsName();
  void doubleClickOpens();
  void doubleClickSavesOverExisting();
  void failedConfirmKeepsDialog_data();
  void failedConfirmKeepsDialog();
  void cancelEnterAndEscape();
  void fileListKeys_data();
  void fileListKeys();
  void enterInTheDirectoryListOpensIt();
  void namesThatAreNoUtf8();
};

void GetFileTest::initTestCase() {
  InstallFontSubstitutes();
  PreviousHandler = qInstallMessageHandler(DropRaiseWarning);
}

// Looks at a dialog fresh from its constructor, with neither preparation called. The main window
// and the host are declared before it and so outlive it.
void GetFileTest::window() {
  QWidget mainWindow;
  // The main window needs a real icon: empty icons all have the cache key 0, and the comparison
  // below would then pass without the dialog having taken anything.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  mainWindow.setWindowIcon(QIcon(pixmap));
  FakeFileHost host;
  host.Window = &mainWindow;
  auto* dialog = new GetFile(host);
  // Nothing closes this dialog, so WA_DeleteOnClose never acts and the owner does the deleting.
  const std::unique_ptr<GetFile> owner(dialog);

  QCOMPARE(dialog->windowTitle(), QStringLiteral("Sorvane 1.0"));
  QCOMPARE(dialog->windowIcon().cacheKey(), mainWindow.windowIcon().cacheKey());
  QCOMPARE(dialog->pos(), QPoint(14, 112));
  // Equal minimum and maximum sizes are what make the window impossible to resize.
  QCOMPARE(dialog->minimumSize(), QSize(400, 248));
  QCOMPARE(dialog->maximumSize(), QSize(400, 248));
  // The hint combines the minimize and maximize bits, so the check fails if either one is set.
  QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
  QCOMPARE(dialog->windowModality(), Qt::NonModal);
  QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
  const QColor paleYellow(255, 255, 128);
  QCOMPARE(dialog->palette().color(QPalette::Window), paleYellow);
  QCOMPARE(dialog->findChild<QLineEdit*>("Text1")->palette().color(QPalette::Base), paleYellow);
  // The text on the pale yellow is black, whatever the palette.
  QCOMPARE(dialog->palette().color(QPalette::WindowText), QColor(Qt::black));
  QCOMPARE(dialog->findChild<QLineEdit*>("Text1")->palette().color(QPalette::Text),
           QColor(Qt::black));
  const QFont heading = dialog->findChild<QLabel*>("Label4")->font();
  QCOMPARE(heading.family(), QStringLiteral("MS Sans Serif"));
  // QCOMPARE compares doubles with a small tolerance, so 13.8 need not be met to the last bit.
  QCOMPARE(heading.pointSizeF(), 13.8);
  QVERIFY(heading.bold());
  QVERIFY(!dialog->findChild<QLabel*>("Label7")->text().isEmpty());
}

void GetFileTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");  // pixels: twips / 15
  QTest::addColumn<QString>("caption");
  // Sizes are the original twips divided by 15, so the height of 19 here stands for 285. The empty
  // caption is not a null string, which matters in the test below.
  QTest::newRow("Drive1") << "Drive1" << QRect(8, 48, 185, 19) << "";
  QTest::newRow("Dir1") << "Dir1" << QRect(8, 72, 185, 117) << "";
  QTest::newRow("File1") << "File1" << QRect(200, 48, 193, 142) << "";
  QTest::newRow("Text1") << "Text1" << QRect(56, 200, 65, 19) << "*.txt";
  QTest::newRow("Command2") << "Command2" << QRect(312, 16, 81, 25) << "Cancel";
  QTest::newRow("Label1") << "Label1" << QRect(168, 200, 33, 17) << "File:";
  QTest::newRow("Label2") << "Label2" << QRect(8, 200, 49, 17) << "Pattern:";
  QTest::newRow("Text2") << "Text2" << QRect(200, 200, 105, 19) << "";
  QTest::newRow("Command3") << "Command3" << QRect(312, 200, 81, 25) << "Open";
  QTest::newRow("Label4") << "Label4" << QRect(8, 8, 177, 25) << "Open file";
  // A null caption, unlike the "" above, tells the test to leave the text alone. That this label
  // has some text is checked in window().
  QTest::newRow("Label7") << "Label7" << QRect(8, 224, 201, 17) << QString();
}

// Every control under its name, in its place, with its caption once prepared for opening.
void GetFileTest::controls() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  QWidget* control = fixture.Dialog->findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  QCOMPARE(control->geometry(), geometry);
  // This has to be isNull and not isEmpty: the rows with "" must go on and prove that their
  // control shows no text.
  if (caption.isNull()) return;
  // At most one of the casts fits. For the drive, directory and file lists none does, so the text
  // stays null, which compares equal to "".
  QString text;
  if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
  if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
  if (auto* box = qobject_cast<QLineEdit*>(control)) text = box->text();
  QCOMPARE(text, caption);
}

void GetFileTest::tabOrder() {
  Fixture fixture;
  // The labels are listed too, so that one which began to take the Tab key would turn up in the
  // result and fail the comparison.
  const QStringList controls{"Drive1", "Dir1",  "File1",    "Text1",  "Command2", "Label1",
                             "Label2", "Text2", "Command3", "Label4", "Label7"};
  QStringList order;
  QWidget* widget = fixture.Control<QWidget>("Drive1");
  // The focus chain is a ring that also holds inner widgets such as viewports, hence the filter by
  // name. The test comes at the end of the loop because the walk starts on the very widget that
  // ends it.
  do {
    if (controls.contains(widget->objectName()) && (widget->focusPolicy() & Qt::TabFocus)) {
      order.append(widget->objectName());
    }
    widget = widget->nextInFocusChain();
  } while (widget->objectName() != QStringLiteral("Drive1"));
  QCOMPARE(order,
           (QStringList{"Drive1", "Dir1", "File1", "Text1", "Command2", "Text2", "Command3"}));
}

void GetFileTest::preparations_data() {
  QTest::addColumn<bool>("saving");
  QTest::addColumn<QString>("docMode");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("heading");
  QTest::addColumn<QStringList>("statusLabels");
  // The document mode changes the pattern for opening only; saving offers "*.txt" in both modes.
  // Opening sets one status label, saving none.
  QTest::newRow("open in TXT mode") << false << ""
                                    << "*.txt"
                                    << "Open"
                                    << "Open file" << QStringList{"Converted"};
  QTest::newRow("open in HTML mode") << false << "H"
                                     << "*.htm;*.html"
                                     << "Open"
                                     << "Open file" << QStringList{"Converted"};
  QTest::newRow("save in TXT mode") << true << ""
                                    << "*.txt"
                                    << "Save"
                                    << "Save file" << QStringList{};
  QTest::newRow("save in HTML mode") << true << "H"
                                     << "*.txt"
                                     << "Save"
                                     << "Save file" << QStringList{};
}

void GetFileTest::preparations() {
  QFETCH(bool, saving);
  QFETCH(QString, docMode);
  QFETCH(QString, pattern);
  QFETCH(QString, button);
  QFETCH(QString, heading);
  QFETCH(QStringList, statusLabels);
  Fixture fixture;
  fixture.Host.Settings.DocMode = docMode.toStdString();
  // Starts from the opposite value, so the check below can only pass if the preparation itself
  // wrote SaveMode. For saving it starts as false and must end as true.
  fixture.Host.Settings.SaveMode = !saving;
  saving ? fixture.Dialog->PrepareSave() : fixture.Dialog->PrepareOpen();

  QVERIFY(fixture.Dialog->isVisible());
  QCOMPARE(fixture.Host.Settings.SaveMode, saving);
  QCOMPARE(fixture.Control<QLineEdit>("Text1")->text(), pattern);
  QCOMPARE(fixture.Control<QPushButton>("Command3")->text(), button);
  QCOMPARE(fixture.Control<QLabel>("Label4")->text(), heading);
  QStringList labels;
  for (const Text& label : fixture.Host.StatusLabels) labels.append(Q(label));
  QCOMPARE(labels, statusLabels);
  // The order ignores case: by plain character codes "NOTES.TXT" would come before "a.txt". The
  // directory "folder.txt" must be missing although it fits the pattern.
  QCOMPARE(Names(fixture.Control<QListWidget>("File1")),
           pattern == "*.txt" ? QStringList({"a.txt", "c.TxT", "NOTES.TXT"})
                              : QStringList({"b.htm", "page.HTML"}));
}

// The open dialog turns from Save into Open; the name box keeps what the user typed, the
// pattern box is set again.
void GetFileTest::reapplyingSwitchesOpenAndSave() {
  Fixture fixture;
  fixture.Dialog->PrepareSave();
  auto* nameBox = fixture.Control<QLineEdit>("Text2");
  auto* patternBox = fixture.Control<QLineEdit>("Text1");
  QTest::keyClicks(nameBox, "draft.txt");
  // Set to something other than the default, so that its return to "*.txt" is visible.
  patternBox->setText("*.htm");
  fixture.Dialog->PrepareOpen();

  QVERIFY(fixture.Dialog->isVisible());
  QCOMPARE(fixture.Control<QPushButton>("Command3")->text(), QStringLiteral("Open"));
  QCOMPARE(fixture.Control<QLabel>("Label4")->text(), QStringLiteral("Open file"));
  QCOMPARE(nameBox->text(), QStringLiteral("draft.txt"));
  QCOMPARE(patternBox->text(), QStringLiteral("*.txt"));
  QVERIFY(!fixture.Host.Settings.SaveMode);
}

// Without a last directory the dialog opens where the program was started, not beside it.
void GetFileTest::startsInLastOrWorkingDirectory() {
  QTemporaryDir working;
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(working.path()));
  {
    FakeFileHost host;
    GetFile dialog(host);
    // Goes back before the first comparison, since a failing one leaves the test at once and would
    // strand the later tests in a removed directory. It also shows that the dialog took the path
    // when it was built and does not follow the working directory.
    QDir::setCurrent(before);
    QCOMPARE(dialog.Directory(), working.path());
    const QString drive = dialog.findChild<QComboBox*>("Drive1")->currentData().toString();
    // The root needs its own case because "/" + "/" is a prefix of no ordinary path. The slash
    // added to other drives keeps "/mnt" from passing as the drive of "/mnt2/x".
    QVERIFY2(drive == "/" || working.path().startsWith(drive + "/"), qPrintable(drive));
  }
  Fixture fixture;
  QCOMPARE(fixture.Dialog->Directory(), fixture.Folder.path());
  // A later preparation moves an open dialog to the last directory.
  fixture.Host.Settings.LastDirectory = PlainText(fixture.Folder.filePath("alpha"));
  fixture.Dialog->PrepareSave();
  QCOMPARE(fixture.Dialog->Directory(), fixture.Folder.filePath("alpha"));
}

void GetFileTest::patternFilters_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QStringList>("files");
  QTest::newRow("any case") << "*.txt" << QStringList{"a.txt", "c.TxT", "NOTES.TXT"};
  QTest::newRow("pattern in capitals") << "*.HTM" << QStringList{"b.htm"};
  // The question mark stands for exactly one character, so "NOTES.TXT" drops out.
  QTest::newRow("single character") << "?.txt" << QStringList{"a.txt", "c.TxT"};
  // "*.*" means all files here, even "readme", which has no dot.
  QTest::newRow("every file") << "*.*" << QStringList{"a.txt",     "b.htm",     "c.TxT",
                                                      "NOTES.TXT", "page.HTML", "readme"};
  // The blank after the semicolon is ignored, and the matches form one sorted list instead of one
  // group per pattern.
  QTest::newRow("several patterns")
      << "*.htm; *.TXT" << QStringList{"a.txt", "b.htm", "c.TxT", "NOTES.TXT"};
  QTest::newRow("matches nothing") << "*.doc" << QStringList{};
  // An unclosed bracket, like an empty pattern, selects no files; it does not fall back to showing
  // all of them.
  QTest::newRow("invalid pattern") << "[a" << QStringList{};
  QTest::newRow("empty pattern") << "" << QStringList{};
}

// Typed key by key into the pattern box; directories never appear among the files.
void GetFileTest::patternFilters() {
  QFETCH(QString, pattern);
  QFETCH(QStringList, files);
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  auto* patternBox = fixture.Control<QLineEdit>("Text1");
  // Real key presses are used so that the box reports them as a user's editing. For the empty
  // pattern this Backspace is the only edit, as keyClicks then types nothing.
  patternBox->selectAll();
  QTest::keyClick(patternBox, Qt::Key_Backspace);
  QTest::keyClicks(patternBox, pattern);
  QCOMPARE(Names(fixture.Control<QListWidget>("File1")), files);
}

// The path from the root down, then the subdirectories one level deeper; choosing one moves
// the lists there, and a directory that has gone is not entered.
void GetFileTest::directoryList() {
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  auto* dirs = fixture.Control<QListWidget>("Dir1");
  auto* files = fixture.Control<QListWidget>("File1");
  // A folder "/tmp/x" gives "/", "tmp", "x", so pathLength is 3 and the subdirectories start at
  // row 3. SkipEmptyParts drops the empty piece before the leading slash.
  QStringList expected{"/"};
  expected.append(fixture.Folder.path().split('/', Qt::SkipEmptyParts));
  const qsizetype pathLength = expected.size();
  expected.append({"alpha", "Beta", "folder.txt"});
  QCOMPARE(Names(dirs), expected);
  for (int row = 1; row < pathLength; ++row)
    QVERIFY(Indent(dirs->item(row)) > Indent(dirs->item(row - 1)));
  // Subdirectories are measured against the last row of the path and not against the row above,
  // since neighbours among them need not differ.
  for (int row = static_cast<int>(pathLength); row < dirs->count(); ++row) {
    QVERIFY(Indent(dirs->item(row)) > Indent(dirs->item(static_cast<int>(pathLength) - 1)));
  }

  // Written after the dialog was filled, so the file can only be seen if "alpha" is read on
  // entering it.
  WriteBytes(fixture.Folder.filePath("alpha/inside.txt"), "x");
  DoubleClick(dirs, ItemNamed(dirs, "alpha"));
  QCOMPARE(fixture.Dialog->Directory(), fixture.Folder.filePath("alpha"));
  QCOMPARE(Names(files), QStringList{"inside.txt"});
  // "alpha" has no subdirectories, so the list ends with the directory itself.
  QCOMPARE(Names(dirs).last(), QStringLiteral("alpha"));

  // A row of the path leads back up. The item is looked up by name at each step because moving
  // changes the rows.
  DoubleClick(dirs, ItemNamed(dirs, QFileInfo(fixture.Folder.path()).fileName()));
  QCOMPARE(fixture.Dialog->Directory(), fixture.Folder.path());
  // Removed behind the dialog's back, so its row is still there to be double-clicked. The attempt
  // must leave the directory as it is and drop the stale row.
  QVERIFY(QDir(fixture.Folder.path()).rmdir("Beta"));
  DoubleClick(dirs, ItemNamed(dirs, "Beta"));
  QCOMPARE(fixture.Dialog->Directory(), fixture.Folder.path());
  QVERIFY(!Names(dirs).contains("Beta"));
}

// "/" is always there, also where it is not a mount point of its own (a chroot), and holds
// the working directory when no other volume does, also when the dialog opens in the last
// directory; no entry is blank; choosing a drive moves to its root.
void GetFileTest::driveList() {
  Fixture fixture;
  auto* drives = fixture.Control<QComboBox>("Drive1");
  const int root = drives->findData(QStringLiteral("/"));
  QCOMPARE(root, 0);
  for (int i = 0; i < drives->count(); ++i) QVERIFY(!drives->itemText(i).isEmpty());
  const QString startDrive = drives->currentData().toString();
  QVERIFY(startDrive == "/" || QDir::currentPath().startsWith(startDrive + "/"));

  // Setting the index in code does not emit activated, which a combo box sends only for a choice
  // by the user, so the signal is sent by hand.
  drives->setCurrentIndex(root);
  emit drives->activated(root);
  QCOMPARE(fixture.Dialog->Directory(), QStringLiteral("/"));
}

void GetFileTest::fileClickFillsName() {
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  auto* nameBox = fixture.Control<QLineEdit>("Text2");
  // Text already in the box shows that a click replaces the name instead of adding to it.
  QTest::keyClicks(nameBox, "typed.txt");
  auto* files = fixture.Control<QListWidget>("File1");
  Click(files, ItemNamed(files, "c.TxT"));
  QCOMPARE(nameBox->text(), QStringLiteral("c.TxT"));
  QVERIFY(fixture.Host.Conversions.empty());
  QVERIFY(fixture.Dialog->isVisible());
}

// A double-click opens the file, converts it and closes the dialog.
void GetFileTest::doubleClickOpens() {
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  auto* files = fixture.Control<QListWidget>("File1");
  DoubleClick(files, ItemNamed(files, "a.txt"));
  DeleteClosed();

  QVERIFY(fixture.Dialog.isNull());
  QCOMPARE(fixture.Host.Conversions.size(), size_t{1});
  // The sample holds a bare line feed; the text handed to the conversion has CR LF.
  QCOMPARE(Q(fixture.Host.Conversions[0].Input), QStringLiteral("one\r\ntwo"));
  QCOMPARE(Q(fixture.Host.Settings.FullFileName), fixture.Folder.filePath("a.txt"));
  QCOMPARE(Q(fixture.Host.Settings.LastDirectory), fixture.Folder.path());
  QCOMPARE(Q(fixture.Host.StatusLabel()), QStringLiteral("Converted"));
}

void GetFileTest::doubleClickSavesOverExisting() {
  Fixture fixture;
  fixture.Host.TextArea = U"saved\r\ntext";
  // The answer to the overwrite question, which is certain to come because the fixture has already
  // created "NOTES.TXT".
  fixture.Host.Recorder.Answers = {true};
  fixture.Dialog->PrepareSave();
  auto* files = fixture.Control<QListWidget>("File1");
  DoubleClick(files, ItemNamed(files, "NOTES.TXT"));
  DeleteClosed();

  QVERIFY(fixture.Dialog.isNull());
  QCOMPARE(fixture.Host.Recorder.Questions,
           QStringList{QStringLiteral("File exists. Do you want to overwrite?")});
  QFile saved(fixture.Folder.filePath("NOTES.TXT"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // The way back: CR LF in the text area becomes a single line feed in the file.
  QCOMPARE(saved.readAll(), QByteArray("saved\ntext"));
  QCOMPARE(Q(fixture.Host.StatusLabel()), QStringLiteral("Converted"));
}

void GetFileTest::failedConfirmKeepsDialog_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");
  QTest::newRow("no name") << ""
                           << "No file name selected";
  QTest::newRow("missing file") << "missing.txt"
                                << "Illegal file or path name!";
}

void GetFileTest::failedConfirmKeepsDialog() {
  QFETCH(QString, name);
  QFETCH(QString, message);
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  QTest::keyClicks(fixture.Control<QLineEdit>("Text2"), name);
  QTest::mouseClick(fixture.Control<QPushButton>("Command3"), Qt::LeftButton);
  // Needed although the dialog should stay: if it had closed by mistake, the pointer would
  // otherwise still be set and the next check would prove nothing.
  DeleteClosed();

  QVERIFY(!fixture.Dialog.isNull());
  QVERIFY(fixture.Dialog->isVisible());
  QCOMPARE(fixture.Host.Recorder.Messages, QStringList{message});
  QVERIFY(fixture.Host.Conversions.empty());
}

// A key that moves the file list's highlight puts the name into the name box, as a click does;
// the focus alone, which highlights the first name, changes nothing. Enter opens the
// highlighted file, as a double-click does.
void GetFileTest::fileListKeys_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("opened");
  using Keys = QList<int>;
  // The list holds "a.txt", "c.TxT" and "NOTES.TXT" in rows 0 to 2, and the focus highlights row
  // 0. An empty last column means that the dialog must stay open.
  QTest::newRow("focus only") << Keys{} << "typed.txt"
                              << "";
  QTest::newRow("Down") << Keys{Qt::Key_Down} << "c.TxT"
                        << "";
  QTest::newRow("Down twice") << Keys{Qt::Key_Down, Qt::Key_Down} << "NOTES.TXT"
                              << "";
  QTest::newRow("End, then Up") << Keys{Qt::Key_End, Qt::Key_Up} << "c.TxT"
                                << "";
  // End comes first because the highlight is already on the first row, where Home alone would move
  // nothing.
  QTest::newRow("End, then Home") << Keys{Qt::Key_End, Qt::Key_Home} << "a.txt"
                                  << "";
  QTest::newRow("Page Down") << Keys{Qt::Key_PageDown} << "NOTES.TXT"
                             << "";
  // A plain letter jumps to the next name that begins with it, whatever its case.
  QTest::newRow("typed ahead") << Keys{Qt::Key_N} << "NOTES.TXT"
                               << "";
  QTest::newRow("Down twice, Enter")
      << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "NOTES.TXT"
      << "NOTES.TXT";
  // No key has moved the highlight, so the box still holds "typed.txt", yet the highlighted file
  // is the one to open. Key_Enter is the keypad's key; the row above uses Key_Return.
  QTest::newRow("Enter on the first highlight") << Keys{Qt::Key_Enter} << "a.txt"
                                                << "a.txt";
}

void GetFileTest::fileListKeys() {
  QFETCH(QList<int>, keys);
  QFETCH(QString, name);
  QFETCH(QString, opened);
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  // A widget receives its focus event only in an active window, and it is the focus that
  // highlights the first row.
  QVERIFY(QTest::qWaitForWindowActive(fixture.Dialog));
  auto* nameBox = fixture.Control<QLineEdit>("Text2");
  QTest::keyClicks(nameBox, "typed.txt");
  auto* files = fixture.Control<QListWidget>("File1");
  files->setFocus(Qt::TabFocusReason);
  QCOMPARE(files->currentRow(), 0);
  for (int key : keys) QTest::keyClick(files, Qt::Key(key));
  if (!opened.isEmpty()) {
    // The name box is gone with the dialog; the file opened shows the name it held.
    DeleteClosed();
    QVERIFY(fixture.Dialog.isNull());
    // With the dialog gone, the full name kept by the host is what tells which file was opened.
    QCOMPARE(Q(fixture.Host.Settings.FullFileName), fixture.Folder.filePath(opened));
    QCOMPARE(fixture.Host.Conversions.size(), size_t{1});
    return;
  }
  QCOMPARE(nameBox->text(), name);
  QVERIFY(fixture.Host.Conversions.empty());
  QVERIFY(fixture.Dialog->isVisible());
}

void GetFileTest::enterInTheDirectoryListOpensIt() {
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  auto* dirs = fixture.Control<QListWidget>("Dir1");
  dirs->setFocus(Qt::TabFocusReason);
  dirs->setCurrentItem(ItemNamed(dirs, "alpha"));
  QTest::keyClick(dirs, Qt::Key_Return);
  QCOMPARE(fixture.Dialog->Directory(), fixture.Folder.filePath("alpha"));
  // Return in this list must enter the directory without also opening a file.
  QVERIFY(fixture.Host.Conversions.empty());
}

// Enter and Escape do nothing; Cancel closes and changes nothing else.
void GetFileTest::cancelEnterAndEscape() {
  Fixture fixture;
  fixture.Dialog->PrepareOpen();
  // The preparation has already set "Converted"; clearing it lets the check at the end see only
  // what the keys and Cancel did.
  fixture.Host.StatusLabels.clear();
  auto* nameBox = fixture.Control<QLineEdit>("Text2");
  // The name of an existing file, so that Enter would visibly open it if it had any effect.
  QTest::keyClicks(nameBox, "a.txt");
  QTest::keyClick(nameBox, Qt::Key_Return);
  QTest::keyClick(nameBox, Qt::Key_Escape);
  // Sent to the dialog as well, in case the name box swallowed the one before.
  QTest::keyClick(fixture.Dialog, Qt::Key_Escape);
  DeleteClosed();
  QVERIFY(!fixture.Dialog.isNull());
  QVERIFY(fixture.Dialog->isVisible());

  QTest::mouseClick(fixture.Control<QPushButton>("Command2"), Qt::LeftButton);
  DeleteClosed();
  QVERIFY(fixture.Dialog.isNull());
  QVERIFY(fixture.Host.Conversions.empty());
  QVERIFY(fixture.Host.Recorder.Messages.isEmpty());
  QVERIFY(fixture.Host.StatusLabels.empty());
  // The name typed into the box must not have reached the settings.
  QVERIFY(fixture.Host.Settings.FullFileName.empty());
}

// Names from an old archive, not UTF-8: the lists and the name box show each odd byte as U+FFFD,
// and the name that reaches the system call, the last directory and the full name keep it.
void GetFileTest::namesThatAreNoUtf8() {
  Fixture fixture;
  const QByteArray folder = QFile::encodeName(fixture.Folder.path());
  // A lone byte E9 is not valid UTF-8, so the file and the directory are made through native
  // calls. A hex escape takes in all hex digits that follow; here "." and "j" end it, but a letter
  // from a to f would be swallowed.
  WriteNativeFile(folder + "/caf\xE9.txt", "one\r\ntwo");
  QCOMPARE(::mkdir((folder + "/d\xE9j\xE0").constData(), 0755), 0);
  const QString cafe = QString::fromUtf8("caf\uFFFD.txt");
  fixture.Dialog->PrepareOpen();
  auto* files = fixture.Control<QListWidget>("File1");
  auto* dirs = fixture.Control<QListWidget>("Dir1");
  auto* nameBox = fixture.Control<QLineEdit>("Text2");
  QCOMPARE(Names(files), (QStringList{"a.txt", "c.TxT", cafe, "NOTES.TXT"}));
  QVERIFY(Names(dirs).contains(QString::fromUtf8("d\uFFFDj\uFFFD")));
  Click(files, ItemNamed(files, cafe));
  QCOMPARE(nameBox->text(), cafe);

  QTest::mouseClick(fixture.Control<QPushButton>("Command3"), Qt::LeftButton);
  QCOMPARE(fixture.Host.Recorder.Messages, QStringList());
  QCOMPARE(fixture.Host.Conversions.size(), size_t{1});
  QCOMPARE(Q(fixture.Host.Conversions[0].Input), QStringLiteral("one\r\ntwo"));
  // Compared as bytes, because in a QString different odd bytes would all look like the same
  // U+FFFD. The file already had CR LF, and the input above shows that it was not doubled.
  QCOMPARE(QByteArray::fromStdString(FileNameBytes(fixture.Host.Settings.FullFileName)),
           folder + "/caf\xE9.txt");
  DeleteClosed();

  // Into the directory whose name is no UTF-8, and a name box edited after a click: the bytes
  // the box shows as U+FFFD stay what they were.
  auto* dialog = new GetFile(fixture.Host);
  // The fixture's own pointer is null by now and is not set again, so this dialog is deleted by
  // its own closing, and its controls are looked up directly instead of through Control.
  fixture.Host.Dialog = dialog;
  fixture.Host.Settings.SaveMode = true;
  fixture.Host.TextArea = U"saved";
  dialog->PrepareSave();
  files = dialog->findChild<QListWidget*>(QStringLiteral("File1"));
  dirs = dialog->findChild<QListWidget*>(QStringLiteral("Dir1"));
  nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("Text2"));
  Click(files, ItemNamed(files, cafe));
  // Takes off "txt" and types "bak" behind the dot. Setting the whole text would lose the link
  // between the U+FFFD shown and the byte E9 behind it.
  nameBox->end(false);
  nameBox->backspace();
  nameBox->backspace();
  nameBox->backspace();
  QTest::keyClicks(nameBox, "bak");
  // Moves after the name was edited, so the name must survive the change of directory for the save
  // to end up in the new one.
  DoubleClick(dirs, ItemNamed(dirs, QString::fromUtf8("d\uFFFDj\uFFFD")));
  QCOMPARE(NativeFileName(dialog->Directory()), folder + "/d\xE9j\xE0");
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
  DeleteClosed();

  QCOMPARE(fixture.Host.Recorder.Messages, QStringList());
  // If the file was not created under these exact bytes, the helper returns "<unreadable>" and the
  // comparison fails.
  QCOMPARE(ReadNativeFile(folder + "/d\xE9j\xE0/caf\xE9.bak"), QByteArray("saved"));
  QCOMPARE(QByteArray::fromStdString(FileNameBytes(fixture.Host.Settings.LastDirectory)),
           folder + "/d\xE9j\xE0");
  // QTemporaryDir cannot remove these names itself, so they go first, the directory together with
  // the saved file in it.
  RemoveNative(folder + "/caf\xE9.txt");
  RemoveNative(folder + "/d\xE9j\xE0");
}

// Supplies main with the application object that widgets need. The include after it is required
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(GetFileTest)
#include "getfile_test.moc"
