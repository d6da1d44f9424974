// Document files: reading with encoding detection and joined lines, and writing that
// replaces an existing file in one step or leaves it as it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <new>
#include <random>

#include <wx/dir.h>

#include "DocumentFixture.h"
#include "Importers.h"
#include "TestFiles.h"
#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "document/FileRead.h"
#include "document/Utf8.h"

using Document::ReadResult;
using namespace Doc;
using DocumentFile = DocumentFixture;

namespace {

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
        TestFiles::Write(Path("in.xml"), c.bytes);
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

TEST_F(DocumentFile, BytesReadStraightFromTheFileAreTheBytesOfTheDecodedText) {
    // What Open hands the parser: read as bytes, or decoded and converted back to UTF-8.
    // Both must give the same result, reason and bytes for every file.
    const auto compare = [&](const std::string& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        TestFiles::Write(Path("in.xml"), bytes);
        wxString text, slowReason, fastReason;
        std::string fast = "old";
        const ReadResult slow = Document::ReadTextFile(Path("in.xml"), text, slowReason);
        ASSERT_EQ(Document::ReadDocumentFile(Path("in.xml"), fast, fastReason), slow);
        EXPECT_EQ(fastReason, slowReason);
        std::string converted;
        if (slow == ReadResult::Ok && !Document::AppendUtf8(converted, text))
            converted.clear();
        EXPECT_EQ(fast, converted);
    };
    const std::string cases[] = {
        "<a>\n<b/>\r\n</a>\r",
        "\xef\xbb\xbf<a>\xc3\xa4</a>\n",              // UTF-8 with its mark
        std::string("\xff\xfe<\0a\0/\0>\0\n\0", 12),  // UTF-16 LE
        std::string("\0\0\xfe\xff\0\0\0<", 8),        // UTF-32 BE
        "\xef\xbb\xbf",
        "\r\n",
        "",
        "<a>\xc2\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xef\xbf\xbf</a>",
        "<a>\xed\xa0\x80</a>",                  // a surrogate, which the toolkit takes as it is
        "<a>\xe0\x80\x80\xf0\x80\x80\xaf</a>",  // overlong forms the toolkit decodes
        "<a>\xf4\x90\x80\x80</a>",              // beyond U+10FFFF: decoded, but has no UTF-8 form
        "<a>\xc0\xaf</a>",
        "<a>\xe4\xff</a>",
        "<a>\x80</a>",
        "<a>\xe2\x82</a>",
        "\xef\xbb\xbf\xe2\x82",
        std::string("<a>\0</a>", 8),
        "<a>\xef\xbb\xbf</a>",
    };
    for (const std::string& c : cases)
        compare(c, "case " + c);
    // Random short texts over the bytes where UTF-8 has its boundaries.
    const unsigned char pool[] = {'a',  '\n', '\r', 0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xC2,
                                  0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x9F, 0xA0};
    std::mt19937 random(15);
    for (int i = 0; i < 1200; ++i) {
        std::string bytes;
        const int n = static_cast<int>(random() % 12);
        for (int k = 0; k < n; ++k)
            bytes += static_cast<char>(pool[random() % sizeof pool]);
        std::string hex;
        for (char ch : bytes)
            hex += " " + std::to_string(static_cast<unsigned char>(ch));
        compare(bytes, "random" + hex);
    }
}

// Special and huge files: each is refused (or read) at once with its real reason, and nothing
// blocks: a named pipe without a writer would hold a blocking open forever, so the test
// process is ended by an alarm rather than hanging should that ever come back.
TEST_F(DocumentFile, SpecialAndHugeFilesAnswerAtOnceWithTheirReason) {
    const auto sparse = [&](const char* name, off_t size) {
        const wxString path = Path(name);
        TestFiles::Write(path, "");
        EXPECT_EQ(truncate(path.fn_str(), size), 0);
        return path;
    };
    const auto fifo = [&] {
        EXPECT_EQ(mkfifo(Path("pipe.xml").fn_str(), 0600), 0);
        return Path("pipe.xml");
    };
    int socketFd = -1;
    const auto socket = [&] {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path(Path("socket.xml").fn_str());
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return Path("socket.xml");
    };
    const auto bytes = [&](const char* name, const std::string& content) {
        TestFiles::Write(Path(name), content);
        return Path(name);
    };
    // A kernel file that states 4096 bytes and holds a few.
    const wxString shortFile = "/sys/devices/system/cpu/online";

    struct Case {
        const char* what;
        std::function<wxString()> make;
        ReadResult result;
        const char* reason;  // the start of the reason of a refusal
    } cases[] = {
        {"a sparse file of 100 GB", [&] { return sparse("huge.xml", off_t{100} << 30); },
         ReadResult::Failed, "the file is too large: 107374182400 bytes"},
        {"one byte beyond the bound",
         [&] { return sparse("over.xml", static_cast<off_t>(Document::kMaxDocumentBytes) + 1); },
         ReadResult::Failed, "the file is too large: 1073741825 bytes"},
        {"a named pipe", fifo, ReadResult::Failed, "it is a named pipe, not a regular file"},
        {"a socket", socket, ReadResult::Failed, "it is a socket, not a regular file"},
        {"a device", [] { return wxString("/dev/zero"); }, ReadResult::Failed,
         "it is a device, not a regular file"},
        {"a folder", [&] { return m_Dir; }, ReadResult::Failed, "it is a folder, not a file"},
        {"a file that reads short", [&] { return shortFile; }, ReadResult::Failed,
         "the file ended after "},
        {"a UTF-8 byte-order mark alone", [&] { return bytes("bom8.xml", "\xEF\xBB\xBF"); },
         ReadResult::Empty, ""},
        {"a UTF-16 byte-order mark alone", [&] { return bytes("bom16.xml", "\xFF\xFE"); },
         ReadResult::Empty, ""},
        {"a UTF-32 byte-order mark alone",
         [&] { return bytes("bom32.xml", std::string("\xFF\xFE\0\0", 4)); }, ReadResult::Empty, ""},
        {"a byte-order mark and line breaks",
         [&] { return bytes("bomlf.xml", "\xEF\xBB\xBF\n\n"); }, ReadResult::Empty, ""},
    };
    alarm(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = c.make();
        if (path == shortFile && !wxFileName::FileExists(shortFile)) {
            std::cout << "[  SKIPPED ] " << c.what << ": no " << shortFile << "\n";
            continue;
        }
        wxString text = "old", reason;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Document::ReadTextFile(path, text, reason), c.result);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(reason.StartsWith(c.reason)) << reason;
        EXPECT_TRUE(text.empty());
    }
    alarm(0);
    if (socketFd >= 0)
        close(socketFd);
}

