// The display freeglut's glutInit insists on: DISPLAY's when it opens (a desktop session),
// else a private Xvfb (a sandboxed or headless run). What this relies on is checked where it
// is used: that the given display opens (the plain way, taken whenever it does), that Xvfb can
// be started, and that it names its display within the time bound.
#include "platform/GlutDisplay.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace {

// Where the X servers of the machine put their sockets.
const char kSocketFolder[] = "/tmp/.X11-unix";

// Whether the display named by DISPLAY opens; the connection is closed again (freeglut makes
// its own).
bool GivenDisplayOpens() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

GlutDisplay::~GlutDisplay() {
    End();
}

void GlutDisplay::Stop() {
    if (m_Server <= 0)
        return;
    // freeglut closes its display at exit (an exit handler that syncs with the server first):
    // closed now, while the server still answers, so that its end cannot fail the process.
    if (m_Initialised)
        glutExit();
    m_Initialised = false;
    kill(m_Server, SIGTERM);
    // A server that does not end within a second is killed; either way it is reaped.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(m_Server, nullptr, WNOHANG) == m_Server) {
            m_Server = 0;
            return;
        }
        usleep(10000);
    }
    kill(m_Server, SIGKILL);
    waitpid(m_Server, nullptr, 0);
    m_Server = 0;
}

void GlutDisplay::End() {
    Stop();
    // The server removes its socket and lock as it ends, not the folder of sockets it made; a
    // thumbnail factory that gives the thumbnailer a /tmp of its own expects to find only the
    // picture there. rmdir leaves a folder that another server still uses.
    if (m_MadeSocketFolder)
        rmdir(kSocketFolder);
}

bool GlutDisplay::StartServer(int timeoutMs, std::string& name, std::string& reason) {
    struct stat folder {};
    m_MadeSocketFolder = stat(kSocketFolder, &folder) != 0;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        reason = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        reason = std::string("cannot start Xvfb: ") + std::strerror(errno);
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        // The server goes with this process however it ends, removing its socket and lock as
        // on any SIGTERM (-terminate: also when its last client, freeglut's connection, closes).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, 0);
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        dup2(ready[1], 3);  // dup2 clears close-on-exec on the copy
        const char* args[] = {"Xvfb",       "-displayfd", "3", "-nolisten", "tcp",
                              "-terminate", "-screen",    "0", "8x8x24",    nullptr};
        execvp(args[0], const_cast<char* const*>(args));
        _exit(127);
    }
    close(ready[1]);
    m_Server = child;
    // Xvfb writes the display number and a line feed once it accepts connections.
    std::string number;
    const long long end = NowMs() + timeoutMs;
    for (;;) {
        const long long left = end - NowMs();
        if (left <= 0) {
            reason = "Xvfb named no display in time";
            break;
        }
        pollfd p{ready[0], POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            continue;
        char c;
        const ssize_t got = read(ready[0], &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            reason = "Xvfb could not be started (is it installed?) or ended before it listened";
            break;
        }
        if (c == '\n') {
            close(ready[0]);
            name = ":" + number;
            return !number.empty();
        }
        number.push_back(c);
    }
    close(ready[0]);
    return false;
}

bool GlutDisplay::Init(const char* program, int timeoutMs, void (*onFatal)(const char*, va_list),
                       std::string& reason) {
    std::vector<std::string> args = {program};
    // Switched off, glutInit gets DISPLAY as it stands (and ends the process without one).
    if (!GivenDisplayOpens() && Platform::UsesWorkarounds()) {
        std::string name;
        if (!StartServer(timeoutMs, name, reason))
            return false;
        args.push_back("-display");
        args.push_back(name);
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    glutInitErrorFunc(onFatal);
    glutInit(&argc, argv.data());
    m_Initialised = true;
    return true;
}
