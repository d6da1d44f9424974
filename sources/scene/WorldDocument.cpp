// The scene controller's document procedures: assembling the scene line of a document, and
// building a scene from a document's object elements (the XML mechanics are
// document/DocumentParse's; the form-to-class factory is here). A document is read completely into
// new objects before the current scene is replaced, so a damaged file never costs the user the open
// scene.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <wx/defs.h>
#include <wx/intl.h>

#include "document/DocumentParse.h"
#include "document/DocumentText.h"
#include "document/Utf8.h"
#include "scene/ShapeKinds.h"
#include "scene/World.h"
#include "surfaces/Surface.h"

namespace {

using Objects = std::vector<std::unique_ptr<Box>>;

// One object element: a new object of its form numbered from name, which afterwards is
// the next free number (a surface numbered n owns its points n + 1 ... n + k).
void ReadObject(Document::Node* element, unsigned int& name, Objects& objects) {
    if (element->type() != rapidxml::node_element)
        throw Document::Error("text where an object element belongs");
    const rapidxml::xml_attribute<char>* attribute = element->first_attribute();
    if (!attribute)
        throw Document::Error("object element without attributes");
    Document::Node* first = element->first_node();
    if (!first)
        throw Document::Error("object element without children");

    const std::string_view form(attribute->value(), attribute->value_size());
    const unsigned int n = name++;
    const ShapeKind* kind = ShapeKinds::ForForm(form);
    if (!kind)
        throw Document::Error("unknown form value");
    Box* obj = kind->make(n);
    objects.emplace_back(obj);

    if (Surface* surface = dynamic_cast<Surface*>(obj)) {
        surface->SetCtrlPoints(new ControlPoint);
        Document::Node* start = first;
        if (form == "Nurbs") {
            start = first->next_sibling();
            if (!start)
                throw Document::Error("Nurbs element without its surface block");
        }
        name = surface->CtrlCPLoad(start);
    }

    Document::Node* entry = first;
    if (Document::IsNamed(entry, "zorvobjectcolor")) {
        entry = entry->first_node();
        if (!entry)
            throw Document::Error("colour block without children");
    }
    obj->Load(entry);
}

// About the characters a scene line takes (a shape's element is some 560, a control point's
// some 480), a little more rather than less.
size_t SceneLineEstimate(const ListBox* objects) {
    size_t estimate = 0;
    for (ListBox::compatibility_iterator node = objects->GetFirst(); node; node = node->GetNext()) {
        estimate += 640;
        if (const Surface* surface = dynamic_cast<const Surface*>(node->GetData()))
            if (const ControlPoint* points = surface->GetCtrlPoints())
                estimate += 520 * points->GetCount();
    }
    return estimate;
}

}  // namespace

bool World::SaveDocument(const std::function<bool(Box&)>& save,
                         const std::function<void()>& cutBack) {
    SetStatus("Saving file...", 4);
    try {
        // The axis, always first, is not stored.
        ListBox::compatibility_iterator node = m_Objects->GetFirst();
        if (node)
            node = node->GetNext();
        for (; node; node = node->GetNext())
            if (!save(*node->GetData()))
                return false;
    } catch (const std::exception& e) {
        cutBack();
        ShowMessage(wxGetTranslation("Error saving XML ZORV file. Error description:") +
                        Document::Description(e),
                    wxGetTranslation("XML save error"), wxICON_ERROR | wxOK);
        SetStatus("Error when saving", 4);
        return false;
    }
    // "File saved OK" is the writer's to say, once the document is in place.
    return true;
}

bool World::OnXMLFileSave(wxString& text) {
    // The objects append straight to text, which is cut back to what it held if one fails.
    // Reserving about the size the elements take saves copying the text as it grows.
    const size_t start = text.length();
    text.reserve(start + SceneLineEstimate(m_Objects));
    return SaveDocument(
        [&](Box& obj) {
            obj.Save(text);
            return true;
        },
        [&] { text.Truncate(start); });
}

bool World::OnXMLFileSaveUtf8(Document::Utf8Text& text, const std::function<bool()>& drain) {
    // Each object's elements are made in one small wide text, which stays in the caches, and
    // converted onto the bytes: the scene line is never held in wide characters, at four
    // bytes a character.
    const size_t start = text.bytes.size();
    const bool convertible = text.convertible;
    // A drained text holds a block at a time (its writer sized it).
    if (!drain)
        text.bytes.reserve(start + SceneLineEstimate(m_Objects));
    const auto cutBack = [&] {
        text.bytes.resize(start);
        text.convertible = convertible;
    };
    unsigned int threads = m_SaveThreads;
    if (threads == 0)
        threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), kMostSaveThreads);
    if (threads > 1 && m_Objects->GetCount() > kThreadedSaveObjects)
        return SaveInChunks(text, drain, cutBack, threads);
    wxString piece;
    return SaveDocument(
        [&](Box& obj) {
            piece.clear();
            obj.Save(piece);
            if (!Document::AppendUtf8(text.bytes, piece))
                text.convertible = false;
            return !drain || drain();
        },
        cutBack);
}

