// The clipboard server. Under X11 a clipboard's text lives in the program that set it, so a
// quiet run that ends at once, or a window that closes, would take its text with it: a
// background copy of the program takes the text over and serves it until another program sets
// or clears the clipboard. The copy gets the text through a private temporary file and reports
// through another that it owns the clipboard.
#include "window/clipboardserver.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryFile>
#include <QTimer>
#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include <sys/types.h>
#include <unistd.h>

#include "batch/messages.h"
#include "window/display.h"
#include "window/x11.h"

namespace sorvane {

namespace {

using namespace std::chrono_literals;

// The copy takes the clipboard about 20 ms after it starts; a loaded machine may need far more.
constexpr std::chrono::seconds HandOverTimeout = 3s;
// How often the starter looks whether the copy has taken the clipboard yet.
constexpr auto HandOverPoll = 10ms;
// What the copy writes on its standard output once it owns the clipboard.
constexpr char OwnedReport[] = "owned\n";
// Qt hears of another program taking the clipboard, but not of one merely clearing it: the
// server asks X for the real owner this often.
constexpr auto OwnerPoll = 1s;
// No server outlives a day, whatever happens to the clipboard.
constexpr auto MaxServerLife = 24h;

QString TemporaryPattern(const QString& directory) {
  return directory + QStringLiteral("/sorvane-clipboard-XXXXXX");
}

// Starts the copy of the program with `input` as its standard input and `report` as its
// standard output; its process id, or 0 when it could not be started. Only X11 lets a clipboard
// outlive its program, so the copy runs there whatever platform this process uses (XWayland
// carries the text on to Wayland programs).
qint64 StartServer(const QTemporaryFile& input, const QTemporaryFile& report) {
  QProcess server;
  server.setProgram(QCoreApplication::applicationFilePath());
  server.setArguments({QString::fromLatin1(ClipboardServerFlag)});
  server.setStandardInputFile(input.fileName());
  server.setStandardOutputFile(report.fileName());
  // The server must not hold on to our terminal.
  server.setStandardErrorFile(QProcess::nullDevice());
  server.setWorkingDirectory(QDir::rootPath());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  server.setProcessEnvironment(environment);
  qint64 pid = 0;
  return server.startDetached(&pid) ? pid : 0;
}

bool ProcessEnded(qint64 pid) {
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// What the copy has reported so far.
bool ReportsOwned(QTemporaryFile& report) {
  return report.seek(0) && report.readAll().startsWith(OwnedReport);
}

// The whole of standard input, read as UTF-8.
QString ReadStandardInput() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(input.readAll());
}

}  // namespace

QString HandToClipboardServer(const QString& text) {
  // TMPDIR naming nothing gives an empty directory here; the files must not go to "/" instead.
  const QString directory = QDir::tempPath();
  QTemporaryFile input(TemporaryPattern(directory));
  QTemporaryFile report(TemporaryPattern(directory));
  const QByteArray bytes = text.toUtf8();
  if (directory.isEmpty() || !input.open() || input.write(bytes) != bytes.size() ||
      !input.flush() || !report.open()) {
    const QString named = directory.isEmpty() ? qEnvironmentVariable("TMPDIR") : directory;
    return QStringLiteral("no writable temporary directory (") + named + QLatin1Char(')');
  }
  const qint64 pid = StartServer(input, report);
  if (pid == 0) return QStringLiteral("the background copy of the program could not be started");
  // The copy has the text open once it runs.
  input.remove();

  // The event loop runs, so that the clipboard stays served while this process owns it. Done
  // once the copy owns the clipboard and this process has heard that it no longer does.
  QClipboard& clipboard = *QGuiApplication::clipboard();
  bool reported = false;
  bool ended = false;
  QEventLoop loop;
  const auto look = [&] {
    reported = reported || ReportsOwned(report);
    ended = !reported && ProcessEnded(pid);
    const bool done = ended || (reported && !clipboard.ownsClipboard());
    if (done) loop.quit();
    return done;
  };
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, look);
  poll.start(HandOverPoll);
  QTimer::singleShot(HandOverTimeout, &loop, &QEventLoop::quit);
  if (!look()) loop.exec();
  if (reported) return QString();
  ::kill(static_cast<pid_t>(pid), SIGTERM);
  if (ended) return QStringLiteral("the background copy of the program ended without taking it");
  return QStringLiteral("the background copy of the program did not take it within %1 seconds")
      .arg(HandOverTimeout.count());
}

QString KeepClipboardAfterExit() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return QString();
  QClipboard& clipboard = *QGuiApplication::clipboard();
  if (!clipboard.ownsClipboard()) return QString();
  const QString text = clipboard.text();
  if (text.isEmpty()) return QString();
  return HandToClipboardServer(text);
}

int RunClipboardServer(int argc, char** argv) {
  // The server may serve for a day: of what its starter had open it keeps only its text, its
  // report and standard error, so that no pipe the starter's caller waits on stays open here.
  ::close_range(3, ~0U, 0);
  if (const std::optional<int> status =
          PrepareDisplay(DisplayUse::ClipboardServer, argc, argv, std::cerr)) {
    return *status;
  }
  const QString text = ReadStandardInput();
  // A server is no part of the desktop session: it must not be restarted at the next login.
  qunsetenv("SESSION_MANAGER");
  QGuiApplication application(argc, argv);
  // Only X11 needs a server; elsewhere nothing would ever end this one.
  if (!OnX11()) {
    std::fputs((ProgramMessage(Speaker::Window, ClipboardServerNeedsX11) + "\n").c_str(), stderr);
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
  // Whoever started us waits for this line; nobody reads anything after it.
  std::fputs(OwnedReport, stdout);
  std::fflush(stdout);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::fclose(stdout);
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
