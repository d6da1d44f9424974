// Saving and exporting onto a real full file system (a small tmpfs, mounted by the test when
// it runs as root), onto names as long as a folder entry may be and through symbolic links.
// A failure must be reported with its real reason and leave the file already there byte for
// byte; "File saved OK" must appear only once the document is in place.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "GuiHarness.h"
#include "TestFiles.h"
#include "main/WindowIds.h"
#include "scene/Commands.h"

namespace {

using TestFiles::Write;

std::vector<wxString> Entries(const wxString& dir) {
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return std::vector<wxString>(files.begin(), files.end());
}

const char* const kOldDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zorvroot version=\"1.0\">\n\n</zorvroot>\n";
const char* const kNoSpace = "No space left on device";

// What a command writes: the document (Save As) or a picture of one export format.
struct Target {
    const char* what;
    int command;
    const char* name;
    const char* magic;  // how the new file begins
};

const Target kTargets[] = {
    {"Save As", wxID_SAVEAS, "scene.xml", "<?xml"},
    {"PNG export", WindowId::ExportPng, "picture.png", "\x89PNG"},
    {"JPEG export", WindowId::ExportJpeg, "picture.jpg", "\xFF\xD8\xFF"},
    {"BMP export", WindowId::ExportBmp, "picture.bmp", "BM"},
};

}  // namespace

class FileSystemFaults : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Dir = wxFileName::CreateTempFileName("zorvfs");
        wxRemoveFile(m_Dir);
        wxMkdir(m_Dir);
        // A scene whose document and pictures take many pages (made in the World directly: a
        // command repaints every time).
        for (int i = 0; i < 60; ++i)
            TheWorld().OnMenu(Commands::NewSphere);
    }
    void TearDown() override {
        if (!m_Disk.empty())
            umount2(m_Disk.fn_str(), MNT_DETACH);
        wxFileName::Rmdir(m_Dir, wxPATH_RMDIR_RECURSIVE);
        GuiTest::TearDown();
    }

    // A tmpfs of 4 MB at m_Disk; false (the test skips) when it cannot be mounted.
    bool MountSmallDisk() {
        const wxString disk = m_Dir + "/disk";
        wxMkdir(disk);
        if (mount("tmpfs", disk.fn_str(), "tmpfs", 0, "size=4m") != 0) {
            m_Why = wxString::Format(
                "a tmpfs cannot be mounted here (%s); run the tests as root "
                "for the full-disk cases",
                std::strerror(errno));
            return false;
        }
        m_Disk = disk;
        return true;
    }

    // Fills the disk to its last page.
    void FillDisk() {
        const int fd = open((m_Disk + "/filler").fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> chunk(64 * 1024, 'x');
        for (size_t size = chunk.size(); size > 0;) {
            if (write(fd, chunk.data(), size) < 0) {
                ASSERT_EQ(errno, ENOSPC);
                size /= 2;
            }
        }
        close(fd);
    }

    // Runs the command of target onto path; returns what the user was told.
    wxString Run(const Target& target, const wxString& path) {
        LogCapture log;
        m_Frame->m_Shown.clear();
        m_Frame->m_Paths = {path};
        Command(target.command);
        wxString told;
        for (const TestFrame::Message& m : m_Frame->m_Shown)
            told += m.text + "\n";
        for (const wxString& e : log.m_Errors)
            told += e + "\n";
        return told;
    }

    wxString m_Dir, m_Disk, m_Why;
};