namespace {

// One chunk of a scene line made by a worker: its objects' UTF-8 bytes, whether they all
// had a UTF-8 form, and the error that stopped it.
struct SaveChunk {
    std::string bytes;
    bool convertible = true;
    std::exception_ptr error;
    bool done = false;
};

}  // namespace

bool World::SaveInChunks(Document::Utf8Text& text, const std::function<bool()>& drain,
                         const std::function<void()>& cutBack, unsigned int threads) {
    // Objects per chunk, and how far the workers may run ahead of the calling thread, which
    // appends the chunks in order: the chunks waiting are all the memory the save takes
    // beyond one thread's.
    constexpr size_t kChunkObjects = 256;
    std::vector<Box*> objects;
    objects.reserve(m_Objects->GetCount());
    // The axis, always first, is not stored.
    for (ListBox::compatibility_iterator node = m_Objects->GetFirst()->GetNext(); node;
         node = node->GetNext())
        objects.push_back(node->GetData());
    const size_t count = (objects.size() + kChunkObjects - 1) / kChunkObjects;
    const size_t ahead = 4 * threads;
    std::vector<SaveChunk> chunks(count);
    std::mutex lock;
    std::condition_variable done, room;
    size_t claimed = 0, appended = 0;
    bool stop = false;
    const auto work = [&] {
        wxString piece;
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> hold(lock);
                room.wait(hold,
                          [&] { return stop || claimed >= count || claimed < appended + ahead; });
                if (stop || claimed >= count)
                    return;
                i = claimed++;
            }
            SaveChunk& chunk = chunks[i];
            try {
                const size_t end = std::min(objects.size(), (i + 1) * kChunkObjects);
                for (size_t k = i * kChunkObjects; k < end; ++k) {
                    piece.clear();
                    objects[k]->Save(piece);
                    if (!Document::AppendUtf8(chunk.bytes, piece))
                        chunk.convertible = false;
                }
            } catch (...) {
                chunk.error = std::current_exception();
            }
            const std::lock_guard<std::mutex> hold(lock);
            chunk.done = true;
            done.notify_all();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned int t = 0; t < threads && t < count; ++t)
        workers.emplace_back(work);
    const auto finish = [&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            stop = true;
        }
        room.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        workers.clear();
    };
    // Each chunk is appended, and its error raised, in list order: the first object that fails
    // is the one a single thread meets first, and the bytes before it are the same.
    size_t next = 0;
    const bool saved = SaveDocument(
        [&](Box&) {
            if (next == count)
                return true;
            SaveChunk chunk;
            {
                std::unique_lock<std::mutex> hold(lock);
                done.wait(hold, [&] { return chunks[next].done; });
                chunk = std::move(chunks[next]);
                appended = ++next;
            }
            room.notify_all();
            text.bytes += chunk.bytes;
            if (!chunk.convertible)
                text.convertible = false;
            if (chunk.error) {
                finish();
                std::rethrow_exception(chunk.error);
            }
            return !drain || drain();
        },
        cutBack);
    finish();
    return saved;
}

bool World::OnXMLFileOpen(const wxString& text) {
    std::string buffer;
    return OpenDocument(buffer, &text);
}

bool World::OnXMLFileOpenUtf8(std::string& bytes) {
    return OpenDocument(bytes, nullptr);
}

bool World::OpenDocument(std::string& buffer, const wxString* text) {
    SetStatus("Opening file...", 4);
    Objects objects;
    unsigned int next = 1;
    try {
        // The parser works in place and needs a NUL-terminated private copy. Text that the
        // UTF-8 conversion refuses leaves it empty.
        if (text) {
            buffer.clear();
            buffer.reserve(text->length() + 1);
            if (!Document::AppendUtf8(buffer, *text))
                buffer.clear();
        }
        const size_t size = buffer.size();
        buffer.push_back('\0');
        Document::ForEachObject(
            buffer, size, [&](Document::Node* element) { ReadObject(element, next, objects); });
    } catch (const std::exception& e) {
        objects.clear();
        ShowMessage(wxGetTranslation("Error opening XML ZORV file. Error description:") +
                        Document::Description(e),
                    wxGetTranslation("XML open error"), wxICON_ERROR | wxOK);
        SetStatus("Error when opening", 4);
        return false;
    }

    Destroy();
    Create();
    for (std::unique_ptr<Box>& obj : objects)
        m_Objects->Append(obj.release());
    m_ListEdits.Reset();  // a new list, not one append per object
    m_NextName = next;
    SetStatus("File open OK", 4);
    return true;
}
