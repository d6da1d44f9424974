// Installing the program as a desktop program: `cmake --install` puts the binary, the desktop
// entry and the theme icons under the prefix, with the scene document's MIME type and its
// thumbnailer, which the desktop's own tools then find; `make uninstall` takes back exactly
// that; the Debian package that CPack builds passes lintian and installs a program that opens
// its main window with nothing but its own binary; the example scenes it ships are what the
// program saves; and `make help` names every target of the Makefile as the README does.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/process.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include <unistd.h>

#include "ExampleScenes.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestOutput.h"
#include "WindowSearch.h"
#include "document/DocumentFile.h"
#include "scene/World.h"

namespace {

const wxString kBuildDir = wxFileName(ZORV_BINARY).GetPath();
const wxString kSource = wxString(ZORV_TEST_DATA) + "/../..";
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 96, 128};

// Runs command to its end; its exit status, with its output in output.
long Execute(const wxString& command, wxArrayString& output) {
    wxArrayString errors;
    const long status = wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    for (const wxString& line : errors)
        output.push_back(line);
    return status;
}

long Execute(const wxString& command) {
    wxArrayString output;
    return Execute(command, output);
}

// Installs the program's component under prefix (its manifest is not the one `make install`
// writes, see resources/Install.cmake).
long Install(const wxString& prefix, wxArrayString& output) {
    return Execute("cmake --install " + kBuildDir + " --component zorvshape --prefix " + prefix,
                   output);
}

// Runs a shell command line (for environment settings and pipes).
long Shell(const wxString& line, wxArrayString& output) {
    wxString quoted = line;
    quoted.Replace("'", "'\\''");
    return Execute("sh -c '" + quoted + "'", output);
}

// The value of key in the desktop entry's main group ("" when it is missing).
wxString EntryValue(const wxTextFile& entry, const wxString& key) {
    for (size_t i = 0; i < entry.GetLineCount(); ++i)
        if (entry[i].StartsWith(key + "="))
            return entry[i].Mid(key.length() + 1);
    return wxString();
}

// Starts binary in an empty folder and tells whether its main window appears, with the
// icon it carries inside; the process is ended either way.
bool MainWindowAppears(const wxString& binary, wxString& details) {
    TempDir elsewhere("zorvinstall");  // no data files beside the program or in its working folder
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.cwd = elsewhere.Path();
    const long pid = wxExecute(binary, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, nullptr, &env);
    if (pid <= 0) {
        details = "cannot start " + binary;
        return false;
    }
    const wxString window = WaitForVisibleWindow("ZORVShape Surface Editor", 30);
    wxArrayString icon;
    if (!window.empty())
        Execute("xprop -id " + window + " _NET_WM_ICON", icon);
    wxProcess::Kill(static_cast<int>(pid), wxSIGTERM, wxKILL_CHILDREN);
    if (window.empty()) {
        details = "no main window within 30 s";
        return false;
    }
    if (icon.empty() || !icon[0].StartsWith("_NET_WM_ICON(CARDINAL) =")) {
        details = "the window has no icon: " + (icon.empty() ? wxString() : icon[0]);
        return false;
    }
    return true;
}

// Every regular file under root, as paths relative to it.
std::set<wxString> FilesUnder(const wxString& root) {
    wxArrayString files;
    if (wxDirExists(root))
        wxDir::GetAllFiles(root, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::set<wxString> relative;
    for (const wxString& f : files)
        relative.insert(f.Mid(root.length()));
    return relative;
}

// The build's manifest of `make install`, put back as it was when the test ends.
class KeptManifest {
public:
    KeptManifest() : m_Path(kBuildDir + "/install_manifest.txt"), m_Existed(wxFileExists(m_Path)) {
        if (m_Existed)
            m_Bytes = TestFiles::Read(m_Path);
    }
    ~KeptManifest() {
        if (m_Existed)
            TestFiles::Write(m_Path, m_Bytes);
        else
            wxRemoveFile(m_Path);
    }
    bool Unchanged() const {
        return wxFileExists(m_Path) == m_Existed &&
               (!m_Existed || TestFiles::Read(m_Path) == m_Bytes);
    }

private:
    wxString m_Path;
    bool m_Existed;
    std::string m_Bytes;
};

}  // namespace

