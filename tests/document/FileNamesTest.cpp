// The names the save dialogs hand on: the format's extension for a name typed without one,
// and a name with an extension, whatever its case, kept as typed.
#include <gtest/gtest.h>

#include "document/FileNames.h"

TEST(FileNames, ExtensionIsAddedOnlyToANameWithoutOne) {
    struct Case {
        const char* typed;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/t1", ".xml", "/home/u/t1.xml"},
        {"/home/u/t1.xml", ".xml", "/home/u/t1.xml"},  // never t1.xml.xml
        {"/home/u/T1.XML", ".xml", "/home/u/T1.XML"},
        {"/home/u/scene.v2", ".xml", "/home/u/scene.v2"},  // another extension: as typed
        {"/home/u/t1.", ".xml", "/home/u/t1.xml"},         // a bare dot: no second one
        {"/home/u.d/t1", ".xml", "/home/u.d/t1.xml"},      // a dot in the folder only
        {"/home/u/.scene", ".xml", "/home/u/.scene.xml"},  // hidden file, no extension
        {"/home/u/pic", ".jpg", "/home/u/pic.jpg"},
        {"/home/u/pic.jpeg", ".jpg", "/home/u/pic.jpeg"},
        {"/home/u/pic", ".png", "/home/u/pic.png"},
        {"/home/u/pic", ".bmp", "/home/u/pic.bmp"},
        {"/home/u/Bild \xc3\xa4", ".png", "/home/u/Bild \xc3\xa4.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Document::WithDefaultExtension(wxString::FromUTF8(c.typed), c.extension),
                  wxString::FromUTF8(c.expected));
    }
}
