// Kelmora benchmarks: times a program's windows from outside, as the X server sees them.
//
//   startwatch [--click X,Y | --close] -- PROGRAM [ARGS...]
//
// Starts PROGRAM and prints the milliseconds until its first window is mapped. With --click, it
// then waits for the program to go idle, clicks at X,Y of that window and prints the milliseconds
// until the next window of the program is mapped and painted (its bottom-left pixel takes the
// window colour). With --close, it then closes that window as a window manager
// would and prints the milliseconds until the program has exited. Otherwise, once the program has been left alone for a
// second, it prints the program's resident and anonymous memory from /proc, and ends the program.
//
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// The next top-level window mapped, or None after `seconds`.
Window nextmapped(Display* display, double seconds)
{
    const auto start = clock_type::now();
    while (since(start) < seconds * 1000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                return event.xmap.window;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return None;
}

unsigned long pixelat(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

std::string status(pid_t pid, const char* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0) {
            const auto digits = line.find_first_of("0123456789");
            return line.substr(digits, line.find(' ', digits) - digits);
        }
    }
    return "?";
}

} // namespace

int main(int argc, char* argv[])
{
    int clickx = -1, clicky = -1;
    bool close = false;
    int at = 1;
    if (at + 1 < argc && std::strcmp(argv[at], "--click") == 0) {
        std::sscanf(argv[at + 1], "%d,%d", &clickx, &clicky);
        at += 2;
    } else if (at < argc && std::strcmp(argv[at], "--close") == 0) {
        close = true;
        at += 1;
    }
    if (at >= argc || std::strcmp(argv[at], "--") != 0 || at + 1 >= argc) {
        std::fprintf(stderr, "usage: %s [--click X,Y | --close] -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startwatch: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = clock_type::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[at + 1], argv + at + 1);
        _exit(127);
    }
    const Window first = nextmapped(display, 10);
    if (first == None) {
        std::fprintf(stderr, "startwatch: no window mapped\n");
        kill(pid, SIGKILL);
        return 1;
    }
    std::printf("mapped_ms=%.2f", since(start));

    if (clickx >= 0) {
        // Long enough for whatever the program does once its first window has painted.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        int rootx = 0, rooty = 0;
        Window child;
        XTranslateCoordinates(display, first, root, clickx, clicky, &rootx, &rooty, &child);
        XTestFakeMotionEvent(display, -1, rootx, rooty, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
        const auto clicked = clock_type::now();
        const Window next = nextmapped(display, 10);
        if (next == None) {
            std::printf(" click_to_mapped_ms=none\n");
            kill(pid, SIGKILL);
            return 1;
        }
        std::printf(" click_to_mapped_ms=%.2f", since(clicked));
        XWindowAttributes shape;
        XGetWindowAttributes(display, next, &shape);
        // The window colour of Qt's own style.
        while (pixelat(display, next, 2, shape.height - 3) != 0xefefef && since(clicked) < 10000)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::printf(" click_to_painted_ms=%.2f", since(clicked));
    }

    if (close) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = first;
        message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, first, False, NoEventMask, &message);
        XSync(display, False);
        const auto closed = clock_type::now();
        while (waitpid(pid, nullptr, WNOHANG) == 0 && since(closed) < 10000)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::printf(" close_to_exit_ms=%.2f\n", since(closed));
        XCloseDisplay(display);
        return 0;
    }

    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf(" rss_kib=%s anon_kib=%s\n", status(pid, "VmRSS:").c_str(), status(pid, "RssAnon:").c_str());
    std::fflush(stdout);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
