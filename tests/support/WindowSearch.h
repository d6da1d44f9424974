// Waiting for a top-level window of a program under test by its title, through xdotool.
#pragma once

#include <wx/arrstr.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/utils.h>

// The id of the first visible window whose title contains title, or empty after seconds (then
// *why, when given, holds what the last search printed on its error stream). One search at a
// time, tried again until the time is up: a single search that fails for any reason (the X
// server busy, a window gone while it was read) does not end the wait, as xdotool's own --sync
// wait once did in a loaded test run, within 3 s of a 30 s wait.
inline wxString WaitForVisibleWindow(const wxString& title, int seconds, wxString* why = nullptr) {
    const wxStopWatch watch;
    do {
        wxArrayString output, errors;
        wxExecute("xdotool search --onlyvisible --name '" + title + "'", output, errors,
                  wxEXEC_SYNC | wxEXEC_NOEVENTS);
        if (!output.empty())
            return output[0];
        if (why)
            *why = wxJoin(errors, '\n');
        wxMilliSleep(100);
    } while (watch.Time() < seconds * 1000L);
    return wxString();
}
