// Open, Save and Save As from the frame: the dialogs, the current document path, the Save
// item, the messages, and that a failed open changes nothing at all.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "DocumentCompare.h"
#include "DocumentLiterals.h"
#include "GuiHarness.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "main/WindowIds.h"
#include "objects/Object.h"
#include "shapes/Quadric.h"

namespace {}  // namespace

// Fixture for the frame's document commands. A test puts the dialogs' answers in m_Paths and
// m_ReplaceAnswers, sends a command id, then checks what the frame recorded: m_Questions for file
// dialogs, m_ReplaceQuestions for replace prompts, m_Shown for message boxes. With no path
// scripted, a file dialog counts as cancelled. These lists grow across commands within a test, so
// expected sizes are running totals unless the test clears them.
class DocumentCommandsTest : public GuiTest {
protected:
    bool SaveEnabled() { return m_Frame->GetApplicationMenu()->IsEnabled(wxID_SAVE); }
    // Google Test builds a new fixture object for each test, so this member is constructed anew
    // each time and the tests can reuse names such as good.xml and empty.xml.
    TempDir m_Dir{"zorvdoc"};
};

TEST_F(DocumentCommandsTest, SaveWithoutPathSaysNothingToSave) {
    Command(wxID_SAVE);
    EXPECT_TRUE(m_Frame->m_Questions.empty());
    // ASSERT rather than EXPECT, because the lines below index element 0 and must not run on an
    // empty list.
    ASSERT_EQ(m_Frame->m_Shown.size(), 1u);
    EXPECT_EQ(m_Frame->m_Shown[0].text, "Sorry, nothing to save");
    EXPECT_EQ(m_Frame->m_Shown[0].caption, "Message");
    EXPECT_EQ(m_Frame->m_Shown[0].style, wxOK | wxCENTRE);
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheDocumentAndSaveRewritesTheSameBytes) {
    Command(WindowId::Sphere);
    const wxString path = m_Dir.File("scene.xml");
    m_Frame->m_Paths = {path};
    // Disabled by hand so that the SaveEnabled() check below can pass only if Save As itself
    // enabled the item. Other tests here do the same before a command.
    m_Frame->GetApplicationMenu()->Enable(wxID_SAVE, false);
    Command(wxID_SAVEAS);
    ASSERT_EQ(m_Frame->m_Questions.size(), 1u);
    const TestFrame::Question& q = m_Frame->m_Questions[0];
    EXPECT_EQ(q.message, "Save XML ZORV format as ");
    EXPECT_EQ(q.defaultFile, "file");
    EXPECT_EQ(q.wildcard, " (*.xml)|*.xml");
    EXPECT_EQ(q.style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);

    const std::string first = TestFiles::Read(path);
    const std::string head = Doc::kDeclaration + "\n" + Doc::kRoot + "\n";
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
    // 0 on a match, npos otherwise.
    EXPECT_EQ(first.rfind(head + "<zorvform form = \"Sphere\">", 0), 0u) << first;
    // The 13 characters are the 11 of the closing line plus the newline on each side of it, so
    // nothing may follow the final newline.
    EXPECT_EQ(first.substr(first.size() - 13), "\n" + Doc::kEnd + "\n");
    EXPECT_EQ(m_Frame->GetFileName(), path);
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(Field(4), "File saved OK");
    EXPECT_TRUE(m_Frame->m_Shown.empty());

    // With the file gone, the read after Save can find only what Save wrote, not what Save As left
    // behind.
    wxRemoveFile(path);
    Command(wxID_SAVE);
    EXPECT_EQ(m_Frame->m_Questions.size(), 1u) << "Save asked for a path";
    EXPECT_TRUE(SameDocument(first, TestFiles::Read(path)));
}

TEST_F(DocumentCommandsTest, CancelledSaveAsAndOpenChangeNothing) {
    Command(WindowId::Sphere);
    m_Frame->GetApplicationMenu()->Enable(wxID_SAVE, false);
    // m_Paths is left empty, so this dialog and the Open below are both cancelled. Each still
    // records its question: index 0 is Save As, index 1 is Open.
    Command(wxID_SAVEAS);
    const int paints = m_Paints;
    Command(wxID_OPEN);
    // The repaint arrives through the event loop after the command returns, so the test waits for
    // the count to pass the value taken just before Open.
    WaitFor([&] { return m_Paints > paints; }, "the repaint after the cancelled open");
    ASSERT_EQ(m_Frame->m_Questions.size(), 2u);
    EXPECT_EQ(m_Frame->m_Questions[1].message, "Open XML ZORV format");
    EXPECT_EQ(m_Frame->m_Questions[1].defaultFile, "file");
    EXPECT_EQ(m_Frame->m_Questions[1].wildcard, " (*.xml)|*.xml");
    EXPECT_EQ(m_Frame->m_Questions[1].style, wxFD_OPEN);
    EXPECT_TRUE(m_Frame->GetFileName().empty());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(ObjectCount(), 2u);
    EXPECT_GT(m_Paints, paints) << "a cancelled open repaints the window";
}

