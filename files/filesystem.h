// The file system reached by names that keep their bytes (nativenames.h): Qt's own file classes
// would turn a byte of a name that is not UTF-8 into U+FFFD and miss the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

namespace sorvane {

// An open file descriptor, closed when this goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  bool IsOpen() const { return descriptor_ >= 0; }
  int Get() const { return descriptor_; }
  // Closes now; false when closing reported an error (a write that did not reach the disk).
  bool Close();

 private:
  int descriptor_;
};

// Creates the file `path`, which must not exist yet, for writing, readable and writable by its
// owner alone whatever the umask: -1 when it cannot be made (errno tells why). Its caller gives it
// its final permissions before writing a byte, so that a text more private than the umask is
// never readable by others.
int CreatePrivateFile(const std::string& path);

// Reads from `descriptor` until `size` bytes are in `buffer` or the file ends; the bytes read,
// or -1 on a read error.
long long ReadUpTo(int descriptor, char* buffer, long long size);

bool IsDirectory(const QString& path);
// A directory that may be listed and entered.
bool CanEnterDirectory(const QString& path);

// The visible entries of a directory (none whose name begins with "."), each list sorted as a
// file dialog sorts: by the names as shown, regardless of case.
struct DirectoryListing {
  QStringList Directories;  // directories and links to them
  QStringList Files;        // regular files and links to them
};
DirectoryListing ListDirectory(const QString& directory);

// How a text is saved under a name.
struct SaveTarget {
  enum class Way {
    Refused,  // a directory, a missing directory, a file the user may not write
    Replace,  // written to a new file beside it, which takes its place once complete
    InPlace,  // a writable file in a directory that takes no new file: written over where it
              // is, and the old content put back when that fails
  };
  Way How = Way::Refused;
  bool Exists = false;
  bool CrLfBreaks = false;  // the file it replaces breaks its first line with CR LF
  std::string Path;         // the bytes of the name written, symbolic links followed
};

SaveTarget FindSaveTarget(const QString& name);

// Writes `bytes` as the whole content of the target. False when any part of it failed; the old
// file (if any) then holds exactly what it held before.
bool WriteSaveTarget(const SaveTarget& target, const QByteArray& bytes);

}  // namespace sorvane
