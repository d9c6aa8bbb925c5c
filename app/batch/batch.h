// The batch commands: --convert, -h or --help, -V or --version.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batchinput.h"
#include "bytes/decoding.h"
#include "program/store.h"

namespace sorvane {

// Whether `firstArgument` names a batch command.
bool IsBatchCommand(const std::string& firstArgument);

// For the arguments of anything but a batch command: a usage error that is told without loading
// the window, on `err`, with the status 2 that the program ends with: a first argument "--WORD"
// that names no file and is none of the window's flags, an unrecognized option. None: the window
// is to start.
std::optional<int> RefuseWindowArguments(const std::vector<std::string>& args, std::ostream& err);

// The first arguments of the window's own ("--open", "--help-viewer", "--serve-clipboard").
std::span<const std::string_view> WindowArgumentFlags();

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
