// The scene line of a large scene made in chunks by worker threads, against the one the
// calling thread makes alone: random scenes of every kind, byte for byte, through the text and
// through the file writer that drains it block by block, with a character that has no UTF-8
// form and with a save stopped by its writer.
#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "DocumentCompare.h"
#include "RandomScene.h"
#include "TestFiles.h"
#include "document/DocumentFile.h"
#include "scene/World.h"
#include "shapes/Quadric.h"

namespace {

std::string Line(World& world, unsigned int threads, bool* convertible = nullptr) {
    world.SetSaveThreads(threads);
    Document::Utf8Text text;
    text.bytes = "before";
    EXPECT_TRUE(world.OnXMLFileSaveUtf8(text));
    if (convertible)
        *convertible = text.convertible;
    return text.bytes;
}

}  // namespace

TEST(ThreadedSave, TheThreadsMakeTheBytesOneThreadMakes) {
    for (unsigned int seed = 1; seed <= 3; ++seed) {
        World world(nullptr, nullptr);
        RandomScene(seed).Fill(world, 2500 + 1500 * static_cast<int>(seed));
        const std::string one = Line(world, 1);
        for (unsigned int threads : {2u, 3u, 8u}) {
            const std::string many = Line(world, threads);
            EXPECT_TRUE(SameDocument(one, many))
                << "seed " << seed << ", " << threads << " threads";
        }
        // Through the writer's drain, as the program saves: the same file as the whole line
        // written at once.
        const wxString expected = wxFileName::CreateTempFileName("zorv-one");
        const wxString threaded = wxFileName::CreateTempFileName("zorv-many");
        Document::Utf8Text line;
        world.SetSaveThreads(1);
        ASSERT_TRUE(world.OnXMLFileSaveUtf8(line));
        wxString reason;
        ASSERT_TRUE(Document::WriteSceneFile(expected, line, reason)) << reason;
        world.SetSaveThreads(4);
        Document::SceneFileWriter writer(threaded, 4096);
        ASSERT_TRUE(world.OnXMLFileSaveUtf8(writer.Line(), [&] { return writer.Drain(); }));
        ASSERT_TRUE(writer.Finish(reason)) << reason;
        EXPECT_TRUE(SameDocument(TestFiles::Read(expected), TestFiles::Read(threaded)))
            << "seed " << seed;
        wxRemoveFile(expected);
        wxRemoveFile(threaded);
    }
}

TEST(ThreadedSave, ATextWithoutUtf8FormAndAStoppedSaveEndAsOnOneThread) {
    World world(nullptr, nullptr);
    RandomScene(9).Fill(world, 4000);
    const wchar_t bad[] = {L'a', static_cast<wchar_t>(0x110000), L'b', 0};
    auto* text = new Text(world.m_NextName++);
    text->SetText(wxString(bad));
    world.m_Objects->Insert(size_t{1500}, text);
    bool oneConvertible = true, manyConvertible = true;
    const std::string one = Line(world, 1, &oneConvertible);
    const std::string many = Line(world, 6, &manyConvertible);
    EXPECT_FALSE(oneConvertible);
    EXPECT_FALSE(manyConvertible);
    EXPECT_TRUE(SameDocument(one, many));

    // A writer that fails after a few blocks stops the save; the threads end with it.
    for (unsigned int threads : {1u, 5u}) {
        world.SetSaveThreads(threads);
        Document::Utf8Text line;
        int drains = 0;
        EXPECT_FALSE(world.OnXMLFileSaveUtf8(line, [&] { return ++drains < 3; })) << threads;
        EXPECT_EQ(drains, 3) << threads;
    }
}
