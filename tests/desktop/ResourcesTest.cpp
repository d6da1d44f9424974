// What the editor holds of the machine, read from the system (/proc/PID/status: Threads,
// VmRSS): with an empty scene after start-up on every processor no more than a few threads
// and about what it holds pinned to one processor; after a large scene was drawn and its
// window closed, as few threads again once the frame threads have left, and memory near it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/string.h>

#include "Desktop.h"
#include "document/DocumentFile.h"
#include "scene/SceneMix.h"
#include "scene/World.h"

using namespace desktop;

namespace {

// What the bench's targets and this suite hold the editor to: threads, and memory in times
// of what the same program holds with an empty scene on one processor, with an empty scene
// and once a large scene was drawn and closed (its frame threads gone, their arenas and what
// the renderer kept for its frames given back).
constexpr int kMostThreads = 8;
constexpr double kMostMemory = 1.3;
// The sanitizer build's allocator keeps what is freed in a quarantine (256 MB by default) to
// catch uses after free, so what a closed scene leaves says nothing of the program's memory
// there; its threads still go.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kFreedMemoryReturns = false;
#else
constexpr bool kFreedMemoryReturns = true;
#endif

struct Usage {
    int threads = -1;
    long rssKb = -1;
};

Usage Of(pid_t pid) {
    Usage u;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0)
            u.threads = std::stoi(line.substr(8));
        else if (line.rfind("VmRSS:", 0) == 0)
            u.rssKb = std::stol(line.substr(6));
    }
    return u;
}

// The usage once start-up has settled: the main window shows its scene, and the memory held
// stays within a per cent over a quarter of a second.
Usage Settled(App& app, const Frame& frame) {
    EXPECT_TRUE(frame.WaitForObjects(1));
    Usage last = Of(app.Pid());
    auto at = std::chrono::steady_clock::now();
    Usage settled;
    WaitUntil(
        [&] {
            const Usage now = Of(app.Pid());
            if (std::abs(now.rssKb - last.rssKb) > last.rssKb / 100 ||
                now.threads != last.threads) {
                last = now;
                at = std::chrono::steady_clock::now();
                return false;
            }
            settled = now;
            return std::chrono::steady_clock::now() - at > std::chrono::milliseconds(250);
        },
        "the editor's memory to settle", 10000);
    return settled;
}

std::string WriteScene(const std::string& dir, int objects) {
    const std::string path = dir + "/large.xml";
    World world(nullptr, nullptr);
    SceneMix::Append(world, objects);
    Document::Utf8Text line;
    wxString reason;
    EXPECT_TRUE(world.OnXMLFileSaveUtf8(line));
    EXPECT_TRUE(Document::WriteSceneFile(wxString::FromUTF8(path), line, reason))
        << reason.utf8_str();
    return path;
}

}  // namespace

TEST(Resources, AnEmptySceneAndALargeOneClosedHoldWhatOneProcessorWould) {
    long pinnedKb = 0;
    {
        App pinned({}, 1);
        const std::vector<Window> frames = pinned.WaitForFrames(1);
        ASSERT_EQ(frames.size(), 1u);
        pinnedKb = Settled(pinned, Frame(frames[0])).rssKb;
        ASSERT_GT(pinnedKb, 0);
    }

    App app;
    std::vector<Window> frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame first(frames[0]);
    const Usage empty = Settled(app, first);
    EXPECT_LE(empty.threads, kMostThreads) << "an empty scene";
    EXPECT_LE(static_cast<double>(empty.rssKb), kMostMemory * static_cast<double>(pinnedKb))
        << "an empty scene holds " << empty.rssKb << " kB, " << pinnedKb << " kB on one processor";

    // 10,000 objects opened and drawn: the frame threads come.
    constexpr int kObjects = 10000;
    WriteScene(app.Dir(), kObjects);
    ASSERT_TRUE(first.Activate());
    Key("ctrl+o");
    Window dialog = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<Window> open = WindowsTitled(app.Pid(), "Open XML ZORV format");
            dialog = open.empty() ? 0 : open[0];
            return dialog != 0 && ActiveWindow() == dialog;
        },
        "the Open dialog to open with the focus"));
    // A path typed begins the dialog's location field, which completes what is typed: a
    // Return while it completes is its own, so Return again until the dialog goes.
    Type("./large.xml");
    bool gone = false;
    for (int attempt = 0; attempt < 10 && !gone; ++attempt) {
        Key("Return");
        gone = WaitUntil([&] { return WindowsTitled(app.Pid(), "Open XML ZORV format").empty(); },
                         "the Open dialog to close", 1000);
    }
    ASSERT_TRUE(gone) << "the Open dialog stayed";
    ASSERT_TRUE(first.WaitForStatus(4, "File open OK", 60000));
    Usage large;
    EXPECT_TRUE(WaitUntil(
        [&] {
            large = Of(app.Pid());
            return large.threads > empty.threads + 2;
        },
        "the frame threads to draw the large scene", 30000))
        << large.threads << " threads";

    // A new window, the large one closed: the threads and their memory go.
    Key("ctrl+n");
    frames = app.WaitForFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    CloseByWindowManager(first.Id());
    frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const auto closed = std::chrono::steady_clock::now();
    Usage after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = Of(app.Pid());
            return after.threads <= kMostThreads &&
                   (!kFreedMemoryReturns || static_cast<double>(after.rssKb) <=
                                                kMostMemory * static_cast<double>(pinnedKb));
        },
        "the threads and memory of the closed scene to go", 30000))
        << after.threads << " threads, " << after.rssKb << " kB, " << pinnedKb
        << " kB on one processor";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - closed)
                        .count();
    // For scripts/bench.sh, which puts these beside its targets.
    std::printf(
        "resources: pinned_rss_kb=%ld empty_threads=%d empty_rss_kb=%ld large_threads=%d "
        "large_rss_kb=%ld closed_threads=%d closed_rss_kb=%ld closed_after_ms=%lld\n",
        pinnedKb, empty.threads, empty.rssKb, large.threads, large.rssKb, after.threads,
        after.rssKb, static_cast<long long>(ms));
}