// A large file whose first bytes show that it is no document is refused from them, without
// reading the rest, and as the whole file read and parsed is refused: with the decoder's
// reason when they are no text, with the parser's when its first character is not '<'. A
// file that may be a document is read whole, also where the look cut a character in two.
TEST_F(DocumentFile, LargeFilesThatAreNoDocumentAreRefusedByTheirFirstBytes) {
    const size_t large = 3 * Document::kFirstBytes;
    const auto pad = [&](std::string head, char with) {
        head.resize(large, with);
        return head;
    };
    const std::string doc =
        File(Form("Sphere", Colour() + Doc::ObjectBlock({"0", "0", "1", "2", "2", "0", "0", "1",
                                                         "0", "0", "512", "384", "0", "0"})));
    // A comment that puts a two-byte character across the end of the first bytes.
    std::string split = "<!--";
    split.resize(Document::kFirstBytes - 1, '-');
    split += "\xc3\xa9-->" + doc;
    struct Case {
        const char* what;
        std::string bytes;
        bool early;  // refused from the first bytes
        bool opens = false;
    } const cases[] = {
        {"NUL bytes", std::string(large, '\0'), true},
        {"white space, then NUL bytes", pad("\n\r\n \t", '\0'), true},
        {"a word", pad("hello", 'x'), true},
        {"white space and a word", pad("  \n  hello <zorvroot/>", ' '), true},
        {"UTF-8 mark twice, then a word", pad("\xef\xbb\xbf\xef\xbb\xbfword", ' '), true},
        {"a character beyond ASCII first", pad("\xc3\xa9", ' '), true},
        {"UTF-16 LE, a word", pad(std::string("\xff\xfeh\0i\0", 6), '\0'), true},
        {"UTF-16 BE, a word", pad(std::string("\xfe\xff\0h\0i", 6), '\0'), true},
        {"bytes that are no UTF-8", pad("\x89PNG\r\n\x1a\n", '\0'), true},
        {"UTF-8 broken in the first bytes", pad("<a>\xff", ' '), true},
        {"a document and spaces", pad(doc, ' '), false, true},
        {"a document, then NUL bytes", pad(doc, '\0'), false, true},
        {"a character across the end of the first bytes", pad(split, ' '), false, true},
        {"a tag, then NUL bytes", pad("<a>", '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.bytes.size(), Document::kFirstBytes);
        TestFiles::Write(Path("in.xml"), c.bytes);
        struct Outcome {
            ReadResult read;
            wxString reason, message;
            bool opened = false;
        } slow, fast;
        wxString text;
        slow.read = Document::ReadTextFile(Path("in.xml"), text, slow.reason);
        m_View.m_Messages.clear();
        if (slow.read == ReadResult::Ok)
            slow.opened = W().OnXMLFileOpen(text);
        if (!m_View.m_Messages.empty())
            slow.message = m_View.m_Messages.back().text;
        std::string bytes;
        fast.read = Document::ReadDocumentFile(Path("in.xml"), bytes, fast.reason);
        EXPECT_EQ(bytes.capacity() < c.bytes.size(), c.early) << "what was read";
        m_View.m_Messages.clear();
        if (fast.read == ReadResult::Ok)
            fast.opened = W().OnXMLFileOpenUtf8(bytes);
        if (!m_View.m_Messages.empty())
            fast.message = m_View.m_Messages.back().text;
        EXPECT_EQ(fast.read, slow.read);
        EXPECT_EQ(fast.reason, slow.reason);
        EXPECT_EQ(fast.opened, slow.opened);
        EXPECT_EQ(fast.message, slow.message);
        EXPECT_EQ(fast.opened, c.opens);
    }

    // Where the first bytes refuse a file that would also fail to decode further on, the
    // parser's refusal is said instead of the decoder's: a refusal either way.
    std::string late = pad("hello", ' ');
    late[large - 1] = '\xff';
    TestFiles::Write(Path("in.xml"), late);
    std::string bytes;
    wxString reason;
    ASSERT_EQ(Document::ReadDocumentFile(Path("in.xml"), bytes, reason), ReadResult::Ok);
    m_View.m_Messages.clear();
    EXPECT_FALSE(W().OnXMLFileOpenUtf8(bytes));
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              "Error opening XML ZORV file. Error description:expected <");

    // 900 MB of NUL bytes (a sparse file) answer at once, with what the parser says of them.
    const wxString huge = Path("huge.xml");
    TestFiles::Write(huge, "");
    ASSERT_EQ(truncate(huge.fn_str(), off_t{900} << 20), 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Document::ReadDocumentFile(huge, bytes, reason), ReadResult::Ok);
    EXPECT_LT(bytes.capacity(), Document::kFirstBytes);
    m_View.m_Messages.clear();
    EXPECT_FALSE(W().OnXMLFileOpenUtf8(bytes));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              "Error opening XML ZORV file. Error description:no root element");
}