TEST(Install, PutsBinaryDesktopEntryAndThemeIconsUnderThePrefix) {
    TempDir prefix("zorvinstall");
    wxArrayString output;
    ASSERT_EQ(Install(prefix.Path(), output), 0) << wxJoin(output, '\n');
    const wxString root = prefix.Path();
    EXPECT_TRUE(wxFileName::IsFileExecutable(root + "/bin/zorvshape"));

    const wxString desktop = root + "/share/applications/zorvshape.desktop";
    wxTextFile entry;
    ASSERT_TRUE(entry.Open(desktop));
    EXPECT_EQ(entry[0], "[Desktop Entry]");
    EXPECT_EQ(EntryValue(entry, "Type"), "Application");
    EXPECT_EQ(EntryValue(entry, "Name"), "ZORVShape");
    EXPECT_FALSE(EntryValue(entry, "Comment").empty());
    EXPECT_EQ(EntryValue(entry, "Exec"), "zorvshape");
    EXPECT_EQ(EntryValue(entry, "Categories"), "Graphics;3DGraphics;");
    EXPECT_EQ(EntryValue(entry, "MimeType"), "application/x-zorvshape-scene;");
    const wxString iconName = EntryValue(entry, "Icon");
    EXPECT_EQ(iconName, "zorvshape");
    if (wxFileName::IsFileExecutable("/usr/bin/desktop-file-validate")) {
        wxArrayString complaints;
        EXPECT_EQ(Execute("desktop-file-validate " + desktop, complaints), 0)
            << wxJoin(complaints, '\n');
    }

    // The theme looks the entry's icon name up in <size>x<size>/apps at each size.
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const wxString png = wxString::Format("%s/share/icons/hicolor/%dx%d/apps/%s.png", root,
                                              size, size, iconName);
        wxImage image;
        ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
        EXPECT_EQ(image.GetSize(), wxSize(size, size));
        EXPECT_TRUE(image.HasAlpha());
        // Not blank: the sheet and its letters, with transparent corners.
        EXPECT_EQ(image.GetAlpha(0, size - 1), 0);
        EXPECT_EQ(image.GetAlpha(size / 2, size / 2), 255);
    }
}

