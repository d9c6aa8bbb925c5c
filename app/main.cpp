// The program's entry: the batch commands run with the engine alone; everything else (the
// window, the quiet run, the help viewer, the clipboard server) is in the window library.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/datadirs.h"
#include "windowloader.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty() && sorvane::IsBatchCommand(args[0])) {
    return sorvane::RunBatch(args, std::cin, std::cout, std::cerr, sorvane::DataDirectories());
  }
  // A mistyped option is told here, without the window.
  if (const std::optional<int> status = sorvane::RefuseWindowArguments(args, std::cerr)) {
    return *status;
  }
  return sorvane::RunWindowLibrary(argc, argv);
}
