// The text forms of the scene document: writing value elements in the "C" convention, and
// reading them back by position with the document's conversions, whatever the locale.
#pragma once

#include <exception>
#include <stdexcept>

#include <wx/string.h>

namespace rapidxml {
template <class Ch>
class xml_node;
}

namespace Document {

using Node = rapidxml::xml_node<char>;

// A document that cannot be read or written; what() is a short description.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The description of a failure for the user: what() of the document's own errors, a plain
// sentence for exhausted memory.
wxString Description(const std::exception& e);

// The fixed lines around the scene line.
extern const char* const kDeclaration;  // <?xml version="1.0" encoding="UTF-8" ?>
extern const char* const kRootStart;    // <zorvroot version="1.0">
extern const char* const kRootEnd;      // </zorvroot>
// Why a text holding U+0000 is refused (the parser would end the document there).
extern const char* const kNulInText;

// Writing: every function appends to text and adds no white space.
void OpenTag(wxString& text, const char* name);   // <name>
void CloseTag(wxString& text, const char* name);  // </name>
void OpenForm(wxString& text, const char* form);  // <zorvform form = "form">
void CloseForm(wxString& text);                   // </zorvform>
void AppendReal(wxString& text, const char* name, float value);
void AppendInt(wxString& text, const char* name, int value);
void AppendUnsigned(wxString& text, const char* name, unsigned int value);
void AppendFlag(wxString& text, const char* name, bool value);
// UTF-8 text with &, < and > as entity references and line feed, carriage return and tab
// as character references; throws Error for a text holding U+0000.
void AppendString(wxString& text, const char* name, const wxString& value);

// Whether c is a character that XML 1.0 cannot hold in any form, neither as itself nor as a
// character reference: U+0000 and the C0 controls other than tab, line feed and carriage
// return (U+0001 to U+0008, U+000B, U+000C, U+000E to U+001F). Other programs refuse a
// document holding one, and the parser ends the document at a U+0000.
inline bool IsUnstorable(wxUniChar c) {
    const wxUniChar::value_type v = c.GetValue();
    return v < 0x20 && v != '\t' && v != '\n' && v != '\r';
}
// text without its unstorable characters.
wxString WithoutUnstorable(const wxString& text);

// Walks the children of a block by position; Take() throws when the block has fewer
// children than its table.
class Values {
public:
    Values(Node* first, const char* block) : m_Node(first), m_Block(block) {}
    Node* Take();
    Node* Current() const { return m_Node; }

private:
    Node* m_Node;
    const char* m_Block;
};

// Reading the text of one value element (an element without text reads as empty).
float ReadReal(const Node* node);             // atof's decimal number, refused beyond float range
int ReadTruncated(const Node* node);          // as a real, truncated toward zero, within int range
unsigned char ReadChannel(const Node* node);  // truncated, reduced to its low eight bits
int ReadInteger(const Node* node);            // decimal integer (2.9 gives 2), within int range
bool ReadFlag(const Node* node);              // integer not 0
wxString ReadText(const Node* node);          // entity-decoded UTF-8; throws for a NUL in it

// Navigation that refuses missing nodes with a description of what is missing.
// Whether node is an element of that name (false for null).
bool IsNamed(const Node* node, const char* name);
Node* FirstChild(Node* node, const char* what);
Node* NextSibling(Node* node, const char* what);

}  // namespace Document