TEST_F(DocumentCommandsTest, OpenReplacesTheSceneAndTakesThePath) {
    Command(WindowId::Sphere);
    const wxString path = m_Dir.File("sphere.xml");
    m_Frame->m_Paths = {path};
    Command(wxID_SAVEAS);
    // Change the scene and the Save item, then open the saved document.
    Command(WindowId::Cone);
    Command(WindowId::Cylinder);
    // The axis, the sphere, the cone and the cylinder. After Open the count must be 2, the axis
    // and the saved sphere; a load that added to the scene would give 5.
    ASSERT_EQ(ObjectCount(), 4u);
    m_Frame->GetApplicationMenu()->Enable(wxID_SAVE, false);
    m_Frame->m_Paths = {path};
    Command(wxID_OPEN);
    ASSERT_EQ(ObjectCount(), 2u);
    EXPECT_NE(dynamic_cast<Sphere*>(ObjectAt(1)), nullptr);
    EXPECT_EQ(ObjectAt(1)->GetName(), 1u);
    EXPECT_EQ(m_Frame->GetFileName(), path);
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(Field(4), "File open OK");
    const Picture picture = Painted();
    // The 100 by 100 pixel box around the canvas centre, (512, 384), is empty in a fresh scene, so
    // pixels there show that the loaded sphere is really drawn.
    EXPECT_GT(picture.CountNonBackground(462, 334, 562, 434), 100);
}

TEST_F(DocumentCommandsTest, FailedOpenKeepsSceneFileNameAndSaveItem) {
    struct Case {
        const char* name;
        const char* content;  // null: the file does not exist
        const char* message;  // what the user is shown; null: the error log
        const char* caption;
    };
    const Case cases[] = {
        {"missing.xml", nullptr, nullptr, nullptr},
        {"empty.xml", "", "I'm sorry, but the file is empty", "Message"},
        {"hello.xml", "hello", "Error opening XML ZORV file. Error description:expected <",
         "XML open error"},
        {"noform.xml", "<zorvroot version=\"1.0\"><other/></zorvroot>",
         "Error opening XML ZORV file. Error description:", "XML open error"},
    };
    Command(WindowId::Sphere);
    Command(WindowId::Cone);
    const wxString good = m_Dir.File("good.xml");
    m_Frame->m_Paths = {good};
    Command(wxID_SAVEAS);
    ASSERT_EQ(m_Frame->GetFileName(), good);
    Box* sphere = ObjectAt(1);
    Box* cone = ObjectAt(2);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_Dir.File(c.name);
        // Only the null content of missing.xml skips the write. The "" of empty.xml is a valid
        // pointer, so that file is created with no bytes.
        if (c.content)
            TestFiles::Write(path, c.content);
        m_Frame->GetApplicationMenu()->Enable(wxID_SAVE, false);
        // Cleared in each round so that the size of 1 expected below counts this case's message
        // alone.
        m_Frame->m_Shown.clear();
        LogCapture log;
        m_Frame->m_Paths = {path};
        Command(wxID_OPEN);

        ASSERT_EQ(ObjectCount(), 3u);
        // Comparing pointers shows that the very same objects survived. A scene that was torn down
        // and rebuilt with equal contents would not be enough.
        EXPECT_EQ(ObjectAt(1), sphere);
        EXPECT_EQ(ObjectAt(2), cone);
        EXPECT_EQ(m_Frame->GetFileName(), good);
        EXPECT_FALSE(SaveEnabled());
        if (!c.message) {
            EXPECT_TRUE(m_Frame->m_Shown.empty());
            EXPECT_FALSE(log.m_Errors.empty());
            // A missing file is reported through the log and shows no box, so the checks below,
            // which index m_Shown[0], must be skipped.
            continue;
        }
        ASSERT_EQ(m_Frame->m_Shown.size(), 1u);
        EXPECT_TRUE(m_Frame->m_Shown[0].text.StartsWith(c.message)) << m_Frame->m_Shown[0].text;
        EXPECT_EQ(m_Frame->m_Shown[0].caption, c.caption);
    }
    EXPECT_EQ(Field(4), "Error when opening");
    // A later Save still writes the scene to the document that was last opened or saved.
    Command(wxID_SAVE);
    EXPECT_NE(TestFiles::Read(good).find("form = \"Cone\""), std::string::npos);
}