TEST(Install, DebianPackageInstallsAProgramThatOpensItsWindow) {
    KeptManifest manifest;
    wxArrayString output;
    ASSERT_EQ(Execute("sh -c 'cd " + kBuildDir + " && cpack -G DEB'", output), 0)
        << wxJoin(output, '\n');
    // The package is staged by CPack: the list of what `make install` put in place stays.
    EXPECT_TRUE(manifest.Unchanged());
    const wxString deb = kBuildDir + "/package/zorvshape_1.41-1_" + [] {
        wxArrayString arch;
        Execute("dpkg --print-architecture", arch);
        return arch.empty() ? wxString() : arch[0];
    }() + ".deb";
    ASSERT_TRUE(wxFileExists(deb)) << wxJoin(output, '\n');

    wxArrayString fields;
    ASSERT_EQ(Execute("dpkg-deb -f " + deb + " Package Depends Section", fields), 0);
    const wxString control = wxJoin(fields, '\n');
    EXPECT_TRUE(control.Contains("Package: zorvshape")) << control;
    // Computed from the linked libraries: the toolkit and the GL libraries are among them.
    EXPECT_TRUE(control.Contains("libwxgtk3.2")) << control;
    EXPECT_TRUE(control.Contains("libglut")) << control;
    EXPECT_TRUE(control.Contains("libglew")) << control;

    wxArrayString files;
    ASSERT_EQ(Execute("dpkg-deb -c " + deb, files), 0);
    const wxString listing = wxJoin(files, '\n');
    EXPECT_TRUE(listing.Contains("./usr/bin/zorvshape")) << listing;
    EXPECT_TRUE(listing.Contains("./usr/share/applications/zorvshape.desktop")) << listing;
    EXPECT_TRUE(listing.Contains("./usr/share/icons/hicolor/48x48/apps/zorvshape.png"));
    for (const char* file :
         {"./usr/bin/zorvshape-thumbnailer", "./usr/share/mime/packages/zorvshape.xml",
          "./usr/share/thumbnailers/zorvshape.thumbnailer", "./usr/share/man/man1/zorvshape.1.gz",
          "./usr/share/man/man1/zorvshape-thumbnailer.1.gz", "./usr/share/doc/zorvshape/copyright",
          "./usr/share/doc/zorvshape/changelog.Debian.gz",
          "./usr/share/zorvshape/examples/wire-solids.xml"})
        EXPECT_TRUE(listing.Contains(file)) << file;

    // Debian's own check of a package: not one error or warning.
    wxArrayString lint;
    const long lintStatus = Execute("lintian --tag-display-limit 0 " + deb, lint);
    const wxString report = wxJoin(lint, '\n');
    EXPECT_EQ(lintStatus, 0) << report;
    for (const wxString& line : lint)
        EXPECT_FALSE(line.StartsWith("E: ") || line.StartsWith("W: ")) << report;

    wxString details;
    if (wxGetEnv("CI", nullptr) && geteuid() == 0) {
        // In CI (root, a machine of its own) the package goes in as a user would install it,
        // dependencies resolved by apt, and comes out again afterwards.
        wxArrayString log;
        ASSERT_EQ(Execute("apt-get -o DPkg::Lock::Timeout=600 install -y " + deb, log), 0)
            << wxJoin(log, '\n');
        const bool shown = MainWindowAppears("/usr/bin/zorvshape", details);
        // GNOME's own thumbnail factory, in its sandbox, finds the installed type and
        // thumbnailer: a thumbnail for a scene and none for other XML.
        TempDir thumbnails("zorvfactory");
        TestFiles::Write(thumbnails.File("notes.xml"), "<?xml version=\"1.0\"?>\n<notes/>\n");
        wxArrayString factory;
        // The factory's sandbox forbids ptrace, which the leak checker of the sanitizer build
        // needs at exit; that build's thumbnailer is checked for leaks in its own suite.
        const long factoryStatus =
            Shell("env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 " + kSource +
                      "/tests/install/thumbnail-factory.py " + thumbnails.Path() + " " + kSource +
                      "/resources/examples/surfaces.xml " + thumbnails.File("notes.xml"),
                  factory);
        EXPECT_EQ(Execute("apt-get -o DPkg::Lock::Timeout=600 remove -y zorvshape"), 0);
        const wxString said = wxJoin(factory, '\n');
        EXPECT_EQ(factoryStatus, 0) << said;
        EXPECT_TRUE(said.Contains("surfaces.xml application/x-zorvshape-scene thumbnail 256x256"))
            << said;
        EXPECT_TRUE(said.Contains("notes.xml application/xml no thumbnail")) << said;
        EXPECT_TRUE(shown) << details;
        EXPECT_FALSE(wxFileExists("/usr/bin/zorvshape"));
        return;
    }
    std::printf(
        "[ NOTE     ] installing with apt-get only in CI as root; unpacking the "
        "package with dpkg-deb -x instead\n");
    TempDir root("zorvinstall");
    ASSERT_EQ(Execute("dpkg-deb -x " + deb + " " + root.Path()), 0);
    EXPECT_TRUE(MainWindowAppears(root.Path() + "/usr/bin/zorvshape", details)) << details;
}

TEST(Install, ExampleScenesAreDocumentsTheProgramSaves) {
    TempDir dir("zorvexamples");
    for (const ExampleScene& scene : ExampleScenes()) {
        SCOPED_TRACE(scene.name);
        World world(nullptr, nullptr);
        scene.build(world);
        Document::Utf8Text line;
        ASSERT_TRUE(world.OnXMLFileSaveUtf8(line));
        wxString reason;
        const wxString saved = dir.File(wxString(scene.name) + ".xml");
        ASSERT_TRUE(Document::WriteSceneFile(saved, line, reason)) << reason;
        const wxString shipped = kSource + "/resources/examples/" + scene.name + ".xml";
        if (TestFiles::Read(saved) != TestFiles::Read(shipped)) {
            const std::string kept = TestOutput::PathFor(std::string("-") + scene.name + ".xml");
            const bool written = TestOutput::MakeFolder() && wxCopyFile(saved, kept);
            ADD_FAILURE() << shipped << " is not what the program saves of the scene; "
                          << (written ? "the program's document is " + kept
                                      : "the program's document could not be kept");
        }
        // Each opens again as a scene of several objects.
        World reopened(nullptr, nullptr);
        std::string bytes;
        ASSERT_EQ(Document::ReadDocumentFile(shipped, bytes, reason), Document::ReadResult::Ok);
        EXPECT_TRUE(reopened.OnXMLFileOpenUtf8(bytes));
        EXPECT_GT(reopened.m_Objects->GetCount(), 2u);
    }
}

