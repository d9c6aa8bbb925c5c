// The file dialog GetFile: a drive list, a directory list and a file list that follow each
// other, a pattern box that filters the file list, a name box and the Cancel and Open/Save
// buttons. The reading and writing itself is in fileio.
#include "getfile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <functional>
#include <utility>

#include "accessibility.h"
#include "fileio.h"
#include "filesystem.h"
#include "fonts.h"
#include "nativenames.h"
#include "program/store.h"
#include "qttext.h"
#include "twips.h"

namespace sorvane {
namespace {

// The dialog's background, shared by its labels and the pattern box.
const QColor PaleYellow(255, 255, 128);

constexpr double HeadingFontSize = 13.8;

// Characters of indentation for each level of the directory list.
constexpr int IndentPerLevel = 3;

const QString RootPath = QStringLiteral("/");

// Mounts that hold no files of the user's own: kernel interfaces, memory-backed scratch space,
// container layers and compressed packages.
bool IsPseudoFileSystem(const QByteArray& type) {
  static const QSet<QByteArray> pseudo = {
      "autofs",      "binfmt_misc",   "bpf",      "cgroup",    "cgroup2",         "configfs",
      "debugfs",     "devpts",        "devtmpfs", "efivarfs",  "fuse.gvfsd-fuse", "fuse.lxcfs",
      "fuse.portal", "fuse.snapfuse", "fusectl",  "hugetlbfs", "mqueue",          "nsfs",
      "overlay",     "proc",          "pstore",   "ramfs",     "rpc_pipefs",      "securityfs",
      "selinuxfs",   "squashfs",      "sysfs",    "tmpfs",     "tracefs"};
  return pseudo.contains(type);
}

bool IsWithin(const QString& path, const QString& root) {
  return root == RootPath || path == root || path.startsWith(root + QLatin1Char('/'));
}

// Places of the system's own mounts; removable media mounted under /run/media are the user's.
bool IsSystemPlace(const QString& root) {
  if (IsWithin(root, QStringLiteral("/run/media"))) return false;
  for (const char* place : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib"}) {
    if (IsWithin(root, QString::fromLatin1(place))) return true;
  }
  return false;
}

// The roots of the volumes a user would recognise: "/" first, then the mounted volumes.
QList<QStorageInfo> UserVolumes() {
  QList<QStorageInfo> volumes{QStorageInfo(RootPath)};
  QSet<QString> roots{RootPath};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (!volume.isValid() || !volume.isReady() || roots.contains(root)) continue;
    if (IsPseudoFileSystem(volume.fileSystemType()) || IsSystemPlace(root)) continue;
    // A single file mounted into a container is no volume.
    if (!QFileInfo(root).isDir()) continue;
    roots.insert(root);
    volumes.append(volume);
  }
  return volumes;
}

// The directory that holds `path`: "/" for the root and anything in it.
QString ParentOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash <= 0 ? RootPath : path.left(slash);
}

// The directory itself when it exists, else its nearest ancestor that does.
QString NearestDirectory(const QString& path) {
  QString directory = QDir::cleanPath(QDir(path).absolutePath());
  while (directory != RootPath && !IsDirectory(directory)) directory = ParentOf(directory);
  return directory;
}

// Where the user's files are: the working directory the program was started in (a desktop
// launch starts it in the home directory), or the home directory when that has gone.
QString StartDirectory() {
  const QString working = QDir::currentPath();
  return working.isEmpty() ? QDir::homePath() : working;
}

// The patterns of the pattern box, separated by ";", each matching whole names regardless of
// case. "*.*" stands for every file, with or without an extension, as users of file dialogs
// expect. A pattern that cannot be read matches nothing.
QList<QRegularExpression> NamePatterns(const QString& box) {
  QList<QRegularExpression> patterns;
  for (const QString& part : box.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    QString pattern = part.trimmed();
    if (pattern.isEmpty()) continue;
    if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
    QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern),
                                  QRegularExpression::CaseInsensitiveOption);
    if (expression.isValid()) patterns.append(expression);
  }
  return patterns;
}

bool MatchesAny(const QString& name, const QList<QRegularExpression>& patterns) {
  for (const QRegularExpression& pattern : patterns) {
    if (pattern.match(name).hasMatch()) return true;
  }
  return false;
}

