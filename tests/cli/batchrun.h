// The batch run in the test's own process with TMPDIR set for the run, as the tests of what it
// spools to temporary files need it.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"

namespace sorvane::testing {

// What a batch run wrote and returned.
struct BatchOutcome {
  std::string Out;
  std::string Err;
  int Status;
};

// The batch on `args`, standard input `input`, with TMPDIR set to `tmpdir` (and as it was
// afterwards).
inline BatchOutcome RunBatchWithTemporaryDirectory(const std::vector<std::string>& args,
                                                   const std::string& input,
                                                   const std::string& tmpdir) {
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("TMPDIR", tmpdir.c_str(), 1);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunBatch(args, in, out, err, {});
  if (saved != nullptr) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  return {out.str(), err.str(), status};
}

}  // namespace sorvane::testing
