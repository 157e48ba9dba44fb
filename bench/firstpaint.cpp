// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// firstpaint.cpp: starts a program and reports when its window first shows on the screen.
//
//     firstpaint [--hold] [--cpus LIST] [--cold] [--poll] PROGRAM X,Y,R,G,B [X,Y,R,G,B ...]
//     firstpaint [--hold] [--cpus LIST] [--cold] --mapped PROGRAM [ARG ...]
//
// The first form reads the listed pixels each time the server reports that the screen has
// changed (XDamage on the root window), until every one has its colour, which is when the
// whole window has been painted; the second waits for the first window mapped on the screen.
// --poll reads the pixels every 250 us instead, as the benchmark first did: the server then
// answers 4,000 questions a second on the cores it shares with the program.
// Then it prints one line: the milliseconds since the program was started, its resident and
// peak resident memory in KiB, its process id, the CPU time in milliseconds that it has used
// so far (user and system, every thread, those that have ended too), and that of the
// processes it started that still run (the display watcher). Without --hold it then ends the program with SIGTERM; with
// --hold it first waits until its standard input is closed, so that the caller can measure
// the running program. --cpus runs the program on those cores alone ("0,1" or "2-3"), as
// taskset does, without a taskset process in between. --cold drops the page cache (as root)
// just before the program starts, as after a reboot, but for the files that running
// processes map. Run it on an X server of its own.
#include <X11/Xlib.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Point {
    int x, y;
    unsigned long rgb;
};

long statusKib(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    }
    return 0;
}

// CPU time of one process so far, in nanoseconds: its process clock sums every thread's
// scheduled time, of the threads that have ended as well; 0 where it cannot be read.
long long processCpuNs(pid_t pid)
{
    clockid_t clock;
    timespec now { };
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0)
        return 0;
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The CPU time of the processes that pid started and that still run, theirs included.
long long childrenCpuNs(pid_t pid, int depth = 0)
{
    long long total = 0;
    if (depth > 8)
        return total;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return total;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream children(tasks + "/" + entry->d_name + "/children");
        pid_t child;
        while (children >> child)
            total += processCpuNs(child) + childrenCpuNs(child, depth + 1);
    }
    closedir(dir);
    return total;
}

// "0,1" or "2-3,5": the cores that --cpus names.
bool parseCpus(const char *text, cpu_set_t &cpus)
{
    CPU_ZERO(&cpus);
    std::stringstream list(text);
    std::string item;
    bool any = false;
    while (std::getline(list, item, ',')) {
        int first, last;
        char dash;
        std::stringstream range(item);
        if (!(range >> first))
            return false;
        last = first;
        if (range >> dash && !(dash == '-' && range >> last))
            return false;
        for (int cpu = first; cpu <= last && cpu >= 0 && cpu < CPU_SETSIZE; ++cpu) {
            CPU_SET(cpu, &cpus);
            any = true;
        }
    }
    return any;
}

bool parsePoint(const char *text, Point &point)
{
    int x, y;
    unsigned r, g, b;
    if (std::sscanf(text, "%d,%d,%u,%u,%u", &x, &y, &r, &g, &b) != 5)
        return false;
    point = { x, y, (r << 16) | (g << 8) | b };
    return true;
}

// The pixels of points, asked for at once and read after: one round trip to the server for
// any number of points.
bool pointsPainted(xcb_connection_t *connection, xcb_window_t root, const Point *points,
                   std::size_t count)
{
    std::vector<xcb_get_image_cookie_t> cookies;
    for (std::size_t i = 0; i < count; ++i)
        cookies.push_back(xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                        std::int16_t(points[i].x), std::int16_t(points[i].y), 1, 1,
                                        ~0u));
    bool painted = true;
    for (std::size_t i = 0; i < count; ++i) {
        xcb_get_image_reply_t *reply = xcb_get_image_reply(connection, cookies[i], nullptr);
        // A 24- or 32-bit screen: one pixel is four bytes, blue first.
        unsigned long pixel = 0;
        if (reply && xcb_get_image_data_length(reply) >= 4) {
            const std::uint8_t *data = xcb_get_image_data(reply);
            pixel = (unsigned long)(data[2]) << 16 | (unsigned long)(data[1]) << 8 | data[0];
        }
        std::free(reply);
        if (pixel != points[i].rgb)
            painted = false;
    }
    return painted;
}

// Until the first point has its colour only that one is asked for, so that the server answers
// the same small question for every program while it is starting, however many points show
// that its window is painted whole.
bool allPainted(xcb_connection_t *connection, xcb_window_t root, const std::vector<Point> &points)
{
    return pointsPainted(connection, root, points.data(), 1)
        && pointsPainted(connection, root, points.data() + 1, points.size() - 1);
}

} // namespace

