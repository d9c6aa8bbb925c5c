// The windowed program: start-up, the main window, and the quiet run.
#pragma once

namespace sorvane {

int RunWindow(int argc, char** argv);

}  // namespace sorvane
