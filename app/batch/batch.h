// The batch commands: --convert, --help and --version.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "batch/batchinput.h"
#include "bytes/decoding.h"
#include "program/store.h"

namespace sorvane {

// Whether `firstArgument` names a batch command.
bool IsBatchCommand(const std::string& firstArgument);

// Runs a batch command; `args` are the program's arguments without its own name. Returns the
// exit status.
int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, const std::vector<std::string>& dataDirectories);

// Converts `input` as `store` and `decoding` say and writes the result to `out`; problems go to
// `err` naming the input `shownName`. `fromFile`: the input is a file named on the command
// line. Returns the exit status.
int RunConversion(BatchInput& input, const std::string& shownName, bool fromFile,
                  const Store& store, const ByteDecoding& decoding, std::ostream& out,
                  std::ostream& err);

}  // namespace sorvane