int main(int argc, char **argv)
{
    int arg = 1;
    bool hold = false, mapped = false, pinned = false, cold = false, polling = false;
    cpu_set_t cpus;
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--hold") == 0) {
            hold = true;
        } else if (std::strcmp(argv[arg], "--mapped") == 0) {
            mapped = true;
        } else if (std::strcmp(argv[arg], "--cold") == 0) {
            cold = true;
        } else if (std::strcmp(argv[arg], "--poll") == 0) {
            polling = true;
        } else if (std::strcmp(argv[arg], "--cpus") == 0 && arg + 1 < argc) {
            if (!parseCpus(argv[++arg], cpus)) {
                std::fprintf(stderr, "not a list of cores: %s\n", argv[arg]);
                return 2;
            }
            pinned = true;
        }
    }
    if (arg >= argc || (!mapped && arg + 1 >= argc)) {
        std::fprintf(stderr, "usage: %s [--hold] [--cpus LIST] [--cold] PROGRAM X,Y,R,G,B ... | --mapped PROGRAM ARG...\n",
                     argv[0]);
        return 2;
    }
    const char *program = argv[arg];
    std::vector<Point> points;
    std::vector<char *> programArgv { argv[arg] };
    for (int i = arg + 1; i < argc; ++i) {
        if (mapped) {
            programArgv.push_back(argv[i]);
            continue;
        }
        Point point;
        if (!parsePoint(argv[i], point)) {
            std::fprintf(stderr, "not a point X,Y,R,G,B: %s\n", argv[i]);
            return 2;
        }
        points.push_back(point);
    }
    programArgv.push_back(nullptr);

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_window_t xcbRoot = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (mapped) {
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, False);
    }
    // One notice for each change of the screen once the last was taken (a level of
    // non-empty): the pixels are read then, and the server is asked nothing in between.
    xcb_damage_damage_t damage = XCB_NONE;
    if (!mapped && !polling) {
        const xcb_query_extension_reply_t *extension
            = xcb_get_extension_data(connection, &xcb_damage_id);
        if (!extension || !extension->present) {
            std::fprintf(stderr, "the X server has no DAMAGE extension; use --poll\n");
            return 2;
        }
        xcb_discard_reply(connection, xcb_damage_query_version(connection, 1, 1).sequence);
        damage = xcb_generate_id(connection);
        xcb_damage_create(connection, damage, xcbRoot, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    const std::uint8_t damageNotify
        = damage ? std::uint8_t(xcb_get_extension_data(connection, &xcb_damage_id)->first_event
                                + XCB_DAMAGE_NOTIFY)
                 : 0;

    if (cold) {
        std::ofstream drop("/proc/sys/vm/drop_caches");
        if (!(drop << "3" << std::flush)) {
            std::fprintf(stderr, "cannot drop the page cache (needs root)\n");
            return 2;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (pinned && sched_setaffinity(0, sizeof cpus, &cpus) != 0)
            _exit(126);
        execv(program, programArgv.data());
        execvp(program, programArgv.data());
        _exit(127);
    }
    int result = 1;
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        bool done = false;
        if (mapped) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == MapNotify)
                    done = true;
            }
        } else if (polling) {
            done = allPainted(connection, xcbRoot, points);
        } else {
            // Woken by a change of the screen, or every 20 ms to see whether the program
            // still runs.
            pollfd ready { xcb_get_file_descriptor(connection), POLLIN, 0 };
            ::poll(&ready, 1, 20);
            bool changed = false;
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                changed = changed || (event->response_type & 0x7f) == damageNotify;
                std::free(event);
            }
            if (changed) {
                xcb_damage_subtract(connection, damage, XCB_NONE, XCB_NONE);
                done = allPainted(connection, xcbRoot, points);
            }
        }
        if (done) {
            const auto ms = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - started)
                                .count();
            const long long cpuNs = processCpuNs(pid), childrenNs = childrenCpuNs(pid);
            std::printf("%.2f ms %ld KiB %ld KiB %d pid %.3f cpu_ms %.3f children_cpu_ms\n", ms,
                        statusKib(pid, "VmRSS:"), statusKib(pid, "VmHWM:"), int(pid),
                        cpuNs / 1e6, childrenNs / 1e6);
            std::fflush(stdout);
            result = 0;
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before its window showed\n", program);
            xcb_disconnect(connection);
            XCloseDisplay(display);
            return 1;
        }
        if (mapped || polling)
            std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (result != 0)
        std::fprintf(stderr, "%s showed no window within 30 s\n", program);
    if (hold && result == 0) {
        char buffer[256];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    XCloseDisplay(display);
    return result;
}
