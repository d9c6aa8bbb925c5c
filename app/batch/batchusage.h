// The usage and version texts of the batch commands, and the exit statuses they end with.
#pragma once

#include <iosfwd>
#include <string>

namespace sorvane {

// Exit statuses: 2 for a usage error and for an input that cannot be opened (a file that is
// missing, unreadable or a directory, a charset that is not known), 1 for a failure while
// reading, spooling or writing.
constexpr int UsageStatus = 2;
constexpr int CannotOpenStatus = 2;
constexpr int StreamFailureStatus = 1;

// A usage error: its message, the hint at --help, and the usage error's status.
int UsageError(const std::string& message, std::ostream& err);

// Writes the usage to `out`; 0, or the stream failure's status when it cannot be written.
int PrintUsage(std::ostream& out);

// Writes the version to `out`; 0, or the stream failure's status when it cannot be written.
int PrintVersion(std::ostream& out);

}  // namespace sorvane
