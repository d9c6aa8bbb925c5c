// The file system by names that keep their bytes: existence and kind of a path, the entries of
// a directory, and the two ways of saving a text. The names go to the system calls as bytes.
#include "filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "nativenames.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Symbolic links followed at most, as the system itself follows them.
constexpr int MaxLinks = 40;
// New names tried for the file a text is first written to.
constexpr int TemporaryNameTries = 100;
// The bytes read at a time while a file's first line break is looked for.
constexpr long long BreakSearchChunk = 4096;

std::string Native(const QString& path) {
  return NativeFileName(path).toStdString();
}

bool StatusOf(const std::string& path, struct stat& status) {
  return ::stat(path.c_str(), &status) == 0;
}

// The directory part of a name: "." for a name without "/", "/" for a name in the root.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name with its symbolic links followed, so that saving writes the file a link points to
// and leaves the link itself in place.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < MaxLinks; ++depth) {
    std::error_code error;
    if (!fs::is_symlink(fs::path(path), error)) break;
    const fs::path target = fs::read_symlink(fs::path(path), error);
    if (error) break;
    path = target.is_absolute() ? target.native() : (fs::path(DirectoryOf(path)) / target).native();
  }
  return path;
}

bool WriteAllAt(int descriptor, const char* bytes, size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(descriptor, bytes, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
    offset += written;
  }
  return true;
}

// Writes `bytes` as the file's whole content and makes sure they are on the disk.
bool WriteWholeFile(int descriptor, const QByteArray& bytes) {
  struct stat status {};
  return WriteAllAt(descriptor, bytes.constData(), static_cast<size_t>(bytes.size()), 0) &&
         ::ftruncate(descriptor, bytes.size()) == 0 && ::fsync(descriptor) == 0 &&
         ::fstat(descriptor, &status) == 0 && status.st_size == bytes.size();
}

// Makes a rename in `directory` last; a failure here loses nothing, so it is not reported.
void SyncDirectory(const std::string& directory) {
  const FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.IsOpen()) ::fsync(handle.Get());
}

// The permissions the user's umask gives a new file.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes the text to a new file beside the target and renames it into place only when every
// byte is on the disk. An old file's permissions go to the new one; a new file gets the
// permissions the user's umask gives. The new file is private until it has them.
bool ReplaceWhole(const SaveTarget& target, const QByteArray& bytes) {
  struct stat old {};
  const bool keepMode = target.Exists && StatusOf(target.Path, old);
  const mode_t mode = keepMode ? old.st_mode & 07777 : NewFileMode();
  for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
    const std::string temporary =
        target.Path + ".sorvane-" + std::to_string(QRandomGenerator::global()->generate());
    FileDescriptor file(CreatePrivateFile(temporary));
    if (!file.IsOpen() && errno == EEXIST) continue;
    if (!file.IsOpen()) return false;
    const bool written = ::fchmod(file.Get(), mode) == 0 && WriteWholeFile(file.Get(), bytes) &&
                         file.Close() && ::rename(temporary.c_str(), target.Path.c_str()) == 0;
    if (!written) {
      ::unlink(temporary.c_str());
      return false;
    }
    SyncDirectory(DirectoryOf(target.Path));
    return true;
  }
  return false;
}

