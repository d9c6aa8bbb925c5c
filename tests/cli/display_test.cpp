// The display settled before Qt starts: which runs need X11, which platform they get, and the
// refusal, with its message and exit status, where Qt would abort for want of an X server.
#include "window/display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace sorvane {
namespace {

// "{dead}" in a row stands for a display number that no X server answers.
constexpr const char* DeadToken = "{dead}";

// Tries display numbers 4711 to 4799 and takes the first with neither a socket file nor an
// abstract socket: with X4711 present under /tmp/.X11-unix and nothing for 4712, the result is
// ":4712".
std::string DeadDisplay() {
  std::ifstream sockets("/proc/net/unix");
  // Read to the end once, before the loop. The extra parentheres around the first iterator keep
  // this from being parsed as a function declaration. If the file can't be opened the string is
  // empty, and the socket files alone decide.
  const std::string abstract((std::istreambuf_iterator<char>(sockets)),
                             std::istreambuf_iterator<char>());
  for (int number = 4711; number < 4800; ++number) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    struct stat status {};
    if (::stat(socket.c_str(), &status) == 0) continue;
    // Linux lists an abstract socket with a leading "@". The line feed ends the match, so that
    // X47110 does not count as X4711.
    if (abstract.find("@" + socket + "\n") != std::string::npos) continue;
    return ":" + std::to_string(number);
  }
  return ":4711";
}

// Replaces the first token only, so a row's text may hold it once; text without it comes back
// unchanged. With ":4712" as `dead`, "display {dead}" becomes "display :4712".
std::string Expand(std::string text, const std::string& dead) {
  const size_t at = text.find(DeadToken);
  if (at != std::string::npos) text.replace(at, std::string(DeadToken).size(), dead);
  return text;
}

// The environment a row sets; a null value unsets the variable.
struct Variable {
  const char* Name;
  const char* Value;
};

// Cleared before each row and put back after it. A variable that a row sets must be listed here,
// or its value would stay for the rows that follow.
const char* const Names[] = {"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"};

struct DisplayRow {
  const char* Name;
  DisplayUse Use;
  std::vector<Variable> Environment;
  // Empty stands for the program name alone.
  std::vector<std::string> Args;
  // No value where PrepareDisplay is expected to refuse nothing.
  std::optional<int> Status;
  // The whole expected message, compared after its token is expanded.
  std::string Err;
  const char* PlatformAfter;  // QT_QPA_PLATFORM afterwards; null when unset
};

// Defined ahead of Rows, which copies both messages while it is initialized; within one file that
// happens in order of definition.
const std::string NoX11 = "Sorvane: the quiet run needs an X11 display\n";
const std::string DeadX = "Sorvane: cannot open the X display {dead}\n";

