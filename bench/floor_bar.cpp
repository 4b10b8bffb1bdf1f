// The benchmark's floor: the least a bar showing the same two texts can do on X11. A bare
// Xlib window of the bar's size at the top right corner, mapped before anything else, and
// the time and the date drawn with Xft every second, just after the wall clock's second
// boundary. No toolkit, no settings, no drives: what it costs is what any such bar costs.
#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cstdio>

namespace {

constexpr int kWidth = 377;
constexpr int kHeight = 29;

volatile sig_atomic_t stopping = 0;
void Stop(int) { stopping = 1; }

void Draw(Display* display, Window window, XftDraw* draw, XftFont* font, XftColor* black) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char clock[16], date[16];
    int clockLength = std::snprintf(clock, sizeof clock, "%d.%02d.%02d", local.tm_hour, local.tm_min, local.tm_sec);
    int dateLength = std::snprintf(date, sizeof date, "%d.%d.%d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    XClearArea(display, window, 30, 9, 54, 13, False);
    XClearArea(display, window, 100, 9, 65, 13, False);
    XftDrawStringUtf8(draw, black, font, 30, 19, reinterpret_cast<const FcChar8*>(clock), clockLength);
    XftDrawStringUtf8(draw, black, font, 100, 19, reinterpret_cast<const FcChar8*>(date), dateLength);
    XFlush(display);
}

// Milliseconds to just after the next wall-clock second.
int ToNextSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int>((1000000000L - now.tv_nsec) / 1000000L) + 2;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("floor-bar: cannot open the display\n", stderr);
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const int screen = DefaultScreen(display);
    const unsigned long silver = 0xc0c0c0;
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), DisplayWidth(display, screen) - kWidth,
                                        0, kWidth, kHeight, 0, 0, silver);
    XStoreName(display, window, "floor-bar");
    XSelectInput(display, window, ExposureMask);
    XMapRaised(display, window);
    XFlush(display);

    XftFont* font = XftFontOpenName(display, screen, "Liberation Sans:bold:pixelsize=11");
    XftDraw* draw = XftDrawCreate(display, window, DefaultVisual(display, screen), DefaultColormap(display, screen));
    XftColor black{};
    XftColorAllocName(display, DefaultVisual(display, screen), DefaultColormap(display, screen), "black", &black);
    if (!font || !draw) {
        std::fputs("floor-bar: no font\n", stderr);
        return 1;
    }
    Draw(display, window, draw, font, &black);

    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!stopping) {
        int ready = poll(&connection, 1, ToNextSecond());
        if (stopping) break;
        bool exposed = false;
        if (ready > 0) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                exposed = exposed || event.type == Expose;
            }
            if (!exposed) continue;
        }
        Draw(display, window, draw, font, &black);
    }
    XftDrawDestroy(draw);
    XftFontClose(display, font);
    XCloseDisplay(display);
    return 0;
}
