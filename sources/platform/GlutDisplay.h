// glutInit for a program that draws without a window system. freeglut's stroke font and wire
// solids draw into any current context, but only after glutInit, and Debian's freeglut (built
// for X11 alone) opens an X display there and ends the process when there is none. So the
// display is only a formality: the given one (DISPLAY) when it opens, and otherwise a private
// virtual X server (Xvfb, started with -displayfd so that it names a free display once it
// listens) that lives as long as this object. Nothing is drawn through it.
#pragma once

#include <string>
#include <sys/types.h>

class GlutDisplay {
public:
    GlutDisplay() = default;
    // End().
    ~GlutDisplay();
    GlutDisplay(const GlutDisplay&) = delete;
    GlutDisplay& operator=(const GlutDisplay&) = delete;

    // Calls glutInit on a display that opens; false with reason set when neither DISPLAY's
    // display opens nor a private server starts within timeoutMs. freeglut's own fatal
    // errors end the process through onFatal (glutInitErrorFunc).
    bool Init(const char* program, int timeoutMs, void (*onFatal)(const char*, va_list),
              std::string& reason);
    // Whether Init had to start a private server.
    bool Private() const { return m_Server > 0; }
    // Closes freeglut's connection and ends the private server, if one was started, with the
    // folder of sockets it made; freeglut is not to be used afterwards.
    void End();

private:
    // Ends the server (SIGTERM; SIGKILL after a second) and reaps it.
    void Stop();
    // Starts Xvfb; its display name (":N") in name.
    bool StartServer(int timeoutMs, std::string& name, std::string& reason);

    pid_t m_Server = 0;
    bool m_Initialised = false;
    bool m_MadeSocketFolder = false;  // /tmp/.X11-unix did not exist before the server
};
