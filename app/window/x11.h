// What the program asks the X server itself, below Qt: whether a display can be opened, which
// window owns the clipboard, and what it holds. Without X11 support in the build nothing is asked.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace sorvane {

// Whether the X display `display` (as DISPLAY names it) can be opened; always true in a build
// without X11 support.
bool CanOpenXDisplay(const std::string& display);

// Whether the running Qt application uses the X11 platform.
bool OnX11();

// The X window that owns the clipboard, asked of the X server through the running Qt
// application's own connection.
class ClipboardOwnerQuery {
 public:
  ClipboardOwnerQuery();

  // Whether the question can be asked: the application runs on X11 and the X server named the
  // clipboard's atom.
  bool Works() const;

  // 0 when nobody owns the clipboard or the question could not be asked.
  unsigned Owner() const;

 private:
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t atom_ = 0;  // the clipboard's atom; 0 (no atom) until the server names it
};

// The clipboard's content asked of its owner on a connection of our own, so that an owner that
// never answers costs no more than the time allowed: Qt's own clipboard waits far longer.
class ClipboardReader {
 public:
  ClipboardReader() = default;
  ClipboardReader(const ClipboardReader&) = delete;
  ClipboardReader& operator=(const ClipboardReader&) = delete;
  ~ClipboardReader();

  // What a request gave.
  enum class Outcome {
    Given,      // Bytes hold what the owner gave in one of the formats asked for
    Refused,    // nobody owns the clipboard, or its owner has none of the formats
    NoAnswer,   // the owner did not answer within the time allowed
    NoDisplay,  // no X display could be opened: nothing was asked
  };
  struct Answer {
    Outcome Result = Outcome::Refused;
    std::string Bytes;
    std::size_t Format = 0;  // which of the formats asked for the owner gave
  };

  // Asks the owner for its content in the first of `formats` (atom names such as
  // "UTF8_STRING") it gives, all of them within `allowed`.
  Answer Read(const std::vector<std::string>& formats, std::chrono::milliseconds allowed);

  // The clipboard's owner now; 0 when nobody owns it or the question could not be asked.
  unsigned Owner();

 private:
  bool Connect();

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;     // ours, to receive what the owner sends
  std::uint32_t clipboard_ = 0;  // the atoms: CLIPBOARD, the property we are given, INCR
  std::uint32_t property_ = 0;
  std::uint32_t incremental_ = 0;
};

}  // namespace sorvane
