// The program's own messages on standard error. Each side of the program names itself one way,
// so that no line mixes the two: the batch commands as the command is typed, the window's side
// as its title reads.
#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// Who says a message: the batch commands (--convert, --help, --version), or the window's side
// (the window, the quiet run, the display check before Qt starts, the loader of the window
// library, the clipboard server, the help viewer).
enum class Speaker { Batch, Window };

// `text` as a message of `speaker`: "sorvane: " before it for the batch, "Sorvane: " for the
// window's side. No line break is added.
std::string ProgramMessage(Speaker speaker, std::string_view text);

// A charset name from a page as one line of standard error: UTF-8, control characters shown as
// "?", so that a page cannot break the line or send the terminal commands.
std::string PrintableLabel(std::string_view label);

}  // namespace sorvane
