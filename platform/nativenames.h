// File names between Qt and the system. A name is a QString in which each byte that is not
// UTF-8 stands as U+DC80 to U+DCFF (the engine's FileNameFromBytes), so that it reaches the
// system call unchanged; QFile::encodeName and decodeName would turn such a byte into U+FFFD
// for good. Where a name is shown, the byte is U+FFFD; the name itself keeps it.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace sorvane {

// The name's bytes, for the system calls.
QByteArray NativeFileName(const QString& name);

// Bytes from the system (a directory entry, an argument) as a name.
QString FileNameFromNative(std::string_view bytes);

// The name as the lists, the name box and messages show it.
QString ShownFileName(const QString& name);

// The name a box means that showed `kept` (ShownFileName) and may have been edited since: while
// it still holds one U+FFFD for each that `kept` shows, they stand in order for what they
// showed; otherwise the box holds a name as typed.
QString WithKeptBytes(const QString& box, const QString& kept);

}  // namespace sorvane
