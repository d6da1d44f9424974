// Exporting the scene where it cannot be written, through the main frame's export items: a
// folder nobody may write into (a read-only file system when the tests run as root, whom
// permissions do not stop) and a full disk (a small file system mounted by the test, which
// needs root). The user sees the export error box with the system's reason and "Error when
// exporting"; files already there stay byte for byte as they were, and no temporary file
// is left behind.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "../gui/GuiHarness.h"
#include "TestFiles.h"
#include "main/WindowIds.h"

namespace {

bool IsRoot() {
    return geteuid() == 0;
}

}  // namespace

class ExportFaults : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Dir = wxFileName::CreateTempFileName("zorvexportfault");
        wxRemoveFile(m_Dir);
        wxMkdir(m_Dir);
        // A scene far beyond the small file system of the full-disk case.
        Command(WindowId::Sphere, 30);
    }
    void TearDown() override {
        if (m_Mounted)
            umount(m_Dir.fn_str());
        chmod(m_Dir.fn_str(), 0700);
        wxFileName::Rmdir(m_Dir, wxPATH_RMDIR_RECURSIVE);
        GuiTest::TearDown();
    }

    // A tmpfs of 64 KiB on the test's folder, read-only or not.
    bool Mount(bool readOnly) {
        m_Mounted = mount("tmpfs", m_Dir.fn_str(), "tmpfs", readOnly ? MS_RDONLY : 0,
                          "size=64k,mode=0700") == 0;
        if (!m_Mounted)
            ADD_FAILURE() << "mount: " << std::strerror(errno);
        return m_Mounted;
    }
    wxString File(const char* name) const { return m_Dir + "/" + name; }
    static const char* Name(int id) {
        return id == WindowId::ExportObj   ? "scene.obj"
               : id == WindowId::ExportStl ? "scene.stl"
                                           : "scene.gltf";
    }

    // Both exports to the folder while the fault holds: each shows the box with a reason,
    // leaves "Error when exporting" and leaves the folder as it was.
    void ExpectRefused() {
        wxArrayString before;
        wxDir::GetAllFiles(m_Dir, &before, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        std::vector<std::string> bytes;
        for (const wxString& f : before)
            bytes.push_back(TestFiles::Read(f));
        for (int id : {WindowId::ExportObj, WindowId::ExportStl, WindowId::ExportGltf}) {
            SCOPED_TRACE(Name(id));
            m_Frame->m_Shown.clear();
            m_Frame->m_Paths = {File(Name(id))};
            Command(id);
            ASSERT_EQ(m_Frame->m_Shown.size(), 1u);
            const TestFrame::Message& shown = m_Frame->m_Shown[0];
            const wxString prefix = "Error exporting the scene. Error description:";
            EXPECT_TRUE(shown.text.StartsWith(prefix)) << shown.text;
            EXPECT_GT(shown.text.length(), prefix.length()) << "no reason given";
            EXPECT_EQ(shown.caption, "Export error");
            EXPECT_EQ(shown.style, wxICON_ERROR | wxOK);
            EXPECT_EQ(Field(4), "Error when exporting");
        }
        wxArrayString after;
        wxDir::GetAllFiles(m_Dir, &after, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_EQ(after, before);
        for (size_t i = 0; i < before.size() && i < after.size(); ++i)
            EXPECT_EQ(TestFiles::Read(after[i]), bytes[i]) << after[i];
    }

    wxString m_Dir;
    bool m_Mounted = false;
};

TEST_F(ExportFaults, FolderNobodyMayWriteInto) {
    if (IsRoot()) {
        ASSERT_TRUE(Mount(true));
    } else {
        ASSERT_EQ(chmod(m_Dir.fn_str(), 0500), 0);
    }
    ExpectRefused();
}

TEST_F(ExportFaults, FullDisk) {
    if (!IsRoot())
        GTEST_SKIP() << "mounting a small file system needs root";
    ASSERT_TRUE(Mount(false));
    // Earlier exports of a small scene stay as they were when the large one cannot be written.
    for (const char* name : {"scene.obj", "scene.mtl", "scene.stl", "scene.gltf", "scene.bin"})
        TestFiles::Write(File(name), std::string("earlier ") + name);
    ExpectRefused();
}

// Written once the fault is gone: the refusals above are the faults' and not the scene's.
TEST_F(ExportFaults, WrittenWhenTheFaultIsGone) {
    for (int id : {WindowId::ExportObj, WindowId::ExportStl, WindowId::ExportGltf}) {
        m_Frame->m_Paths = {File(Name(id))};
        Command(id);
        EXPECT_TRUE(m_Frame->m_Shown.empty());
        EXPECT_TRUE(Field(4).StartsWith("Scene exported as ")) << Field(4);
    }
    EXPECT_GT(TestFiles::Read(File("scene.obj")).size(), 64u * 1024);
    EXPECT_GT(TestFiles::Read(File("scene.stl")).size(), 64u * 1024);
    EXPECT_GT(TestFiles::Read(File("scene.bin")).size(), 64u * 1024);
}
