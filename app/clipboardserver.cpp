// The clipboard server. Under X11 a clipboard's text lives in the program that set it, so a
// quiet run that ends at once would take its result with it: a background copy of the program
// takes the text over and serves it until another program sets or clears the clipboard.
#include "clipboardserver.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>
#include <QTimer>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef SORVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace sorvane {

namespace {

using namespace std::chrono_literals;

// The copy takes the clipboard about 20 ms after it starts; a loaded machine may need far more.
constexpr auto HandOverTimeout = 3s;
// How often the quiet run looks whether the copy has taken the clipboard yet.
constexpr auto HandOverPoll = 10ms;
// Qt hears of another program taking the clipboard, but not of one merely clearing it: the
// server asks X for the real owner this often.
constexpr auto OwnerPoll = 1s;
// No server outlives a day, whatever happens to the clipboard.
constexpr auto MaxServerLife = 24h;

bool OnX11() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Starts the copy of the program with `text` as its standard input. The text goes through a
// temporary file that only we can read; the copy has it open once it runs, so the file is
// removed as soon as the start has been tried.
bool StartServer(const QString& text) {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/sorvane-clipboard-XXXXXX"));
  if (!file.open()) return false;
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.flush()) return false;
  QProcess server;
  server.setProgram(QCoreApplication::applicationFilePath());
  server.setArguments({QString::fromLatin1(ClipboardServerFlag)});
  server.setStandardInputFile(file.fileName());
  // The server must not hold on to our terminal or to a pipe that somebody reads to its end.
  server.setStandardOutputFile(QProcess::nullDevice());
  server.setStandardErrorFile(QProcess::nullDevice());
  server.setWorkingDirectory(QDir::rootPath());
  return server.startDetached();
}

// Runs the event loop (so that the clipboard stays served) until this process no longer owns
// the clipboard, or the time is up. True when the ownership has gone.
bool WaitUntilClipboardLost(QClipboard& clipboard) {
  QEventLoop loop;
  const auto quitWhenLost = [&] {
    if (!clipboard.ownsClipboard()) loop.quit();
  };
  QObject::connect(&clipboard, &QClipboard::changed, &loop, quitWhenLost);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, quitWhenLost);
  poll.start(HandOverPoll);
  QTimer::singleShot(HandOverTimeout, &loop, &QEventLoop::quit);
  if (clipboard.ownsClipboard()) loop.exec();
  return !clipboard.ownsClipboard();
}

// The X window that owns the clipboard, asked of the X server itself.
class ClipboardOwnerQuery {
 public:
  ClipboardOwnerQuery() {
#ifdef SORVANE_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    connection_ = x11->connection();
    if (connection_ == nullptr) return;
    static constexpr char name[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
    if (reply != nullptr) {
      atom_ = reply->atom;
      std::free(reply);
    }
#endif
  }

  bool Works() const {
#ifdef SORVANE_HAVE_XCB
    return connection_ != nullptr && atom_ != XCB_ATOM_NONE;
#else
    return false;
#endif
  }

  // 0 when nobody owns the clipboard or the question could not be asked.
  unsigned Owner() const {
    unsigned owner = 0;
#ifdef SORVANE_HAVE_XCB
    if (!Works()) return owner;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom_), nullptr);
    if (reply != nullptr) {
      owner = reply->owner;
      std::free(reply);
    }
#endif
    return owner;
  }

 private:
#ifdef SORVANE_HAVE_XCB
  xcb_connection_t* connection_ = nullptr;
  xcb_atom_t atom_ = XCB_ATOM_NONE;
#endif
};

// The whole of standard input, read as UTF-8.
QString ReadStandardInput() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(input.readAll());
}

}  // namespace

bool KeepOnClipboardAfterExit(const QString& text) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  clipboard.setText(text);
  // Elsewhere the platform keeps the clipboard after we end.
  if (!OnX11()) return true;
  if (!StartServer(text)) return false;
  return WaitUntilClipboardLost(clipboard);
}

int RunClipboardServer(int argc, char** argv) {
  const QString text = ReadStandardInput();
  // A server is no part of the desktop session: it must not be restarted at the next login.
  qunsetenv("SESSION_MANAGER");
  QGuiApplication application(argc, argv);
  // Only X11 needs a server; elsewhere nothing would ever end this one.
  if (!OnX11()) {
    std::fputs("sorvane: the clipboard server runs under X11 only\n", stderr);
    return EXIT_FAILURE;
  }
  QClipboard& clipboard = *QGuiApplication::clipboard();
  clipboard.setText(text);
  if (!clipboard.ownsClipboard()) return EXIT_FAILURE;

  // Right after taking the clipboard its owner is our own window; any other owner later,
  // nobody included, means the text is no longer ours to serve.
  const ClipboardOwnerQuery query;
  const unsigned ourWindow = query.Owner();
  const auto lost = [&] {
    if (!clipboard.ownsClipboard()) return true;
    return query.Works() && (ourWindow == 0 || query.Owner() != ourWindow);
  };
  // Someone may have set the clipboard while we looked up our window.
  if (lost()) return EXIT_SUCCESS;
  const auto quitWhenLost = [&] {
    if (lost()) QCoreApplication::quit();
  };
  QObject::connect(&clipboard, &QClipboard::changed, &application, [&](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard) quitWhenLost();
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &application, quitWhenLost);
  poll.start(OwnerPoll);
  QTimer::singleShot(MaxServerLife, &application, &QCoreApplication::quit);
  return QGuiApplication::exec();
}

}  // namespace sorvane