// Memory that runs out while a file within the size bound is read is an exception the Open
// command reports, not the end of the program. The limit of the address space works only
// without the sanitizers, whose shadow memory needs far more of it.
TEST_F(DocumentFile, MemoryRunningOutWhileReadingIsAnException) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be combined with AddressSanitizer";
#else
    const wxString path = Path("large.xml");
    TestFiles::Write(path, "");
    ASSERT_EQ(truncate(path.fn_str(), off_t{512} << 20), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Some 64 MB more than the process holds now: far below the file's 512 MB.
        std::ifstream status("/proc/self/statm");
        unsigned long pages = 0;
        status >> pages;
        const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64 << 20);
        const rlimit space{limit, limit};
        setrlimit(RLIMIT_AS, &space);
        wxString text, reason;
        try {
            Document::ReadTextFile(path, text, reason);
        } catch (const std::bad_alloc&) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the read ended the process";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read returned instead of running out of memory";
#endif
}

// Texts with control characters through a real file: line breaks and tabs come back
// exactly, written as character references so that the document keeps its four lines; the
// controls that XML cannot hold in any form are dropped where the text is entered, and the
// file is a well-formed document for another XML reader (xmllint) as well.
TEST_F(DocumentFile, TextsWithControlCharactersSurviveARoundTrip) {
    struct Case {
        wxString entered, kept;
    } const texts[] = {
        {"Line1\nLine2", "Line1\nLine2"},
        {"a\r\nb", "a\r\nb"},
        {"cr\ronly", "cr\ronly"},
        {"\tindented\t", "\tindented\t"},
        {"\n", "\n"},
        {"\t\r\n", "\t\r\n"},
        {wxString::FromUTF8("\xc3\xa9\n\xe2\x82\xac"),
         wxString::FromUTF8("\xc3\xa9\n\xe2\x82\xac")},
        {"x\x01y\x1Fz\x7F", "xyz\x7F"},  // DEL is a character XML holds
        {"\x02\x03\x04\x05\x06\x07\x08|\x0B\x0C|\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17"
         "\x18\x19\x1A\x1B\x1C\x1D\x1E|\x20",
         "||| "},
        {"&#10; as typed", "&#10; as typed"},
        {"<a>&amp;\n</a>", "<a>&amp;\n</a>"},
    };
    for (const Case& c : texts) {
        SCOPED_TRACE(std::string(c.entered.utf8_str()));
        W().OnText(c.entered);
    }
    // A text of controls alone is no text: nothing is made of it.
    W().OnText("\x01\x1F");
    ASSERT_EQ(Count(), 1 + static_cast<int>(std::size(texts)));
    // They have no glyph: the text is as wide without them.
    Text plain(1);
    plain.SetText("xyz\x7F");
    plain.ChangeDimensions(2.0f, 2.0f);
    EXPECT_EQ(dynamic_cast<const Text*>(Nth(8))->m_w, plain.m_w);

    wxString line, reason;
    ASSERT_TRUE(W().OnXMLFileSave(line));
    ASSERT_TRUE(Document::WriteSceneFile(Path("texts.xml"), line, reason)) << reason;
    const std::string bytes = TestFiles::Read(Path("texts.xml"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_NE(bytes.find("<m_Str>Line1&#10;Line2</m_Str>"), std::string::npos);
    EXPECT_NE(bytes.find("<m_Str>&#9;indented&#9;</m_Str>"), std::string::npos);
    const ::Run lint = RunCommand("xmllint --noout '" + Path("texts.xml").utf8_string() + "'");
    EXPECT_EQ(lint.status, 0) << lint.out;

    wxString text;
    ASSERT_EQ(Document::ReadTextFile(Path("texts.xml"), text, reason), ReadResult::Ok);
    World again(&m_View, &m_View);
    ASSERT_TRUE(again.OnXMLFileOpen(text));
    ASSERT_EQ(again.GetObjects()->GetCount(), 1 + std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        const Text* read = dynamic_cast<const Text*>(again.GetObjects()->Item(i + 1)->GetData());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->m_Str, texts[i].kept) << "text " << i;
    }

    // Documents written before, with raw tabs in a text, stay readable.
    TestFiles::Write(
        Path("old.xml"),
        File(Form("Text", V("m_Str", "a\tb") + V("m_ScaleW", "1") + V("m_ScaleH", "1") + Colour() +
                              Doc::ObjectBlock({"0", "0", "1", "2", "2", "0", "0", "1", "0", "0",
                                                "512", "384", "0", "0"}))));
    ASSERT_EQ(Document::ReadTextFile(Path("old.xml"), text, reason), ReadResult::Ok);
    ASSERT_TRUE(again.OnXMLFileOpen(text));
    EXPECT_EQ(dynamic_cast<const Text*>(again.GetObjects()->Item(1)->GetData())->m_Str, "a\tb");
}

// A document written before the controls were dropped at entry, holding them raw and as
// character references, still opens: the texts come without them (and keep their stored
// size), and saving the scene again writes a document xmllint takes.
TEST_F(DocumentFile, DocumentsHoldingControlCharactersStillOpen) {
    const auto text = [](const std::string& str) {
        return Form("Text", V("m_Str", str) + V("m_ScaleW", "1") + V("m_ScaleH", "1") + Colour() +
                                Doc::ObjectBlock({"0", "0", "1", "7.5", "2", "0", "0", "1", "0",
                                                  "0", "512", "384", "0", "0"}));
    };
    const std::string old = File(text("a\x01"
                                      "b\x1F") +
                                 text("&#1;c&#x1f;d&#11;") + text("\x0C\x08"));
    TestFiles::Write(Path("old.xml"), old);
    const ::Run refused = RunCommand("xmllint --noout '" + Path("old.xml").utf8_string() + "'");
    ASSERT_NE(refused.status, 0) << "the fixture must be what other XML readers refuse";

    wxString read, reason;
    ASSERT_EQ(Document::ReadTextFile(Path("old.xml"), read, reason), ReadResult::Ok);
    ASSERT_TRUE(W().OnXMLFileOpen(read));
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(dynamic_cast<const Text*>(Nth(1))->m_Str, "ab");
    EXPECT_EQ(dynamic_cast<const Text*>(Nth(2))->m_Str, "cd");
    EXPECT_EQ(dynamic_cast<const Text*>(Nth(3))->m_Str, "");
    EXPECT_EQ(Nth(1)->m_w, 7.5f);

    wxString line;
    ASSERT_TRUE(W().OnXMLFileSave(line));
    ASSERT_TRUE(Document::WriteSceneFile(Path("again.xml"), line, reason)) << reason;
    const ::Run lint = RunCommand("xmllint --noout '" + Path("again.xml").utf8_string() + "'");
    EXPECT_EQ(lint.status, 0) << lint.out;
}

// U+0000 never reaches a document: the text command drops it, a document carrying it is
// refused when read, and a scene that holds one anyway is refused when saved.
TEST_F(DocumentFile, NulInTextsIsRefusedWhereItEnters) {
    W().OnText(wxString("a") + wxUniChar(0) + "b");
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(dynamic_cast<Text*>(Nth(1))->m_Str, "ab");
    W().OnText(wxString(wxUniChar(0)));
    EXPECT_EQ(Count(), 2);  // nothing left to show

    const std::string nul =
        Form("Text", V("m_Str", "a&#0;b") + V("m_ScaleW", "1") + V("m_ScaleH", "1") + Colour() +
                         Doc::ObjectBlock({"0", "0", "1", "2", "2", "0", "0", "1", "0", "0", "512",
                                           "384", "0", "0"}));
    m_View.m_Messages.clear();
    EXPECT_FALSE(W().OnXMLFileOpen(Joined(nul)));
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_EQ(m_View.m_Messages[0].text,
              wxString("Error opening XML ZORV file. Error description:") + Document::kNulInText);
    EXPECT_EQ(Count(), 2);  // the open scene stays

    dynamic_cast<Text*>(Nth(1))->SetText(wxString("c") + wxUniChar(0));
    wxString line;
    m_View.m_Messages.clear();
    EXPECT_FALSE(W().OnXMLFileSave(line));
    ASSERT_EQ(m_View.m_Messages.size(), 1u);
    EXPECT_TRUE(m_View.m_Messages[0].text.EndsWith(Document::kNulInText));
}

TEST_F(DocumentFile, WritingReplacesAnExistingFileWhole) {
    TestFiles::Write(Path("doc.xml"), "old contents");
    chmod(Path("doc.xml").fn_str(), 0640);
    wxString reason;
    ASSERT_TRUE(
        Document::WriteSceneFile(Path("doc.xml"), wxString::FromUTF8("<x>\xc3\xa4</x>"), reason))
        << reason;
    EXPECT_EQ(TestFiles::Read(Path("doc.xml")),
              Doc::kDeclaration + "\n" + Doc::kRoot + "\n<x>\xc3\xa4</x>\n" + Doc::kEnd + "\n");
    struct stat st;
    ASSERT_EQ(stat(Path("doc.xml").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions are kept
    EXPECT_EQ(FilesIn(m_Dir), 1);         // no temporary file left behind
}

// The replacing file that every writer uses: appends, a header completed at the end, and an
// uncommitted file that leaves nothing behind.
TEST_F(DocumentFile, ReplacingFileWritesCompletesAndDiscards) {
    TestFiles::Write(Path("out.bin"), "old");
    wxString reason;
    {
        Document::ReplacingFile file;
        ASSERT_TRUE(file.Create(Path("out.bin"), reason)) << reason;
        ASSERT_TRUE(file.Write("....body", 8, reason));
        ASSERT_TRUE(file.WriteAt(0, "head", 4, reason));
        ASSERT_TRUE(file.Write("!", 1, reason));
        EXPECT_EQ(TestFiles::Read(Path("out.bin")), "old");  // not before the commit
        ASSERT_TRUE(file.Commit(reason)) << reason;
    }
    EXPECT_EQ(TestFiles::Read(Path("out.bin")), "headbody!");
    {
        Document::ReplacingFile file;
        ASSERT_TRUE(file.Create(Path("out.bin"), reason));
        ASSERT_TRUE(file.Write("new", 3, reason));
    }
    EXPECT_EQ(TestFiles::Read(Path("out.bin")), "headbody!");
    EXPECT_EQ(FilesIn(m_Dir), 1);
}

// A save killed with SIGKILL half-way leaves its temporary file, and the target as it was;
// the next save of that target removes what the killed one left, and only files provably a
// gone writer's temporary files of that target: named exactly so, of a process that no longer
// exists, the user's own, and locked by nobody.
TEST_F(DocumentFile, AKilledSavesTemporaryFileGoesWithTheNextSave) {
    const wxString target = Path("doc.xml");
    TestFiles::Write(target, "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // A real save, written in small blocks, that tells the test once it has begun to
        // write and then goes on writing until it is killed.
        close(ready[0]);
        Document::SceneFileWriter save(target, 4096);
        for (size_t written = 0; written < (size_t{64} << 20); written += 1024) {
            save.Line().bytes.append(1024, 'x');
            if (!save.Drain())
                _exit(1);
            if (written == 64 * 1024 && write(ready[1], "w", 1) != 1)
                _exit(1);
        }
        pause();
        _exit(1);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the writer ended before it wrote";
    close(ready[0]);
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(TestFiles::Read(target), "old");
    wxArrayString left;
    wxDir::GetAllFiles(m_Dir, &left, wxString::Format(".doc.xml.%d.*", int(writer)),
                       wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(left.size(), 1u) << "the kill left no temporary file: nothing to test";

    // A process id that is certainly gone: a child that has ended and been waited for.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, &status, 0), gone);
    const auto named = [](const char* format, long pid) { return wxString::Format(format, pid); };
    const wxString abandoned = named(".doc.xml.%ld.0a1b2c", gone);
    const wxString survivors[] = {
        named(".doc.xml.%ld.0a1b2c", 1),         // a live process's
        named(".doc.xml.%ld.0a1b2c", getpid()),  // this process's own
        named(".other.xml.%ld.0a1b2c", gone),    // another target's
        named(".doc.xml.%ld.0A1B2C", gone),      // not this program's spelling
        named(".doc.xml.%ld.0a1b2", gone),
        named(".doc.xml.%ld.0a1b2c.bak", gone),
        named("doc.xml.%ld.0a1b2c", gone),
        named(".doc.xml.0%ld.0a1b2c", gone),
        wxString(".doc.xml.0a1b2c"),  // the old form, no process id
        named(".doc.xml.%ld.locked", gone),
        named(".doc.xm.%ld.0a1b2c", gone),
        named(".doc.xml.x%ld.0a1b2c", gone),
    };
    TestFiles::Write(Path("") + abandoned, "abandoned");
    for (const wxString& name : survivors)
        TestFiles::Write(Path("") + name, "keep");
    // Named exactly so, of a gone process, but no file of a writer: a folder, a link, a file
    // with a second name, a file of another user, a file that a writer holds locked.
    const wxString folder = named(".doc.xml.%ld.00000a", gone),
                   link = named(".doc.xml.%ld.00000b", gone),
                   linked = named(".doc.xml.%ld.00000c", gone),
                   foreign = named(".doc.xml.%ld.00000d", gone),
                   locked = named(".doc.xml.%ld.00000e", gone);
    ASSERT_TRUE(wxFileName::Mkdir(Path("") + folder));
    TestFiles::Write(Path("link-target"), "keep");
    ASSERT_EQ(symlink("link-target", (Path("") + link).fn_str()), 0);
    TestFiles::Write(Path("") + linked, "keep");
    ASSERT_EQ(::link((Path("") + linked).fn_str(), Path("second-name").fn_str()), 0);
    TestFiles::Write(Path("") + foreign, "keep");
    const bool otherOwner = geteuid() == 0 && chown((Path("") + foreign).fn_str(), 4242, 4242) == 0;
    TestFiles::Write(Path("") + locked, "keep");
    const int held = open((Path("") + locked).fn_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    wxString reason;
    ASSERT_TRUE(Document::WriteSceneFile(target, "<x/>", reason)) << reason;
    EXPECT_NE(TestFiles::Read(target), "old");
    EXPECT_FALSE(wxFileExists(left[0])) << "the killed save's file stayed";
    EXPECT_FALSE(wxFileExists(Path("") + abandoned));
    for (const wxString& name : survivors)
        EXPECT_EQ(TestFiles::Read(Path("") + name), "keep") << name;
    EXPECT_TRUE(wxDirExists(Path("") + folder));
    EXPECT_EQ(TestFiles::Read(Path("") + link), "keep");
    EXPECT_EQ(TestFiles::Read(Path("") + linked), "keep");
    EXPECT_EQ(TestFiles::Read(Path("") + locked), "keep");
    if (otherOwner) {
        EXPECT_EQ(TestFiles::Read(Path("") + foreign), "keep");
    }
    close(held);
    // Once its holder is gone, the locked one goes with the next save.
    ASSERT_TRUE(Document::WriteSceneFile(target, "<y/>", reason)) << reason;
    EXPECT_FALSE(wxFileExists(Path("") + locked));
    EXPECT_TRUE(wxFileExists(Path("") + survivors[0]));
    if (!otherOwner)
        GTEST_SKIP() << "a file of another user cannot be made without root";
}

TEST_F(DocumentFile, FailedWritesLeaveTheTargetAsItWas) {
    // The target is a folder: the rename cannot replace it.
    wxFileName::Mkdir(Path("taken.xml"));
    TestFiles::Write(Path("taken.xml") + "/inside", "keep");
    wxString reason;
    EXPECT_FALSE(Document::WriteSceneFile(Path("taken.xml"), "<x/>", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(TestFiles::Read(Path("taken.xml") + "/inside"), "keep");
    EXPECT_EQ(FilesIn(m_Dir), 0);  // no temporary file left beside it

    // A folder that does not exist: the system's reason.
    reason.clear();
    EXPECT_FALSE(Document::WriteSceneFile(Path("nowhere/doc.xml"), "<x/>", reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(wxFileName::Exists(Path("nowhere")));
}
