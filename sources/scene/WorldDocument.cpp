// The scene controller's document procedures: assembling the scene line of a document, and
// building a scene from a document's object elements (the XML mechanics are
// document/DocumentParse's; the form-to-class factory is here). A document is read completely into
// new objects before the current scene is replaced, so a damaged file never costs the user the open
// scene.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <wx/defs.h>
#include <wx/intl.h>

#include "document/DocumentParse.h"
#include "document/DocumentText.h"
#include "document/Utf8.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"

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
    Box* obj = nullptr;
    if (form == "Cylinder")
        obj = new Cylinder(n);
    else if (form == "Sphere")
        obj = new Sphere(n);
    else if (form == "Cone")
        obj = new Cone(n);
    else if (form == "Teapot")
        obj = new Teapot(n);
    else if (form == "Text")
        obj = new Text(n);
    else if (form == "Tetrahedron")
        obj = new Tetrahedron(n);
    else if (form == "Octahedron")
        obj = new Octahedron(n);
    else if (form == "Dodecahedron")
        obj = new Dodecahedron(n);
    else if (form == "Icosahedron")
        obj = new Icosahedron(n);
    else if (form == "RombicDodecahedron")
        obj = new RombicDodecahedron(n);
    else if (form == "Torus")
        obj = new Torus(n);
    else if (form == "Nurbs")
        obj = new NURBS(Surface::kSceneLimit, n);
    else if (form == "Bezier")
        obj = new BEZIER(Surface::kSceneLimit, n);
    else
        throw Document::Error("unknown form value");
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
    wxString piece;
    return SaveDocument(
        [&](Box& obj) {
            piece.clear();
            obj.Save(piece);
            if (!Document::AppendUtf8(text.bytes, piece))
                text.convertible = false;
            return !drain || drain();
        },
        [&] {
            text.bytes.resize(start);
            text.convertible = convertible;
        });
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