// Writes the text over the file where it is. The old content is read first; when that cannot
// be done nothing is written. When the writing fails, the old content is written back: it
// fits, since the file held it a moment ago.
bool WriteInPlace(const SaveTarget& target, const QByteArray& bytes) {
  FileDescriptor file(::open(target.Path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  // One byte more than its size, to see that the whole of it has been read.
  QByteArray old(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
  const long long got = ReadUpTo(file.Get(), old.data(), old.size());
  if (got != status.st_size) return false;
  old.truncate(static_cast<qsizetype>(got));
  if (WriteWholeFile(file.Get(), bytes)) return true;
  WriteWholeFile(file.Get(), old);
  return false;
}

// Whether the regular file's first line break is CR LF. A file that cannot be read, or holds no
// line break, has none.
bool FirstBreakIsCrLf(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.IsOpen()) return false;
  std::string chunk(static_cast<size_t>(BreakSearchChunk), '\0');
  bool afterCr = false;  // the chunk before ended in the first CR
  for (;;) {
    const long long got = ReadUpTo(file.Get(), chunk.data(), BreakSearchChunk);
    if (got <= 0) return false;
    const std::string_view bytes(chunk.data(), static_cast<size_t>(got));
    if (afterCr) return bytes.front() == '\n';
    const size_t first = bytes.find_first_of("\r\n");
    if (first == std::string_view::npos) continue;
    if (bytes[first] == '\n') return false;
    if (first + 1 < bytes.size()) return bytes[first + 1] == '\n';
    afterCr = true;
  }
}

}  // namespace

int CreatePrivateFile(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
}

FileDescriptor::~FileDescriptor() {
  Close();
}

bool FileDescriptor::Close() {
  if (descriptor_ < 0) return true;
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  return closed;
}

long long ReadUpTo(int descriptor, char* buffer, long long size) {
  long long total = 0;
  while (total < size) {
    const ssize_t got = ::read(descriptor, buffer + total, static_cast<size_t>(size - total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    total += got;
  }
  return total;
}

bool IsDirectory(const QString& path) {
  struct stat status {};
  return StatusOf(Native(path), status) && S_ISDIR(status.st_mode);
}

bool CanEnterDirectory(const QString& path) {
  const std::string native = Native(path);
  return IsDirectory(path) && ::access(native.c_str(), R_OK | X_OK) == 0;
}

DirectoryListing ListDirectory(const QString& directory) {
  DirectoryListing listing;
  std::error_code error;
  for (fs::directory_iterator entry(fs::path(Native(directory)), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().native();
    if (name.empty() || name.front() == '.') continue;
    std::error_code statusError;
    const fs::file_status status = entry->status(statusError);
    if (statusError) continue;
    if (fs::is_directory(status)) listing.Directories.append(FileNameFromNative(name));
    if (fs::is_regular_file(status)) listing.Files.append(FileNameFromNative(name));
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const auto byShownName = [&collator](const QString& a, const QString& b) {
    const int order = collator.compare(ShownFileName(a), ShownFileName(b));
    return order != 0 ? order < 0 : a < b;
  };
  std::sort(listing.Directories.begin(), listing.Directories.end(), byShownName);
  std::sort(listing.Files.begin(), listing.Files.end(), byShownName);
  return listing;
}

SaveTarget FindSaveTarget(const QString& name) {
  SaveTarget target;
  const std::string native = Native(name);
  if (native.empty() || native.back() == '/') return target;
  target.Path = FollowLinks(native);
  struct stat status {};
  target.Exists = StatusOf(target.Path, status);
  if (target.Exists && S_ISDIR(status.st_mode)) return target;
  target.CrLfBreaks = target.Exists && S_ISREG(status.st_mode) && FirstBreakIsCrLf(target.Path);
  // A file the user may not write is never replaced, although renaming over it would succeed.
  if (target.Exists && ::access(target.Path.c_str(), W_OK) != 0) return target;
  const std::string directory = DirectoryOf(target.Path);
  struct stat directoryStatus {};
  if (!StatusOf(directory, directoryStatus) || !S_ISDIR(directoryStatus.st_mode)) return target;
  if (::access(directory.c_str(), W_OK | X_OK) == 0) {
    target.How = SaveTarget::Way::Replace;
  } else if (target.Exists && S_ISREG(status.st_mode) && ::access(target.Path.c_str(), R_OK) == 0) {
    // Its old content must be readable, to be put back should the writing fail.
    target.How = SaveTarget::Way::InPlace;
  }
  return target;
}

bool WriteSaveTarget(const SaveTarget& target, const QByteArray& bytes) {
  switch (target.How) {
    case SaveTarget::Way::Replace:
      return ReplaceWhole(target, bytes);
    case SaveTarget::Way::InPlace:
      return WriteInPlace(target, bytes);
    case SaveTarget::Way::Refused:
      break;
  }
  return false;
}

}  // namespace sorvane
