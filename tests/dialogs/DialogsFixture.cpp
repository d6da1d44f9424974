// Shared helpers of the dialog tests: the program's resources registered once, and reading
// back what the X server shows.
#include "DialogsFixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/filesys.h>
#include <wx/fs_inet.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "ScreenCapture.h"
#include "main/Resources.h"

namespace DialogsTest {

// The static flag lets each test call this first without registering anything twice; the work runs
// on the first call in the process.
void EnsureResources() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The file system takes ownership of the handler, so it is not deleted here.
    wxFileSystem::AddHandler(new wxInternetFSHandler);
    wxXmlResource::Get()->InitAllHandlers();
    InitXmlResource();
}

wxRect ScreenClientRect(const wxWindow* w) {
    return wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize());
}

// A failed capture gives an invalid image, which callers have to test with IsOk() before reading
// pixels.
wxImage GrabScreen(const wxRect& r) {
    const ScreenPixels pixels = CaptureScreen("", 0, r.x, r.y, r.width, r.height);
    wxImage out;
    if (pixels.Ok()) {
        // The buffer is not cleared because the copy fills it; this relies on rgb holding exactly
        // w * h * 3 bytes, in wxImage's RGB order.
        out.Create(pixels.w, pixels.h, false);
        std::copy(pixels.rgb.begin(), pixels.rgb.end(), out.GetData());
    }
    return out;
}

wxImage LoadLogo() {
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:zorvshapelogo.jpg"));
    wxImage image;
    if (file)
        image.LoadFile(*file->GetStream(), wxBITMAP_TYPE_JPEG);
    return image;
}

// Only whole blocks count: a 420 x 275 picture gives 42 x 27 = 1134 blocks and its last 5 rows are
// ignored. The caller must make sure that b covers a's size from (x0, y0).
double MeanDifference(const wxImage& a, const wxImage& b, int x0, int y0) {
    // Compared in 10 x 10 blocks: the logo's fine grain does not survive the decoder and
    // the screen exactly alike, its picture does.
    const int block = 10;
    double sum = 0;
    int blocks = 0;
    for (int by = 0; by + block <= a.GetHeight(); by += block) {
        for (int bx = 0; bx + block <= a.GetWidth(); bx += block) {
            long da[3] = {0, 0, 0}, db[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y) {
                for (int x = bx; x < bx + block; ++x) {
                    da[0] += a.GetRed(x, y);
                    da[1] += a.GetGreen(x, y);
                    da[2] += a.GetBlue(x, y);
                    db[0] += b.GetRed(x0 + x, y0 + y);
                    db[1] += b.GetGreen(x0 + x, y0 + y);
                    db[2] += b.GetBlue(x0 + x, y0 + y);
                }
            }
            // Sums are compared rather than pixels, so opposite errors within a block cancel out.
            // Block sums of 12000 and 12300 differ by 300 / 100 = 3 levels.
            for (int c = 0; c < 3; ++c)
                sum += std::abs(da[c] - db[c]) / double(block * block);
            ++blocks;
        }
    }
    // A picture smaller than one block has nothing to compare and gets a huge value, so it cannot
    // pass as a match.
    return blocks ? sum / (3.0 * blocks) : 1e9;
}

double BestMatchOnScreen(const wxImage& picture, const wxPoint& expected, int margin) {
    // The grab is wider by margin on each side, so offset (margin, margin) in it is the expected
    // position.
    const wxImage around =
        GrabScreen(wxRect(expected.x - margin, expected.y - margin, picture.GetWidth() + 2 * margin,
                          picture.GetHeight() + 2 * margin));
    if (!around.IsOk())
        return 1e9;
    // A coarse search on every 7th pixel, then the block comparison at the best offset.
    long best = -1;
    wxPoint at;
    for (int dy = 0; dy <= 2 * margin; ++dy) {
        for (int dx = 0; dx <= 2 * margin; ++dx) {
            long sum = 0;
            // For the 420 x 275 logo this samples 60 x 39 = 2340 green values per offset; a margin
            // of 32 gives 65 x 65 offsets.
            for (int y = 3; y < picture.GetHeight(); y += 7) {
                for (int x = 3; x < picture.GetWidth(); x += 7) {
                    sum += std::abs(picture.GetGreen(x, y) - around.GetGreen(x + dx, y + dy));
                }
            }
            if (best < 0 || sum < best) {
                best = sum;
                at = wxPoint(dx, dy);
            }
        }
    }
    return MeanDifference(picture, around, at.x, at.y);
}

}  // namespace DialogsTest