// A document within the size bound that does not fit the memory left: the open error box,
// and the scene stays. (The address-space limit works only without the sanitizers.)
TEST_F(DocumentCommandsTest, OpenThatRunsOutOfMemoryShowsTheOpenErrorBox) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be combined with AddressSanitizer";
#else
    Command(WindowId::Sphere);
    Box* sphere = ObjectAt(1);
    const wxString path = m_Dir.File("large.xml");
    // It begins as a document does, so that Open reads it whole.
    TestFiles::Write(path, "<zorvroot>");
    // Extends the file to 512 MiB, 536,870,912 bytes. The added part reads as zeros and on common
    // Linux file systems takes up almost no disk space.
    ASSERT_EQ(truncate(path.fn_str(), off_t{512} << 20), 0);
    m_Frame->m_Paths = {path};
    {
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        rlimit old;
        getrlimit(RLIMIT_AS, &old);
        rlimit space = old;
        // The first number in statm is the process's whole virtual size in pages, so this allows
        // 128 MiB beyond what is already mapped, a quarter of what the file alone needs. Only the
        // soft limit is lowered; the hard limit stays, so that an unprivileged process can raise
        // the soft one again.
        space.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (128 << 20);
        setrlimit(RLIMIT_AS, &space);
        Command(wxID_OPEN);
        // The limit holds for the whole process, so it is put back before the checks, whose own
        // allocations could otherwise fail.
        setrlimit(RLIMIT_AS, &old);
    }
    ASSERT_EQ(m_Frame->m_Shown.size(), 1u);
    EXPECT_EQ(m_Frame->m_Shown[0].text,
              "Error opening XML ZORV file. Error description:there is not enough memory for "
              "this document");
    EXPECT_EQ(m_Frame->m_Shown[0].caption, "XML open error");
    EXPECT_EQ(Field(4), "Error when opening");
    ASSERT_EQ(ObjectCount(), 2u);
    EXPECT_EQ(ObjectAt(1), sphere);
#endif
}

TEST_F(DocumentCommandsTest, SaveThatCannotBeWrittenShowsTheReason) {
    Command(WindowId::Sphere);
    const wxString path = "/nonexistent-zorv-dir/scene.xml";
    m_Frame->m_Paths = {path};
    Command(wxID_SAVEAS);
    ASSERT_EQ(m_Frame->m_Shown.size(), 1u);
    const TestFrame::Message& shown = m_Frame->m_Shown[0];
    const wxString prefix = "Error saving XML ZORV file. Error description:";
    EXPECT_TRUE(shown.text.StartsWith(prefix)) << shown.text;
    // The reason's wording is left open; the test asks only that some text follows the prefix.
    EXPECT_GT(shown.text.length(), prefix.length()) << "no reason given";
    EXPECT_EQ(shown.caption, "XML save error");
    EXPECT_EQ(shown.style, wxICON_ERROR | wxOK);
    EXPECT_EQ(Field(4), "Error when saving");
    EXPECT_FALSE(wxFileExists(path));
    // The scene line was made: the path is kept and Save stays available.
    EXPECT_EQ(m_Frame->GetFileName(), path);
    EXPECT_TRUE(SaveEnabled());
}

