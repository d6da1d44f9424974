// The scene controller's document procedures: assembling the scene line of a document, and
// building a scene from a document. A document is read completely into new objects before
// the current scene is replaced, so a damaged file never costs the user the open scene.
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <wx/defs.h>
#include <wx/intl.h>

#include "document/DocumentSplit.h"
#include "document/DocumentText.h"
#include "document/Utf8.h"
#include "document/XmlChars.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"

namespace {

// RapidXml descends one call level per nested element, so a deep enough document would
// overflow the stack; no scene document comes near this.
constexpr int kMaxNesting = 256;

// Skips to just past the first occurrence of end (or to the terminating NUL).
const char* SkipPast(const char* p, const char* end) {
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : p + std::strlen(p);
}

// The deepest element nesting the parser would descend into, followed with the parser's
// own tokenising (names, quoted attribute values, comments, CDATA, processing instructions
// and DOCTYPE brackets), so that no quote or bracket can hide elements from the count.
// Scanning stops where the parser would report an error: it descends no further than that.
void CheckNesting(const char* p) {
    int depth = 0;
    while (*p) {
        if (*p != '<') {
            ++p;
            continue;
        }
        ++p;
        if (*p == '/') {
            if (depth > 0)
                --depth;
            p = SkipPast(p, ">");
            continue;
        }
        if (*p == '?') {
            p = SkipPast(p + 1, "?>");
            continue;
        }
        if (*p == '!') {
            if (std::strncmp(p, "!--", 3) == 0) {
                p = SkipPast(p + 3, "-->");
            } else if (std::strncmp(p, "![CDATA[", 8) == 0) {
                p = SkipPast(p + 8, "]]>");
            } else if (std::strncmp(p, "!DOCTYPE", 8) == 0 && Document::IsXmlSpace(p[8])) {
                p += 9;
                while (*p && *p != '>') {
                    if (*p == '[') {
                        int brackets = 1;
                        ++p;
                        while (*p && brackets > 0) {
                            if (*p == '[')
                                ++brackets;
                            if (*p == ']')
                                --brackets;
                            ++p;
                        }
                    } else {
                        ++p;
                    }
                }
                if (*p)
                    ++p;
            } else {
                p = SkipPast(p + 1, ">");
            }
            continue;
        }
        // A start tag: its name, then attributes name = "value".
        while (*p && !Document::IsXmlSpace(*p) && *p != '/' && *p != '>' && *p != '?')
            ++p;
        for (;;) {
            while (Document::IsXmlSpace(*p))
                ++p;
            if (!*p || *p == '/' || *p == '<' || *p == '>' || *p == '=' || *p == '?' || *p == '!')
                break;
            while (*p && !Document::IsXmlSpace(*p) && *p != '/' && *p != '<' && *p != '>' &&
                   *p != '=' && *p != '?' && *p != '!')
                ++p;
            while (Document::IsXmlSpace(*p))
                ++p;
            if (*p != '=')
                return;
            ++p;
            while (Document::IsXmlSpace(*p))
                ++p;
            if (*p != '"' && *p != '\'')
                return;
            const char quote = *p++;
            while (*p && *p != quote)
                ++p;
            if (!*p)
                return;
            ++p;
        }
        if (*p == '>') {
            ++p;
            if (++depth > kMaxNesting)
                throw Document::Error("document nested too deeply");
        } else if (*p == '/' && p[1] == '>') {
            p += 2;
        } else {
            return;
        }
    }
}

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

    const std::string form(attribute->value(), attribute->value_size());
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

// The objects of a parsed document, and the next free number after them.
void ReadScene(rapidxml::xml_document<char>& doc, unsigned int& name, Objects& objects) {
    Document::Node* root = doc.first_node();
    if (!root)
        throw Document::Error("no root element");
    Document::Node* element = root->first_node("zorvform");
    if (!element) {
        // An empty scene is a root without children; anything else must hold objects.
        if (root->first_node())
            throw Document::Error("no zorvform element");
        return;
    }
    // Each object element is read alone, moved out of the root into a node of its own as the
    // piecewise reading parses it: a reader that steps past the end of a malformed object
    // then finds nothing instead of the next object's elements, and both ways of reading
    // accept and refuse the same documents.
    rapidxml::xml_node<char> alone(rapidxml::node_document);
    while (element) {
        Document::Node* next = element->next_sibling();
        root->remove_node(element);
        alone.append_node(element);
        ReadObject(element, name, objects);
        alone.remove_node(element);
        element = next;
    }
}

// The objects of a plain document, one root child at a time: the parser builds the same
// nodes for each child alone as within the whole document, and only one object's nodes are
// held at once. Reads as ReadScene does.
void ReadPieces(rapidxml::xml_document<char>& doc, std::string& buffer,
                const std::vector<Document::Span>& children, unsigned int& name, Objects& objects) {
    static const char kForm[] = "zorvform";
    constexpr size_t kFormLength = sizeof kForm - 1;
    bool found = false;
    for (const Document::Span& span : children) {
        if (!found) {
            const char* element = buffer.data() + span.begin + 1;
            const char after = element[kFormLength];
            if (std::strncmp(element, kForm, kFormLength) != 0 ||
                !(after == '>' || after == '/' || Document::IsXmlSpace(after)))
                continue;
            found = true;
        }
        // The child ends the text while it is parsed; the next child may start right there.
        const char saved = buffer[span.end];
        buffer[span.end] = '\0';
        doc.clear();
        doc.parse<0>(&buffer[span.begin]);
        ReadObject(doc.first_node(), name, objects);
        buffer[span.end] = saved;
    }
    doc.clear();
    if (!found && !children.empty())
        throw Document::Error("no zorvform element");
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

bool World::OnXMLFileSave(wxString& text) {
    SetStatus("Saving file...", 4);
    // The objects append straight to text, which is cut back to what it held if one fails.
    // Reserving about the size the elements take saves copying the text as it grows.
    const size_t start = text.length();
    text.reserve(start + SceneLineEstimate(m_Objects));
    try {
        // The axis, always first, is not stored.
        ListBox::compatibility_iterator node = m_Objects->GetFirst();
        if (node)
            node = node->GetNext();
        for (; node; node = node->GetNext())
            node->GetData()->Save(text);
    } catch (const std::exception& e) {
        text.Truncate(start);
        ShowMessage(wxGetTranslation("Error saving XML ZORV file. Error description:") +
                        Document::Description(e),
                    wxGetTranslation("XML save error"), wxICON_ERROR | wxOK);
        SetStatus("Error when saving", 4);
        return false;
    }
    // "File saved OK" is the writer's to say, once the document is in place.
    return true;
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
        // The document's memory pool is large: keep it off the stack.
        auto doc = std::make_unique<rapidxml::xml_document<char>>();
        std::vector<Document::Span> children;
        if (Document::SplitPlain(buffer.data(), size, kMaxNesting, children)) {
            ReadPieces(*doc, buffer, children, next, objects);
        } else {
            CheckNesting(buffer.data());
            doc->parse<0>(buffer.data());
            ReadScene(*doc, next, objects);
        }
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
    m_NextName = next;
    SetStatus("File open OK", 4);
    return true;
}
