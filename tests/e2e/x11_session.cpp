// X11 and process plumbing of the end-to-end tests.
#include "x11_session.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {
namespace {

// Runs the demo as a child process and examines its window over an Xlib connection. DemoProcess
// forks and starts the program; its pid lets FindWindow pick the right window, and the id found
// there is what Geometry, BoundingShape, Pixels and Grab take. The connection is held as void* so
// that the header needs no Xlib, and is cast back here. Those methods use it without a check, so
// Open() must be true before they are called.
Display* X(void* d) { return static_cast<Display*>(d); }

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

long WindowPid(Display* d, Window w) {
  Atom property = XInternAtom(d, "_NET_WM_PID", True);
  if (property == None) return -1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  // Xlib hands out format 32 items as long, even where long has 64 bits, which is why the value is
  // read through a long pointer.
  if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

// Errors of requests on windows that went away meanwhile are answered, not fatal.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Searches depth first, testing each child before its descendants, because a window manager may
// put the window inside a frame of its own. A pid of 0 or less accepts a matching title from any
// process.
unsigned long FindByTitle(Display* d, Window root, const std::string& title, long pid) {
  Window parent = 0, rootReturn = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name) {
      if (title == name && (pid <= 0 || WindowPid(d, children[i]) == pid)) found = children[i];
      XFree(name);
    }
    if (!found) found = FindByTitle(d, children[i], title, pid);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

DemoProcess::DemoProcess(const std::vector<std::string>& args) {
  pid_ = fork();
  if (pid_ == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZZ_NO_DIALOGS", "1", 1);
    // getpid() is the child's own pid here and execv keeps it, so each running demo has its own
    // folder.
    const std::string tmp = "/tmp/zz-e2e-" + std::to_string(getpid());
    mkdir(tmp.c_str(), 0700);
    setenv("TMPDIR", tmp.c_str(), 1);
    // The window system's libraries (dbus, Mesa) keep allocations until exit; our own code is
    // checked for leaks by the in-process tests of the whole demo on the memory display.
    setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    const std::string program = std::string(ZZ_BUILD_DIR) + "/zazodi";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
}

DemoProcess::~DemoProcess() {
  // A reaped pid may already belong to another process, so it must not be signalled. After the
  // kill, waitpid keeps a zombie from staying behind.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> DemoProcess::WaitExit(int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      // A death by signal is reported as the shell does it: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    Pause(50);
  }
  return std::nullopt;
}

// A busy X server may turn a connection away for a moment (between two clients' lives): try again.
X11Session::X11Session() {
  for (int attempt = 0; attempt < 50 && !display_; ++attempt) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) Pause(200);
  }
  // The handler applies to the whole process. Xlib's default one would end the tests on the first
  // error.
  XSetErrorHandler(IgnoreErrors);
}

X11Session::~X11Session() {
  if (display_) XCloseDisplay(X(display_));
}

unsigned long X11Session::FindWindow(const std::string& title, long pid, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 100) {
    if (unsigned long w = FindByTitle(X(display_), DefaultRootWindow(X(display_)), title, pid)) return w;
    Pause(100);
  }
  return 0;
}

// The position is relative to the parent window, which is a frame if the window was reparented.
Rect X11Session::Geometry(unsigned long window) {
  XWindowAttributes a{};
  XGetWindowAttributes(X(display_), window, &a);
  return {a.x, a.y, a.width, a.height};
}

std::vector<Rect> X11Session::BoundingShape(unsigned long window) {
  int count = 0, ordering = 0;
  XRectangle* r = XShapeGetRectangles(X(display_), window, ShapeBounding, &count, &ordering);
  std::vector<Rect> rects;
  for (int i = 0; i < count; ++i) rects.push_back({r[i].x, r[i].y, r[i].width, r[i].height});
  if (r) XFree(r);
  return rects;
}

std::vector<std::uint32_t> X11Session::Pixels(unsigned long window, int width, int height) {
  std::vector<std::uint32_t> pixels;
  XImage* image = XGetImage(X(display_), window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  // The mask drops the top byte, which may carry alpha on a 32-bit visual.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

Picture X11Session::Grab(unsigned long window, int width, int height) {
  Picture picture{width, height, Pixels(window, width, height)};
  if (picture.rgb.size() != static_cast<std::size_t>(width) * height) picture.rgb.clear();
  return picture;
}

// The steady clock keeps deadlines right when the wall clock is changed.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PauseMs(int ms) { Pause(ms); }

bool XdoTool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace e2e