// The path or name an item stands for; its text shows it.
QString PathOf(const QListWidgetItem* item) {
  return item->data(Qt::UserRole).toString();
}

// An item that shows `name` and keeps it, bytes that are not UTF-8 included.
QListWidgetItem* NameItem(const QIcon& icon, const QString& indent, const QString& name,
                          const QString& path, QListWidget* list) {
  auto* item = new QListWidgetItem(icon, indent + ShownFileName(name), list);
  item->setData(Qt::UserRole, path);
  return item;
}

// The file list. A key that moves the highlight (the arrows, Page Up and Down, Home and End, a
// name typed ahead) reports the item it moved to, as a click does; Enter confirms, as a
// double-click does. Taking the focus, which highlights a first item, reports nothing.
class FileList : public QListWidget {
 public:
  FileList(QWidget* parent, std::function<void(QListWidgetItem*)> moved,
           std::function<void(QListWidgetItem*)> confirmed)
      : QListWidget(parent), moved_(std::move(moved)), confirmed_(std::move(confirmed)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
      event->accept();
      if (QListWidgetItem* item = currentItem()) confirmed_(item);
      return;
    }
    const QListWidgetItem* before = currentItem();
    QListWidget::keyPressEvent(event);
    QListWidgetItem* after = currentItem();
    if (after != nullptr && after != before) moved_(after);
  }

 private:
  std::function<void(QListWidgetItem*)> moved_;
  std::function<void(QListWidgetItem*)> confirmed_;
};

}  // namespace

GetFile::GetFile(FileDialogHost& host) : QWidget(host.MainWindow(), Qt::Dialog), host_(host) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("GetFile"));
  SetAccessibleRole(this, QAccessible::Dialog);
  setWindowTitle(QStringLiteral("Sorvane 1.0"));
  // A fixed dialog frame: no minimise, no maximise, not sizable.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  if (QWidget* mainWindow = host.MainWindow();
      mainWindow != nullptr && !mainWindow->windowIcon().isNull()) {
    setWindowIcon(mainWindow->windowIcon());
  }
  // The text on the pale yellow is black under any palette, a dark one included.
  QPalette yellow = palette();
  yellow.setColor(QPalette::Window, PaleYellow);
  yellow.setColor(QPalette::WindowText, Qt::black);
  setPalette(yellow);
  setAutoFillBackground(true);
  move(Pixels(216), Pixels(1680));
  setFixedSize(Pixels(6000), Pixels(3720));

  BuildControls();
  FillDrives();
  const Text& lastDirectory = host.SharedStore().LastDirectory;
  directory_ =
      NearestDirectory(lastDirectory.empty() ? StartDirectory() : PlainQString(lastDirectory));
  if (!CanEnterDirectory(directory_)) directory_ = RootPath;
  MoveTo(directory_);
  SetCaptions();
}

