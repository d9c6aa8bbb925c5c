// The program's entry: the batch commands, the help viewer, the clipboard server, or the
// window.
#include <iostream>
#include <string>
#include <vector>

#include "batch.h"
#include "clipboardserver.h"
#include "datadirs.h"
#include "help.h"
#include "window.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty()) {
    if (sorvane::IsBatchCommand(args[0])) {
      return sorvane::RunBatch(args, std::cin, std::cout, std::cerr, sorvane::DataDirectories());
    }
    if (args[0] == sorvane::HelpViewerFlag) return sorvane::RunHelpViewer(argc, argv);
    if (args[0] == sorvane::ClipboardServerFlag) return sorvane::RunClipboardServer(argc, argv);
  }
  return sorvane::RunWindow(argc, argv);
}
