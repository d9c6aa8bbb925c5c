// The batch conversion: converts a file or standard input as the window would and writes the
// result to standard output.
#include "batch.h"

#include <ostream>

namespace sorvane {

bool IsBatchCommand(const std::string& firstArgument) {
  return firstArgument == "--convert" || firstArgument == "--help" || firstArgument == "--version";
}

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, const std::vector<std::string>& dataDirectories) {
  (void)args;
  (void)in;
  (void)err;
  (void)dataDirectories;
  out << "sorvane\n";
  return 0;
}

}  // namespace sorvane
