// Document files: reading with encoding detection and joined lines, and writing that
// replaces an existing file in one step or leaves it as it was.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <wx/dir.h>

#include "DocumentFixture.h"
#include "document/DocumentFile.h"

using Document::ReadResult;
using DocumentFile = DocumentFixture;

namespace {

void WriteBytes(const wxString& path, const std::string& bytes) {
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << bytes;
}

std::string ReadBytes(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int FilesIn(const wxString& dir) {
    wxArrayString files;
    return static_cast<int>(wxDir::GetAllFiles(dir, &files, "", wxDIR_FILES | wxDIR_HIDDEN));
}

}  // namespace

TEST_F(DocumentFile, ReadingJoinsLinesAndDetectsTheEncoding) {
    struct Case {
        const char* what;
        std::string bytes;
        ReadResult result;
        wxString text;
    } cases[] = {
        {"line feeds", "<a>\n<b/>\n</a>\n", ReadResult::Ok, "<a><b/></a>"},
        {"CR LF and lone CR", "<a>\r\n<b/>\r</a>", ReadResult::Ok, "<a><b/></a>"},
        {"a blank first line", "\n<a/>\n", ReadResult::Ok, "<a/>"},
        {"UTF-8 byte-order mark", "\xef\xbb\xbf<a>\xc3\xa4</a>", ReadResult::Ok,
         wxString::FromUTF8("<a>\xc3\xa4</a>")},
        {"UTF-16 LE with mark", std::string("\xff\xfe<\0a\0/\0>\0", 10), ReadResult::Ok, "<a/>"},
        {"UTF-16 BE with mark", std::string("\xfe\xff\0<\0a\0/\0>", 10), ReadResult::Ok, "<a/>"},
        {"zero bytes", "", ReadResult::Empty, ""},
        {"only line breaks", "\n\r\n\n", ReadResult::Empty, ""},
        {"not UTF-8 without a mark", "<a>\xe4\xff</a>", ReadResult::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("in.xml"), c.bytes);
        wxString text = "old", reason;
        EXPECT_EQ(Document::ReadTextFile(Path("in.xml"), text, reason), c.result);
        if (c.result == ReadResult::Failed)
            EXPECT_FALSE(reason.empty());
        else
            EXPECT_EQ(text, c.text);
    }
    wxString text, reason;
    EXPECT_EQ(Document::ReadTextFile(Path("missing.xml"), text, reason), ReadResult::Failed);
    EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(DocumentFile, WritingReplacesAnExistingFileWhole) {
    WriteBytes(Path("doc.xml"), "old contents");
    chmod(Path("doc.xml").fn_str(), 0640);
    wxString reason;
    ASSERT_TRUE(
        Document::WriteSceneFile(Path("doc.xml"), wxString::FromUTF8("<x>\xc3\xa4</x>"), reason))
        << reason;
    EXPECT_EQ(ReadBytes(Path("doc.xml")),
              Doc::kDeclaration + "\n" + Doc::kRoot + "\n<x>\xc3\xa4</x>\n" + Doc::kEnd + "\n");
    struct stat st;
    ASSERT_EQ(stat(Path("doc.xml").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions are kept
    EXPECT_EQ(FilesIn(m_Dir), 1);         // no temporary file left behind
}

TEST_F(DocumentFile, FailedWritesLeaveTheTargetAsItWas) {
    // The target is a folder: the rename cannot replace it.
    wxFileName::Mkdir(Path("taken.xml"));
    WriteBytes(Path("taken.xml") + "/inside", "keep");
    wxString reason;
    EXPECT_FALSE(Document::WriteSceneFile(Path("taken.xml"), "<x/>", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadBytes(Path("taken.xml") + "/inside"), "keep");
    EXPECT_EQ(FilesIn(m_Dir), 0);  // no temporary file left beside it

    // A folder that does not exist: the system's reason.
    reason.clear();
    EXPECT_FALSE(Document::WriteSceneFile(Path("nowhere/doc.xml"), "<x/>", reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(wxFileName::Exists(Path("nowhere")));
}
