// Exporting the canvas from the Export menu: the dialog (with overwrite prompt), the format
// chosen by the command whatever the extension, the canvas's size and orientation, no
// selection decorations, PNG's transparent black, and an export that cannot be written.
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "GuiHarness.h"
#include "TestFiles.h"
#include "main/WindowIds.h"
#include "objects/Object.h"

namespace {

bool IsDecoration(unsigned char r, unsigned char g, unsigned char b) {
    const bool yellow = r > 200 && g > 200 && b < 90;  // dashed selection frame
    const bool handle = r > 220 && g > 100 && g < 160 && b > 100 && b < 160;  // (1, .5, .5)
    return yellow || handle;
}

int CountDecoration(const wxImage& image) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += IsDecoration(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    return n;
}

struct Format {
    int id;
    const char* wildcard;
    const char* magic;
    bool lossless;
};

const Format kFormats[] = {
    {WindowId::ExportJpeg, "JPEG files (*.jpg)|*.jpg", "\xFF\xD8\xFF", false},
    {WindowId::ExportPng, "PNG files (*.png)|*.png", "\x89PNG", true},
    {WindowId::ExportBmp, "BMP files (*.bmp)|*.bmp", "BM", true},
};

}  // namespace

TEST_F(GuiTest, ExportWritesTheCommandsFormatOfTheCanvasWithoutDecorations) {
    // A black sphere, selected: its frame and handle are on the canvas, its wires are black.
    Command(WindowId::Sphere);
    ASSERT_EQ(TheWorld().m_SelObject, ObjectAt(1));
    TheWorld().OnColor(*wxBLACK);
    const Picture canvas = Painted();
    int decorated = canvas.Count(0, 0, canvas.Width(), canvas.Height(),
                                 [](Rgb c) { return IsDecoration(c.r, c.g, c.b); });
    ASSERT_GT(decorated, 20) << "the selection is not drawn on the canvas";
    wxPoint black(-1, -1);
    for (int y = 300; y < 468 && black.x < 0; ++y)
        for (int x = 430; x < 594; ++x)
            if (canvas.At(x, y) == Rgb{0, 0, 0}) {
                black = wxPoint(x, y);
                break;
            }
    ASSERT_GE(black.x, 0) << "no black wire pixel";
    ASSERT_GT(canvas.CountNonBackground(0, 480, 400, 768), 50) << "no axis in the lower left";

    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.wildcard);
        // The extension says nothing: the command decides the format.
        const wxString path = wxFileName::CreateTempFileName("zorvexport") + ".dat";
        m_Frame->m_Questions.clear();
        m_Frame->m_Paths = {path};
        Command(format.id);
        ASSERT_EQ(m_Frame->m_Questions.size(), 1u);
        const TestFrame::Question& q = m_Frame->m_Questions[0];
        EXPECT_EQ(q.message, wxString("Save a image file as ") + format.wildcard);
        EXPECT_EQ(q.defaultFile, "image");
        EXPECT_EQ(q.wildcard, format.wildcard);
        EXPECT_EQ(q.style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);

        const std::string bytes = TestFiles::Read(path);
        ASSERT_EQ(bytes.compare(0, std::strlen(format.magic), format.magic), 0);
        wxImage image(path, wxBITMAP_TYPE_ANY);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), CanvasSize());
        EXPECT_EQ(CountDecoration(image), 0);
        EXPECT_FALSE(TheWorld().m_Saving);

        // Top row first: the axis stays in the lower left, as on the canvas (a region clear
        // of the selected sphere's decorations).
        if (format.lossless) {
            int differing = 0;
            for (int y = 480; y < 768; ++y)
                for (int x = 0; x < 400; ++x) {
                    const Rgb c = canvas.At(x, y);
                    differing += c.r != image.GetRed(x, y) || c.g != image.GetGreen(x, y) ||
                                 c.b != image.GetBlue(x, y);
                }
            EXPECT_EQ(differing, 0);
        }
        // Only PNG keeps the mask: black is transparent there, grey never is.
        EXPECT_EQ(image.IsTransparent(black.x, black.y), format.id == WindowId::ExportPng);
        EXPECT_FALSE(image.IsTransparent(5, 5));
        std::remove(path.fn_str());
        wxRemoveFile(path.BeforeLast('.'));
    }
    // The canvas is repainted normally afterwards, decorations and all.
    const Picture again = Painted();
    EXPECT_EQ(again.Count(0, 0, again.Width(), again.Height(),
                          [](Rgb c) { return IsDecoration(c.r, c.g, c.b); }),
              decorated);
}

TEST_F(GuiTest, ExportThatCannotBeWrittenIsReportedAsAnError) {
    Command(WindowId::Sphere);
    const wxString path = "/nonexistent-zorv-dir/picture.png";
    LogCapture log;
    m_Frame->m_Paths = {path};
    Command(WindowId::ExportPng);
    EXPECT_FALSE(wxFileExists(path));
    ASSERT_FALSE(log.m_Errors.empty());
    bool named = false;
    for (const wxString& e : log.m_Errors)
        named |= e.Contains(path);
    EXPECT_TRUE(named);
    EXPECT_FALSE(TheWorld().m_Saving);
}

TEST_F(GuiTest, CancelledExportWritesNothing) {
    LogCapture log;
    Command(WindowId::ExportBmp);  // no answer scripted: cancelled
    EXPECT_EQ(m_Frame->m_Questions.size(), 1u);
    EXPECT_TRUE(log.m_Errors.empty());
    EXPECT_FALSE(wxFileExists("image"));
}
