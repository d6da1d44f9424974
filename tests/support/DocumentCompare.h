// Comparing a scene document (or scene line) with the one a test expects. A long document
// differs somewhere in thousands of bytes: the failure names the first element that
// differs and shows both texts there, and the actual document is written to a file named
// after the test so that the whole of it can be read or diffed.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <wx/string.h>

// Success when the two are the same bytes. Otherwise the message gives the path of the
// element open at the first difference ("zorvform[2]/zorvobject/m_x", counting elements of
// the same name among their siblings from 1), the expected and actual text around it, and
// the file the actual document was written to (<test output>/<Suite>.<Test>.xml).
::testing::AssertionResult SameDocument(const std::string& expected, const std::string& actual);
::testing::AssertionResult SameDocument(const std::string& expected, const wxString& actual);

// The file in which SameDocument keeps the actual document of the running test.
std::string ActualDocumentPath();
