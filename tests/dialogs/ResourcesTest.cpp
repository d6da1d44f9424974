// The embedded resources: the logo and the resource description in the in-memory file
// system, the loaded "Logo" object, and the three icons with their sizes and palettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/bannerwindow.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/stream.h>

#include <rapidxml/rapidxml.hpp>
#include <wx/xrc/xmlres.h>

#include "DialogsFixture.h"
#include "LogCapture.h"
#include "main/Resources.h"

namespace {

std::vector<unsigned char> ReadMemoryFile(const wxString& location, wxString* mime) {
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(location));
    std::vector<unsigned char> bytes;
    if (!file)
        return bytes;
    if (mime)
        *mime = file->GetMimeType();
    wxInputStream* in = file->GetStream();
    unsigned char buffer[4096];
    while (true) {
        in->Read(buffer, sizeof buffer);
        const size_t n = in->LastRead();
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

// The frame markers of a JPEG stream up to its first scan.
std::vector<int> JpegMarkers(const std::vector<unsigned char>& b, int* components) {
    std::vector<int> markers;
    size_t i = 2;
    while (i + 4 <= b.size() && b[i] == 0xFF) {
        const int marker = b[i + 1];
        const size_t length = (b[i + 2] << 8) | b[i + 3];
        markers.push_back(marker);
        if (marker >= 0xC0 && marker <= 0xC2 && i + 9 < b.size())
            *components = b[i + 9];
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return markers;
}

}  // namespace

TEST(Resources, LogoIsABaselineJfifJpegOf420x275InMemory) {
    DialogsTest::EnsureResources();
    wxString mime;
    const std::vector<unsigned char> bytes = ReadMemoryFile("memory:zorvshapelogo.jpg", &mime);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ("image/jpeg", mime);
    ASSERT_EQ(0xFF, bytes[0]);
    ASSERT_EQ(0xD8, bytes[1]);
    int components = 0;
    const std::vector<int> markers = JpegMarkers(bytes, &components);
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(0xE0, markers.front()) << "JFIF APP0 first";
    EXPECT_NE(markers.end(), std::find(markers.begin(), markers.end(), 0xC0)) << "baseline";
    EXPECT_EQ(markers.end(), std::find(markers.begin(), markers.end(), 0xC2)) << "progressive";
    EXPECT_EQ(3, components);

    const wxImage logo = DialogsTest::LoadLogo();
    ASSERT_TRUE(logo.IsOk());
    EXPECT_EQ(wxSize(420, 275), logo.GetSize());
}

TEST(Resources, DescriptionDeclaresTheLogoBanner) {
    DialogsTest::EnsureResources();
    wxString mime;
    const std::vector<unsigned char> bytes = ReadMemoryFile("memory:zorvshape.xrc", &mime);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ("text/xml", mime);
    std::string text(bytes.begin(), bytes.end());
    rapidxml::xml_document<char> doc;
    ASSERT_NO_THROW(doc.parse<0>(&text[0]));
    const rapidxml::xml_node<char>* root = doc.first_node();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("resource", root->name());
    ASSERT_NE(nullptr, root->first_attribute("version"));
    EXPECT_STREQ("2.3.0.1", root->first_attribute("version")->value());
    int objects = 0;
    for (auto* n = root->first_node(); n; n = n->next_sibling()) {
        ++objects;
        EXPECT_STREQ("object", n->name());
        ASSERT_NE(nullptr, n->first_attribute("class"));
        ASSERT_NE(nullptr, n->first_attribute("name"));
        EXPECT_STREQ("wxBannerWindow", n->first_attribute("class")->value());
        EXPECT_STREQ("Logo", n->first_attribute("name")->value());
        const rapidxml::xml_node<char>* bitmap = n->first_node();
        ASSERT_NE(nullptr, bitmap);
        EXPECT_STREQ("bitmap", bitmap->name());
        EXPECT_STREQ("memory:zorvshapelogo.jpg", bitmap->value());
        EXPECT_EQ(nullptr, bitmap->next_sibling());
    }
    EXPECT_EQ(1, objects);
}

// A second registration (a second start-up in one process) must neither log the toolkit's
// "file already exists" errors nor lose the resources.
TEST(Resources, RegisteringTwiceKeepsOneWorkingCopy) {
    DialogsTest::EnsureResources();
    {
        LogCapture log;
        InitXmlResource();
        EXPECT_EQ(0, log.m_Warnings) << log.m_Text;
    }

    EXPECT_EQ(wxSize(420, 275), DialogsTest::LoadLogo().GetSize());
    wxFrame frame(nullptr, wxID_ANY, "host");
    wxBannerWindow banner;
    ASSERT_TRUE(wxXmlResource::Get()->LoadObject(&banner, &frame, "Logo", "wxBannerWindow"));
    EXPECT_EQ("Logo", banner.GetName());
    // The banner's best size is its bitmap's: the logo was found through the description.
    EXPECT_EQ(wxSize(420, 275), banner.GetBestSize());
}

TEST(Resources, IconsHaveTheirSizesAndPaletteSizes) {
    struct Case {
        const char* name;
        wxBitmap bitmap;
        int size, colours;
    };
    const Case cases[] = {
        {"appico", GetAppIconBitmap(), 120, 256},
        {"aboutico", GetAboutBitmap(), 24, 190},
        {"colorico", GetColorBitmap(), 24, 211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.bitmap.IsOk());
        EXPECT_EQ(wxSize(c.size, c.size), c.bitmap.GetSize());
        // The decoder gives the transparent entry its own mask colour, so every palette
        // entry in use is one distinct colour of the image.
        wxImage image = c.bitmap.ConvertToImage();
        EXPECT_EQ(static_cast<unsigned long>(c.colours), image.CountColours(1000));
    }
}
