// The clipboard server.
#include "clipboardserver.h"

namespace sorvane {

int RunClipboardServer(int argc, char** argv) {
  (void)argc;
  (void)argv;
  return 0;
}

}  // namespace sorvane