void GetFile::BuildControls() {
  // Created in tab order; the labels take no focus.
  Drive1 = new QComboBox(this);
  Drive1->setGeometry(TwipsRect(120, 720, 2772, 288));
  Dir1 = new QListWidget(this);
  Dir1->setGeometry(TwipsRect(120, 1080, 2772, 1752));
  Dir1->resize(WholePixelFrameSize(Dir1->size(), devicePixelRatioF()));
  File1 = new FileList(
      this, [this](QListWidgetItem* item) { FileClicked(item); },
      [this](QListWidgetItem* item) { FileDoubleClicked(item); });
  File1->setGeometry(TwipsRect(3000, 720, 2892, 2136));
  File1->resize(WholePixelFrameSize(File1->size(), devicePixelRatioF()));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(TwipsRect(840, 3000, 972, 288));
  QPalette patternPalette = Text1->palette();
  patternPalette.setColor(QPalette::Base, PaleYellow);
  patternPalette.setColor(QPalette::Text, Qt::black);
  Text1->setPalette(patternPalette);
  Command2 = new QPushButton(QStringLiteral("Cancel"), this);
  Command2->setGeometry(TwipsRect(4680, 240, 1212, 372));
  Label1 = new QLabel(QStringLiteral("File:"), this);
  Label1->setGeometry(TwipsRect(2520, 3000, 492, 252));
  Label2 = new QLabel(QStringLiteral("Pattern:"), this);
  Label2->setGeometry(TwipsRect(120, 3000, 732, 252));
  Text2 = new QLineEdit(this);
  Text2->setGeometry(TwipsRect(3000, 3000, 1572, 288));
  Command3 = new QPushButton(QStringLiteral("Open"), this);
  Command3->setGeometry(TwipsRect(4680, 3000, 1212, 372));
  Label4 = new QLabel(QStringLiteral("Open file"), this);
  Label4->setGeometry(TwipsRect(120, 120, 2652, 372));
  Label4->setFont(BoldFont(HeadingFontSize));
  Label7 = new QLabel(QStringLiteral("Double-click a name to confirm."), this);
  Label7->setGeometry(TwipsRect(120, 3360, 3012, 252));
  // Every caption, box and list but the heading in the font the layout was drawn for, so that
  // the desktop's font (10 or 12 points) cuts nothing off.
  for (QWidget* control : std::initializer_list<QWidget*>{
           Drive1, Dir1, File1, Text1, Command2, Label1, Label2, Text2, Command3, Label7}) {
    control->setFont(LayoutFont());
  }

  Drive1->setObjectName(QStringLiteral("Drive1"));
  Dir1->setObjectName(QStringLiteral("Dir1"));
  File1->setObjectName(QStringLiteral("File1"));
  Text1->setObjectName(QStringLiteral("Text1"));
  Command2->setObjectName(QStringLiteral("Command2"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2->setObjectName(QStringLiteral("Label2"));
  Text2->setObjectName(QStringLiteral("Text2"));
  Command3->setObjectName(QStringLiteral("Command3"));
  Label4->setObjectName(QStringLiteral("Label4"));
  Label7->setObjectName(QStringLiteral("Label7"));

  // Names for screen readers where no caption says what a control holds. A drive list is read
  // by its current drive under Linux; its name comes from a caption that is never shown.
  Drive1->setAccessibleName(QStringLiteral("Drive"));
  auto* driveCaption = new QLabel(QStringLiteral("Drive"), this);
  driveCaption->setObjectName(QStringLiteral("DriveCaption"));
  driveCaption->setBuddy(Drive1);
  driveCaption->hide();
  Dir1->setAccessibleName(QStringLiteral("Directory"));
  File1->setAccessibleName(QStringLiteral("Files"));
  Text1->setAccessibleName(QStringLiteral("Pattern"));
  Text2->setAccessibleName(QStringLiteral("File name"));
  Label2->setBuddy(Text1);
  Label1->setBuddy(Text2);

  QWidget::setTabOrder(Drive1, Dir1);
  QWidget::setTabOrder(Dir1, File1);
  QWidget::setTabOrder(File1, Text1);
  QWidget::setTabOrder(Text1, Command2);
  QWidget::setTabOrder(Command2, Text2);
  QWidget::setTabOrder(Text2, Command3);

  // Enter and Escape mean nothing special here: no button is pressed by Enter.
  for (QPushButton* button : {Command2, Command3}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  connect(Drive1, &QComboBox::activated, this, &GetFile::DriveChosen);
  connect(Dir1, &QListWidget::itemActivated, this, &GetFile::DirectoryChosen);
  connect(File1, &QListWidget::itemClicked, this, &GetFile::FileClicked);
  connect(File1, &QListWidget::itemDoubleClicked, this, &GetFile::FileDoubleClicked);
  connect(Text1, &QLineEdit::textChanged, this, &GetFile::FillFiles);
  connect(Command2, &QPushButton::clicked, this, &GetFile::close);
  connect(Command3, &QPushButton::clicked, this, &GetFile::Confirm);
}

void GetFile::FillDrives() {
  // The drive shown first is the volume of the start directory: the deepest root above it.
  const QString startDirectory = QDir::cleanPath(QFileInfo(StartDirectory()).canonicalFilePath());
  int startDrive = 0;
  qsizetype deepest = 0;
  for (const QStorageInfo& volume : UserVolumes()) {
    // Where "/" is not a mount point of its own (a chroot, some containers), no volume is
    // found for it; it is still the first drive.
    const QString root = volume.isValid() ? volume.rootPath() : RootPath;
    const QString label = volume.name();
    Drive1->addItem(label.isEmpty() ? root : root + QStringLiteral(" [") + label + QLatin1Char(']'),
                    root);
    if (IsWithin(startDirectory, root) && root.size() > deepest) {
      deepest = root.size();
      startDrive = Drive1->count() - 1;
    }
  }
  Drive1->setCurrentIndex(startDrive);
}

void GetFile::MoveTo(const QString& directory) {
  const QString target = QDir::cleanPath(QDir(directory).absolutePath());
  // A directory that cannot be read is not entered: the lists stay where they were.
  if (CanEnterDirectory(target)) directory_ = target;
  FillDirectories();
  FillFiles();
}

void GetFile::FillDirectories() {
  Dir1->clear();
  // The path from the root down to the directory, one level deeper each, then its
  // subdirectories one level below it.
  QStringList levels{RootPath};
  QString path;
  for (const QString& part : directory_.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    path += QLatin1Char('/') + part;
    levels.append(path);
  }
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (int level = 0; level < levels.size(); ++level) {
    const QString name = level == 0 ? RootPath : levels[level].section(QLatin1Char('/'), -1);
    NameItem(openIcon, QString(qsizetype{level} * IndentPerLevel, QLatin1Char(' ')), name,
             levels[level], Dir1);
  }
  Dir1->setCurrentRow(static_cast<int>(levels.size()) - 1);
  const QString childIndent(levels.size() * IndentPerLevel, QLatin1Char(' '));
  for (const QString& child : ListDirectory(directory_).Directories) {
    NameItem(closedIcon, childIndent, child, QDir::cleanPath(directory_ + QLatin1Char('/') + child),
             Dir1);
  }
}

void GetFile::FillFiles() {
  File1->clear();
  const QList<QRegularExpression> patterns = NamePatterns(Text1->text());
  if (patterns.isEmpty()) return;
  for (const QString& name : ListDirectory(directory_).Files) {
    if (MatchesAny(ShownFileName(name), patterns)) NameItem(QIcon(), QString(), name, name, File1);
  }
}

void GetFile::SetPattern(const QString& pattern) {
  const QSignalBlocker blocker(Text1);
  Text1->setText(pattern);
  FillFiles();
}

void GetFile::SetCaptions() {
  const bool saving = host_.SharedStore().SaveMode;
  Command3->setText(saving ? QStringLiteral("Save") : QStringLiteral("Open"));
  Label4->setText(saving ? QStringLiteral("Save file") : QStringLiteral("Open file"));
}

void GetFile::ShowPrepared() {
  show();
  raise();
  activateWindow();
}

void GetFile::PrepareOpen() {
  Store& store = host_.SharedStore();
  store.SaveMode = false;
  SetPattern(store.IsHtmlMode() ? QStringLiteral("*.htm;*.html") : QStringLiteral("*.txt"));
  // Without a last directory the lists stay where they are, brought up to date.
  MoveTo(store.LastDirectory.empty() ? directory_ : PlainQString(store.LastDirectory));
  host_.SetStatusLabel(U"Converted");
  SetCaptions();
  ShowPrepared();
}

void GetFile::PrepareSave() {
  Store& store = host_.SharedStore();
  store.SaveMode = true;
  SetPattern(QStringLiteral("*.txt"));
  SetCaptions();
  MoveTo(store.LastDirectory.empty() ? directory_ : PlainQString(store.LastDirectory));
  ShowPrepared();
}

void GetFile::DriveChosen(int index) {
  MoveTo(Drive1->itemData(index).toString());
}

void GetFile::DirectoryChosen(QListWidgetItem* item) {
  MoveTo(PathOf(item));
}

// The box shows the name; the bytes it cannot show are kept aside for Confirm.
void GetFile::FileClicked(QListWidgetItem* item) {
  clickedName_ = PathOf(item);
  Text2->setText(item->text());
}

void GetFile::FileDoubleClicked(QListWidgetItem* item) {
  FileClicked(item);
  Confirm();
}

void GetFile::Confirm() {
  // The conversion after an open closes the dialog itself; the guard sees that.
  const QPointer<GetFile> self(this);
  const QString name = WithKeptBytes(Text2->text(), clickedName_);
  const bool closeDialog = OpenOrSaveFile(host_, PlainText(directory_), PlainText(name));
  if (self != nullptr && closeDialog) close();
}

}  // namespace sorvane