TEST_F(FileSystemFaults, FullDiskKeepsTheOldFileAndNamesTheCause) {
    if (!MountSmallDisk())
        GTEST_SKIP() << m_Why;
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.what);
        const wxString path = m_Disk + "/" + target.name;
        // The old file is small: truncating it in place would free room for a part of the
        // new one, which is how a cut picture used to replace it.
        const std::string old = target.command == wxID_SAVEAS ? kOldDocument : "old picture";
        Write(path, old);
        FillDisk();

        const wxString told = Run(target, path);
        EXPECT_TRUE(told.Contains(kNoSpace)) << told;
        EXPECT_EQ(TestFiles::Read(path), old);
        EXPECT_EQ(Entries(m_Disk).size(), 2u) << "a temporary file was left behind";
        if (target.command == wxID_SAVEAS) {
            ASSERT_EQ(m_Frame->m_Shown.size(), 1u);
            EXPECT_EQ(m_Frame->m_Shown[0].caption, "XML save error");
            EXPECT_EQ(Field(4), "Error when saving");
        }

        // With room again the same command writes the whole file: the refusal was the disk's.
        ASSERT_TRUE(wxRemoveFile(m_Disk + "/filler"));
        EXPECT_EQ(Run(target, path), "");
        const std::string written = TestFiles::Read(path);
        EXPECT_EQ(written.compare(0, std::strlen(target.magic), target.magic), 0);
        if (target.command == wxID_SAVEAS)
            EXPECT_EQ(Field(4), "File saved OK");
        else
            EXPECT_TRUE(wxImage(path, wxBITMAP_TYPE_ANY).IsOk());
        EXPECT_EQ(Entries(m_Disk).size(), 1u);
        wxRemoveFile(path);
    }
}

// Names of 250 characters, legal everywhere a name may have 255 bytes: the temporary file
// beside them must fit as well.
TEST_F(FileSystemFaults, LongNamesAreWritten) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.what);
        const wxString name = wxString('n', 246) + wxString(target.name).Right(4);
        ASSERT_EQ(name.length(), 250u);
        const wxString path = m_Dir + "/" + name;
        EXPECT_EQ(Run(target, path), "");
        const std::string written = TestFiles::Read(path);
        EXPECT_EQ(written.compare(0, std::strlen(target.magic), target.magic), 0);
        EXPECT_EQ(Entries(m_Dir).size(), 1u);
        wxRemoveFile(path);
    }
}

// Saving onto a symbolic link replaces the file the link names, with its mode and (where
// the test may hand files to another user, as root) its owner; the link stays a link.
TEST_F(FileSystemFaults, SymbolicLinksKeepTheirTargetsNameModeAndOwner) {
    const wxString real = m_Dir + "/real";
    wxMkdir(real);
    const bool root = geteuid() == 0;
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.what);
        const wxString linked = real + "/" + target.name;
        const wxString link = m_Dir + "/link-" + target.name;
        Write(linked, "old contents");
        ASSERT_EQ(chmod(linked.fn_str(), 0640), 0);
        if (root) {
            ASSERT_EQ(chown(linked.fn_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(symlink((wxString("real/") + target.name).fn_str(), link.fn_str()), 0);

        EXPECT_EQ(Run(target, link), "");
        struct stat st;
        ASSERT_EQ(lstat(link.fn_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
        const std::string written = TestFiles::Read(linked);
        EXPECT_EQ(written.compare(0, std::strlen(target.magic), target.magic), 0);
        ASSERT_EQ(stat(linked.fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
        EXPECT_EQ(Entries(real).size(), 1u) << "a temporary file was left behind";
        wxRemoveFile(linked);
        wxRemoveFile(link);
    }
    if (!root)
        std::cout << "[  NOTE    ] owners kept: checked only when run as root\n";
}

// "File saved OK" appears when the whole document is under its name, never before.
TEST_F(FileSystemFaults, SavedOkOnlyOnceTheDocumentIsInPlace) {
    const wxString path = m_Dir + "/scene.xml";
    int said = 0;
    m_Frame->m_OnStatus = [&](const wxString& text, int field) {
        if (field != 4 || text != "File saved OK")
            return;
        ++said;
        const std::string bytes = TestFiles::Read(path);
        EXPECT_GT(bytes.size(), 4096u);
        EXPECT_EQ(bytes.substr(bytes.size() - 12), "</zorvroot>\n");
    };
    Write(path, kOldDocument);
    EXPECT_EQ(Run(kTargets[0], path), "");
    m_Frame->m_OnStatus = nullptr;
    EXPECT_EQ(said, 1);
}
