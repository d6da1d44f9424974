// Saving a scene where it cannot be written, through the main frame's Save As and Save: a
// folder without write permission, a target that is a folder, a read-only document and a
// full disk (a file-size limit). The document already there must stay byte for byte as it
// was, the user sees the save error box with the system's reason, and "Error when saving"
// stands in the status bar.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "DocumentLiterals.h"
#include "FileSizeLimit.h"
#include "GuiHarness.h"
#include "TestFiles.h"
#include "main/WindowIds.h"

namespace {

// An empty scene's document.
const std::string kOriginal = Doc::File("");

}  // namespace

class SaveFaults : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Dir = wxFileName::CreateTempFileName("zorvfault");
        wxRemoveFile(m_Dir);
        wxMkdir(m_Dir);
        // A scene well beyond the file-size limit of the full-disk case.
        Command(WindowId::Sphere, 60);
    }
    void TearDown() override {
        chmod(m_Dir.fn_str(), 0700);
        wxFileName::Rmdir(m_Dir, wxPATH_RMDIR_RECURSIVE);
        GuiTest::TearDown();
    }

    wxString File(const char* name) const { return m_Dir + "/" + name; }
    void WriteOriginal(const wxString& path) { TestFiles::Write(path, kOriginal); }

    // Save As, then Save, to path while the fault holds: each shows the box with a reason,
    // leaves "Error when saving", and leaves the folder as it was.
    void ExpectRefused(const wxString& path, const std::function<void()>& check) {
        wxArrayString before;
        wxDir::GetAllFiles(m_Dir, &before, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        m_Frame->m_Paths = {path};
        for (int command : {wxID_SAVEAS, wxID_SAVE}) {
            SCOPED_TRACE(command == wxID_SAVE ? "Save" : "Save As");
            m_Frame->m_Shown.clear();
            Command(command);
            ASSERT_EQ(m_Frame->m_Shown.size(), 1u);
            const TestFrame::Message& shown = m_Frame->m_Shown[0];
            const wxString prefix = "Error saving XML ZORV file. Error description:";
            EXPECT_TRUE(shown.text.StartsWith(prefix)) << shown.text;
            EXPECT_GT(shown.text.length(), prefix.length()) << "no reason given";
            EXPECT_EQ(shown.caption, "XML save error");
            EXPECT_EQ(shown.style, wxICON_ERROR | wxOK);
            EXPECT_EQ(Field(4), "Error when saving");
            EXPECT_EQ(m_Frame->GetFileName(), path);
            check();
        }
        // No temporary file is left behind.
        wxArrayString after;
        wxDir::GetAllFiles(m_Dir, &after, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_EQ(after.size(), before.size());
    }

    static bool IsRoot() { return geteuid() == 0; }

    wxString m_Dir;
};

TEST_F(SaveFaults, FolderWithoutWritePermission) {
    if (IsRoot())
        GTEST_SKIP() << "running as root, which writes into any folder (faults_unprivileged runs "
                        "this test as a user without privileges)";
    const wxString path = File("scene.xml");
    WriteOriginal(path);
    ASSERT_EQ(chmod(m_Dir.fn_str(), 0500), 0);
    ExpectRefused(path, [&] { EXPECT_EQ(TestFiles::Read(path), kOriginal); });
}

TEST_F(SaveFaults, ReadOnlyDocument) {
    if (IsRoot())
        GTEST_SKIP() << "running as root, which writes any file (faults_unprivileged runs this "
                        "test as a user without privileges)";
    const wxString path = File("scene.xml");
    WriteOriginal(path);
    ASSERT_EQ(chmod(path.fn_str(), 0444), 0);
    ExpectRefused(path, [&] {
        EXPECT_EQ(TestFiles::Read(path), kOriginal);
        struct stat st;
        ASSERT_EQ(stat(path.fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
    });
}

TEST_F(SaveFaults, TargetIsAFolder) {
    const wxString path = File("scenes");
    ASSERT_TRUE(wxMkdir(path));
    const wxString inside = path + "/kept.xml";
    WriteOriginal(inside);
    ExpectRefused(path, [&] {
        EXPECT_TRUE(wxDirExists(path));
        EXPECT_EQ(TestFiles::Read(inside), kOriginal);
    });
}

TEST_F(SaveFaults, FullDisk) {
    const wxString path = File("scene.xml");
    WriteOriginal(path);
    FileSizeLimit limit(4096);
    ExpectRefused(path, [&] { EXPECT_EQ(TestFiles::Read(path), kOriginal); });
}

// The same document is written once the fault is gone: the refusals above are the faults'
// and not the scene's.
TEST_F(SaveFaults, WrittenWhenTheFaultIsGone) {
    const wxString path = File("scene.xml");
    WriteOriginal(path);
    m_Frame->m_Paths = {path};
    Command(wxID_SAVEAS);
    EXPECT_TRUE(m_Frame->m_Shown.empty());
    EXPECT_EQ(Field(4), "File saved OK");
    EXPECT_GT(TestFiles::Read(path).size(), 4096u);
}
