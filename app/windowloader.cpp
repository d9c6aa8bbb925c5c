// Finding and loading the window library. It is located from the running program's own file
// rather than through the dynamic linker's search path, so that an installation works under any
// prefix and the program carries no search path of its own.
#include "windowloader.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "batch/datadirs.h"
#include "batch/messages.h"

#ifndef SORVANE_INSTALLED_LIBRARY_DIR
#define SORVANE_INSTALLED_LIBRARY_DIR "/usr/lib/sorvane/window"
#endif

namespace sorvane {
namespace {

constexpr int LoadFailureStatus = 1;

std::vector<std::filesystem::path> WindowLibraryCandidates() {
  std::vector<std::filesystem::path> candidates;
  if (const auto directory = ProgramDirectory(); !directory.empty()) {
    candidates.push_back(directory / WindowLibraryName);
    candidates.push_back(directory.parent_path() / "lib" / "sorvane" / "window" /
                         WindowLibraryName);
  }
  candidates.push_back(std::filesystem::path(SORVANE_INSTALLED_LIBRARY_DIR) / WindowLibraryName);
  return candidates;
}

}  // namespace

int RunWindowLibrary(int argc, char** argv) {
  std::string problem;
  for (const auto& candidate : WindowLibraryCandidates()) {
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) continue;
    // Never closed: the window's code runs until the program ends.
    void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      problem = dlerror();
      break;
    }
    void* entry = dlsym(library, WindowEntryName);
    if (entry == nullptr) {
      problem = dlerror();
      break;
    }
    return reinterpret_cast<WindowEntry>(entry)(argc, argv);
  }
  // Without the library the window's package is not installed, only the command's.
  if (problem.empty()) {
    std::cerr << ProgramMessage(Speaker::Window,
                                "the window is not installed (install the package sorvane)")
              << "\n";
  } else {
    std::cerr << ProgramMessage(Speaker::Window, "cannot load the window: " + problem) << "\n";
  }
  return LoadFailureStatus;
}

}  // namespace sorvane
