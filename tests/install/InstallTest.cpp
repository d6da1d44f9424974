// Installing the program as a desktop program: `cmake --install` puts the binary, the desktop
// entry and the theme icons under the prefix, and the Debian package that CPack builds
// installs a program that opens its main window with nothing but its own binary.
#include <cstdio>

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/process.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include <unistd.h>

#include "TempDir.h"
#include "WindowSearch.h"

namespace {

const wxString kBuildDir = wxFileName(ZORV_BINARY).GetPath();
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

}  // namespace

TEST(Install, PutsBinaryDesktopEntryAndThemeIconsUnderThePrefix) {
    TempDir prefix("zorvinstall");
    wxArrayString output;
    ASSERT_EQ(Execute("cmake --install " + kBuildDir + " --prefix " + prefix.Path(), output), 0)
        << wxJoin(output, '\n');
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
    wxArrayString output;
    ASSERT_EQ(Execute("sh -c 'cd " + kBuildDir + " && cpack -G DEB'", output), 0)
        << wxJoin(output, '\n');
    const wxString deb = kBuildDir + "/package/zorvshape_1.41_" + [] {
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

    wxString details;
    if (wxGetEnv("CI", nullptr) && geteuid() == 0) {
        // In CI (root, a machine of its own) the package goes in as a user would install it,
        // dependencies resolved by apt, and comes out again afterwards.
        wxArrayString log;
        ASSERT_EQ(Execute("apt-get -o DPkg::Lock::Timeout=600 install -y " + deb, log), 0)
            << wxJoin(log, '\n');
        const bool shown = MainWindowAppears("/usr/bin/zorvshape", details);
        EXPECT_EQ(Execute("apt-get -o DPkg::Lock::Timeout=600 remove -y zorvshape"), 0);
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