TEST(Install, TheDesktopKnowsSavedDocumentsByTheirTypeAndNoOtherXml) {
    TempDir prefix("zorvmime");
    wxArrayString output;
    ASSERT_EQ(Install(prefix.Path(), output), 0) << wxJoin(output, '\n');
    ASSERT_EQ(Execute("update-mime-database " + prefix.Path() + "/share/mime", output), 0)
        << wxJoin(output, '\n');
    TempDir files("zorvmime");
    const wxString shipped = kSource + "/resources/examples/quadrics.xml";
    wxCopyFile(shipped, files.File("scene.xml"));
    wxCopyFile(shipped, files.File("scene-without-extension"));
    TestFiles::Write(files.File("other.xml"), "<?xml version=\"1.0\"?>\n<other>zorvroot</other>\n");
    TestFiles::Write(files.File("drawing.svg"),
                     "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
    const std::map<wxString, wxString> expected = {
        {"scene.xml", "application/x-zorvshape-scene"},
        {"scene-without-extension", "application/x-zorvshape-scene"},
        {"other.xml", "application/xml"},
        {"drawing.svg", "image/svg+xml"},
    };
    // GLib's guess from name and content, with the installed database before the system's.
    const wxString env = "XDG_DATA_HOME=" + files.File("none") + " XDG_DATA_DIRS=" + prefix.Path() +
                         "/share:/usr/share ";
    for (const auto& [name, type] : expected) {
        SCOPED_TRACE(name.ToStdString());
        wxArrayString info;
        ASSERT_EQ(
            Shell(env + "gio info -a standard::content-type,standard::icon " + files.File(name),
                  info),
            0)
            << wxJoin(info, '\n');
        const wxString text = wxJoin(info, '\n');
        EXPECT_TRUE(text.Contains("standard::content-type: " + type)) << text;
        if (type == "application/x-zorvshape-scene") {
            EXPECT_TRUE(text.Contains("standard::icon: zorvshape,")) << text;
        }
    }
    wxTextFile described;
    ASSERT_TRUE(described.Open(prefix.Path() + "/share/mime/application/x-zorvshape-scene.xml"));
    wxString all;
    for (size_t i = 0; i < described.GetLineCount(); ++i)
        all += described[i];
    EXPECT_TRUE(all.Contains("<comment>ZORVShape scene</comment>")) << all;
}

TEST(Install, ThumbnailerRunsAsTheThumbnailFactoryRunsIt) {
    TempDir prefix("zorvthumbinstall");
    wxArrayString output;
    ASSERT_EQ(Install(prefix.Path(), output), 0) << wxJoin(output, '\n');
    wxTextFile entry;
    ASSERT_TRUE(entry.Open(prefix.Path() + "/share/thumbnailers/zorvshape.thumbnailer"));
    EXPECT_EQ(entry[0], "[Thumbnailer Entry]");
    EXPECT_EQ(EntryValue(entry, "MimeType"), "application/x-zorvshape-scene;");
    EXPECT_EQ(EntryValue(entry, "TryExec"), "zorvshape-thumbnailer");
    // The factory puts the size, the input file and the output file in place of %s, %i and %o
    // and runs the line found on its PATH, here without a display.
    wxString exec = EntryValue(entry, "Exec");
    ASSERT_EQ(exec, "zorvshape-thumbnailer -s %s %i %o");
    TempDir files("zorvthumbinstall");
    exec.Replace("%s", "256");
    exec.Replace("%i", kSource + "/resources/examples/wire-solids.xml");
    exec.Replace("%o", files.File("thumbnail.png"));
    wxArrayString log;
    EXPECT_EQ(Shell("env -u DISPLAY PATH=" + prefix.Path() + "/bin:/usr/bin:/bin " + exec, log), 0)
        << wxJoin(log, '\n');
    wxImage thumbnail;
    ASSERT_TRUE(thumbnail.LoadFile(files.File("thumbnail.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(thumbnail.GetSize(), wxSize(256, 256));
}

TEST(Install, UninstallRemovesExactlyWhatInstallPut) {
    KeptManifest manifest;
    TempDir destdir("zorvuninstall");
    const wxString prefix = destdir.Path() + "/usr/local";
    // Files of others in the same folders.
    wxFileName::Mkdir(prefix + "/bin", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(prefix + "/share/icons/hicolor/48x48/apps", wxS_DIR_DEFAULT,
                      wxPATH_MKDIR_FULL);
    TestFiles::Write(prefix + "/bin/another", "#!/bin/sh\n");
    TestFiles::Write(prefix + "/share/icons/hicolor/48x48/apps/another.png", "png");
    const std::set<wxString> before = FilesUnder(destdir.Path());

    const wxString make = "make -s -C " + kSource + " BUILD=" + kBuildDir +
                          " PREFIX=/usr/local DESTDIR=" + destdir.Path() + " ";
    wxArrayString output;
    ASSERT_EQ(Shell(make + "install", output), 0) << wxJoin(output, '\n');
    const std::set<wxString> installed = FilesUnder(destdir.Path());
    EXPECT_GT(installed.size(), before.size() + 15);
    EXPECT_TRUE(installed.count("/usr/local/bin/zorvshape-thumbnailer"));
    EXPECT_TRUE(installed.count("/usr/local/share/zorvshape/examples/surfaces.xml"));
    EXPECT_TRUE(installed.count("/usr/local/share/man/man1/zorvshape.1.gz"));

    output.clear();
    ASSERT_EQ(Shell(make + "uninstall", output), 0) << wxJoin(output, '\n');
    EXPECT_EQ(FilesUnder(destdir.Path()), before);
    EXPECT_FALSE(wxDirExists(prefix + "/share/zorvshape"));
    EXPECT_FALSE(wxDirExists(prefix + "/share/doc/zorvshape"));
}

TEST(Install, MakeHelpNamesEveryTargetAsTheReadmeDoes) {
    wxArrayString help;
    ASSERT_EQ(Execute("make -s -C " + kSource + " help", help), 0) << wxJoin(help, '\n');
    std::map<std::string, std::string> listed;
    for (const wxString& line : help) {
        wxString name = line.Strip(wxString::both).BeforeFirst(' ');
        wxString text = line.Strip(wxString::both).AfterFirst(' ').Strip(wxString::leading);
        EXPECT_FALSE(text.empty()) << line;
        EXPECT_TRUE(listed.emplace(name.ToStdString(), text.ToStdString()).second)
            << "listed twice: " << name;
    }
    // Every rule of the Makefile that a person can name.
    wxTextFile makefile;
    ASSERT_TRUE(makefile.Open(kSource + "/Makefile"));
    for (size_t i = 0; i < makefile.GetLineCount(); ++i) {
        const wxString& line = makefile[i];
        const int colon = line.Find(':');
        if (line.empty() || !wxIsalpha(line[0]) || colon == wxNOT_FOUND)
            continue;
        const wxString target = line.Left(colon);
        // Assignments (NAME = a:b, NAME := ...) and pattern or variable rules are no targets.
        if (target.find_first_of(" \t$%=") != wxString::npos || line.Mid(colon, 2) == ":=")
            continue;
        EXPECT_TRUE(listed.count(target.ToStdString())) << "make help does not list " << target;
    }
    // The README's list: "- `make NAME` — TEXT", the same lines.
    wxTextFile readme;
    ASSERT_TRUE(readme.Open(kSource + "/README.md"));
    std::map<std::string, std::string> documented;
    for (size_t i = 0; i < readme.GetLineCount(); ++i) {
        wxString rest;
        if (!readme[i].StartsWith("- `make ", &rest) || !rest.Contains("` — "))
            continue;
        documented.emplace(rest.BeforeFirst('`').ToStdString(),
                           rest.AfterFirst('`').Mid(3).ToStdString());
    }
    EXPECT_EQ(documented, listed);
}