TEST_F(DocumentCommandsTest, SaveAsAndExportAddTheFormatsExtensionToANameWithoutOne) {
    Command(WindowId::Sphere);
    struct Case {
        int command;
        const char* typed;
        const char* written;
    };
    // Covers a bare name, a name already complete, and one whose extension differs only in case,
    // which is kept as typed. "pic" can be used three times because each format completes it to a
    // different file.
    const Case cases[] = {
        {wxID_SAVEAS, "t1", "t1.xml"},
        {wxID_SAVEAS, "t2.xml", "t2.xml"},
        {wxID_SAVEAS, "T3.XML", "T3.XML"},
        {WindowId::ExportJpeg, "pic", "pic.jpg"},
        {WindowId::ExportPng, "pic", "pic.png"},
        {WindowId::ExportBmp, "pic", "pic.bmp"},
        {WindowId::ExportPng, "shot.PNG", "shot.PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_Frame->m_Paths = {m_Dir.File(c.typed)};
        Command(c.command);
        EXPECT_TRUE(wxFileExists(m_Dir.File(c.written)));
        if (c.command == wxID_SAVEAS) {
            EXPECT_EQ(m_Frame->GetFileName(), m_Dir.File(c.written));
        }
        // Making one side a wxString compares the text; two const char pointers would be compared
        // by address. Where the name was completed, no file may be left under the bare name.
        if (wxString(c.typed) != c.written) {
            EXPECT_FALSE(wxFileExists(m_Dir.File(c.typed)));
        }
    }
    EXPECT_FALSE(wxFileExists(m_Dir.File("t2.xml.xml")));
    EXPECT_TRUE(m_Frame->m_ReplaceQuestions.empty()) << "nothing was in the way";
}

TEST_F(DocumentCommandsTest, AnAddedExtensionThatMeetsAFileAsksBeforeReplacingIt) {
    // The dialog's own overwrite prompt saw "t1", not the "t1.xml" that would be written.
    Command(WindowId::Sphere);
    const wxString existing = m_Dir.File("t1.xml");
    TestFiles::Write(existing, "keep me");
    m_Frame->m_Paths = {m_Dir.File("t1")};
    m_Frame->m_ReplaceAnswers = {false};
    Command(wxID_SAVEAS);
    ASSERT_EQ(m_Frame->m_ReplaceQuestions.size(), 1u);
    EXPECT_EQ(m_Frame->m_ReplaceQuestions[0], existing);
    EXPECT_EQ(TestFiles::Read(existing), "keep me");
    EXPECT_TRUE(m_Frame->GetFileName().empty()) << "a declined replace is a cancelled dialog";

    m_Frame->m_Paths = {m_Dir.File("t1")};
    m_Frame->m_ReplaceAnswers = {true};
    Command(wxID_SAVEAS);
    // A running total: the declined question above and the accepted one here. The last Save As
    // below must leave it at 2.
    EXPECT_EQ(m_Frame->m_ReplaceQuestions.size(), 2u);
    EXPECT_NE(TestFiles::Read(existing).find("form = \"Sphere\""), std::string::npos);
    EXPECT_EQ(m_Frame->GetFileName(), existing);

    // A name typed with its extension was the dialog's to confirm: no second question.
    m_Frame->m_Paths = {existing};
    Command(wxID_SAVEAS);
    EXPECT_EQ(m_Frame->m_ReplaceQuestions.size(), 2u);
}

// Every refusal of Open and every picture export says how it went in status field 4: what an
// earlier command left there must not stand for it.
TEST_F(DocumentCommandsTest, RefusedOpensAndPictureExportsSayTheirOutcomeInTheStatus) {
    Command(WindowId::Sphere);
    const wxString good = m_Dir.File("good.xml");
    m_Frame->m_Paths = {good};
    Command(wxID_SAVEAS);
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here,
    // so an Open that did not refuse it first would hang the test.
    ASSERT_TRUE(mkfifo(m_Dir.File("pipe.xml").fn_str(), 0600) == 0);
    ASSERT_TRUE(wxMkdir(m_Dir.File("folder.xml")));
    TestFiles::Write(m_Dir.File("large.xml"), "");
    // One byte over 1 GiB: 1,073,741,825 bytes.
    ASSERT_EQ(truncate(m_Dir.File("large.xml").fn_str(), (off_t{1} << 30) + 1), 0);
    // The two escaped bytes are not valid UTF-8. The literal is split before the "e" because a hex
    // escape takes in every hex digit that follows, and "e" is one.
    TestFiles::Write(m_Dir.File("latin1.xml"),
                     "<zorvroot>Gr\xFC\xDF"
                     "e</zorvroot>");
    TestFiles::Write(m_Dir.File("empty.xml"), "");
    TestFiles::Write(m_Dir.File("locked.xml"), TestFiles::Read(good));
    // The content is a copy of a good document, so only the permissions can cause a refusal. Where
    // root can read it anyway, the sphere it holds still gives the 2 objects expected below.
    ASSERT_EQ(chmod(m_Dir.File("locked.xml").fn_str(), 0), 0);
    const struct {
        wxString path;
        bool refused;  // false where the process may read what others may not (root)
    } refusals[] = {
        {m_Dir.File("missing.xml"), true}, {m_Dir.File("folder.xml"), true},
        {m_Dir.File("pipe.xml"), true},    {"/dev/zero", true},
        {m_Dir.File("large.xml"), true},   {m_Dir.File("latin1.xml"), true},
        {m_Dir.File("empty.xml"), true},   {m_Dir.File("locked.xml"), geteuid() != 0},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.path);
        m_Frame->m_Paths = {good};
        // A good open comes first in each round to set the status to "File open OK", so the error
        // text cannot be left over from the previous refusal.
        Command(wxID_OPEN);
        ASSERT_EQ(Field(4), "File open OK");
        LogCapture log;
        m_Frame->m_Paths = {c.path};
        Command(wxID_OPEN);
        EXPECT_EQ(Field(4), c.refused ? "Error when opening" : "File open OK");
        EXPECT_EQ(ObjectCount(), 2u);
    }

    // No two neighbouring rows expect the same status, so text left by the row before cannot pass.
    // The folder.xml row names a directory, which cannot be written as a picture; its expected
    // error also shows that no .bmp is added to a name that has an extension.
    const struct {
        int command;
        wxString path;
        const char* status;
    } exports[] = {
        {WindowId::ExportPng, m_Dir.File("no-such-folder/picture.png"), "Error when exporting"},
        {WindowId::ExportJpeg, m_Dir.File("picture.jpg"), "Picture exported as JPEG"},
        {WindowId::ExportBmp, m_Dir.File("folder.xml"), "Error when exporting"},
        {WindowId::ExportBmp, m_Dir.File("picture.bmp"), "Picture exported as BMP"},
        {WindowId::ExportPng, m_Dir.File("picture.png"), "Picture exported as PNG"},
    };
    for (const auto& c : exports) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        m_Frame->m_Paths = {c.path};
        Command(c.command);
        EXPECT_EQ(Field(4), c.status);
        // Ties the log to the status: no errors may be logged when the picture was exported, and
        // at least one must be when it was not.
        EXPECT_EQ(log.m_Errors.empty(), wxString(c.status).StartsWith("Picture"));
    }
}

