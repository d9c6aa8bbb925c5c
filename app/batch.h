// The batch commands: --convert, --help and --version.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sorvane {

// Whether `firstArgument` names a batch command.
bool IsBatchCommand(const std::string& firstArgument);

// Runs a batch command; `args` are the program's arguments without its own name. Returns the
// exit status.
int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, const std::vector<std::string>& dataDirectories);

}  // namespace sorvane