const DisplayRow Rows[] = {
    {"QuietRunWithoutDisplay", DisplayUse::QuietRun, {}, {}, 1, NoX11, nullptr},
    {"QuietRunWithoutDisplayAnyPlatform",
     DisplayUse::QuietRun,
     {{"QT_QPA_PLATFORM", "offscreen"}},
     {},
     1,
     NoX11,
     "offscreen"},
    {"QuietRunWithoutXServer", DisplayUse::QuietRun, {{"DISPLAY", "{dead}"}}, {}, 1, DeadX, "xcb"},
    {"QuietRunInAWaylandSessionUsesX11",
     DisplayUse::QuietRun,
     {{"DISPLAY", "{dead}"}, {"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "sway"}},
     {},
     1,
     DeadX,
     "xcb"},
    {"QuietRunOnANamedPlatform",
     DisplayUse::QuietRun,
     {{"DISPLAY", "{dead}"}, {"QT_QPA_PLATFORM", "offscreen"}},
     {},
     std::nullopt,
     "",
     "offscreen"},
    {"WindowWithoutXServer", DisplayUse::Window, {{"DISPLAY", "{dead}"}}, {}, 1, DeadX, nullptr},
    {"WindowOnXcbNamed",
     DisplayUse::Window,
     {{"DISPLAY", "{dead}"}, {"QT_QPA_PLATFORM", "xcb;wayland"}},
     {},
     1,
     DeadX,
     "xcb;wayland"},
    {"WindowOnXcbWithOptions",
     DisplayUse::Window,
     {{"DISPLAY", "{dead}"}, {"QT_QPA_PLATFORM", "xcb:nogl"}},
     {},
     1,
     DeadX,
     "xcb:nogl"},
    {"WindowWithoutAnyDisplay",
     DisplayUse::Window,
     {},
     {},
     1,
     "Sorvane: cannot open the X display (DISPLAY is not set)\n",
     nullptr},
    {"WindowOnAPlatformArgument",
     DisplayUse::Window,
     {{"DISPLAY", "{dead}"}},
     {"sorvane", "-platform", "offscreen"},
     std::nullopt,
     "",
     nullptr},
    {"WindowInAWaylandSessionIsNotChecked",
     DisplayUse::Window,
     {{"DISPLAY", "{dead}"}, {"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
     {},
     std::nullopt,
     "",
     nullptr},
    // Qt 6.4 stays with xcb under GNOME, Wayland session or not.
    {"WindowInAGnomeWaylandSessionUsesX11",
     DisplayUse::Window,
     {{"DISPLAY", "{dead}"},
      {"XDG_SESSION_TYPE", "wayland"},
      {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
     {},
     1,
     DeadX,
     nullptr},
    {"ServerWithoutDisplay",
     DisplayUse::ClipboardServer,
     {},
     {},
     1,
     "Sorvane: the clipboard server runs under X11 only\n",
     nullptr},
    {"ServerWithoutXServer",
     DisplayUse::ClipboardServer,
     {{"DISPLAY", "{dead}"}},
     {},
     1,
     DeadX,
     "xcb"},
};

// The environment as it was before a row, put back afterwards.
class SavedEnvironment {
 public:
  SavedEnvironment() {
    for (const char* name : Names) {
      const char* value = std::getenv(name);
      // Copied, since the pointer getenv gives may not outlast a later setenv or unsetenv. No
      // value marks an unset variable, as distinct from an empty one.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~SavedEnvironment() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(Names[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(Names[i]);
      }
    }
  }

 private:
  // Parallel to Names: entry i holds the value of Names[i].
  std::vector<std::optional<std::string>> saved_;
};

TEST(Display, SettledBeforeQtStarts) {
  // Found once, so that the environment and the expected messages name the same display.
  const std::string dead = DeadDisplay();
  for (const DisplayRow& row : Rows) {
    // Must come before the variables are cleared. It is destroyed at the end of each pass, after
    // the checks have read what PrepareDisplay left.
    const SavedEnvironment saved;
    for (const char* name : Names) unsetenv(name);
    for (const Variable& variable : row.Environment) {
      setenv(variable.Name, Expand(variable.Value, dead).c_str(), 1);
    }
    std::vector<std::string> args =
        row.Args.empty() ? std::vector<std::string>{"sorvane"} : row.Args;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // These pointers lead into the strings of `args`, which must stay unchanged until the call is
    // over.
    for (std::string& arg : args) argv.push_back(arg.data());
    // Ends the array as main's argv ends; the count passed below leaves it out.
    argv.push_back(nullptr);
    std::ostringstream err;
    const std::optional<int> status =
        PrepareDisplay(row.Use, static_cast<int>(args.size()), argv.data(), err);
    EXPECT_EQ(status, row.Status) << row.Name;
    EXPECT_EQ(err.str(), Expand(row.Err, dead)) << row.Name;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The "<unset>" text keeps an unset variable apart from an empty one, and no string is built
    // from a null pointer.
    EXPECT_EQ(platform != nullptr ? std::string(platform) : std::string("<unset>"),
              row.PlatformAfter != nullptr ? std::string(row.PlatformAfter) : "<unset>")
        << row.Name;
  }
}

}  // namespace
}  // namespace sorvane