TEST_F(DocumentCommandsTest, TheTitleNamesTheDocumentSaveWritesToAndWhetherItIsWritten) {
    const wxString fresh = "ZORVShape Surface Editor";
    // An em dash between spaces, given as UTF-8 bytes and decoded explicitly so that the result
    // does not depend on the locale.
    const wxString dash = wxString::FromUTF8(" \xE2\x80\x94 ");
    EXPECT_EQ(m_Frame->GetTitle(), fresh);
    Command(WindowId::Sphere);
    // A Save As that fails keeps its path for Save, and the title says so.
    const wxString later = m_Dir.File("later/z.xml");
    m_Frame->m_Paths = {later};
    Command(wxID_SAVEAS);
    EXPECT_EQ(Field(4), "Error when saving");
    EXPECT_EQ(m_Frame->GetFileName(), later);
    EXPECT_EQ(m_Frame->GetTitle(), "z.xml (not saved)" + dash + fresh)
        << "the title does not tell where Save writes";
    ASSERT_TRUE(wxMkdir(m_Dir.File("later")));
    Command(wxID_SAVE);
    EXPECT_EQ(Field(4), "File saved OK");
    EXPECT_NE(TestFiles::Read(later).find("form = \"Sphere\""), std::string::npos);
    EXPECT_EQ(m_Frame->GetTitle(), "z.xml" + dash + fresh);

    const wxString path = m_Dir.File("scene.xml");
    m_Frame->m_Paths = {path};
    Command(wxID_SAVEAS);
    EXPECT_EQ(m_Frame->GetTitle(), "scene.xml" + dash + fresh);

    const wxString empty = m_Dir.File("empty.xml");
    wxFile(empty, wxFile::write).Close();
    m_Frame->m_Paths = {empty};
    Command(wxID_OPEN);
    EXPECT_EQ(m_Frame->GetTitle(), "scene.xml" + dash + fresh) << "a failed open renamed it";

    const wxString other = m_Dir.File("other.xml");
    // A copy has the same valid content under another name, so the title can change only because
    // Open took the new path.
    ASSERT_TRUE(wxCopyFile(path, other));
    m_Frame->m_Paths = {other};
    Command(wxID_OPEN);
    EXPECT_EQ(m_Frame->GetTitle(), "other.xml" + dash + fresh);
}
