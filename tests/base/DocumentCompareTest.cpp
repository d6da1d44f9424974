// The tests' document comparison: a difference is reported at the element that holds it,
// and the actual document is kept in a file named after the test.
#include <gtest/gtest.h>

#include <string>

#include "DocumentCompare.h"
#include "DocumentLiterals.h"
#include "TestFiles.h"

TEST(DocumentCompare, NamesTheFirstDifferingElementAndKeepsTheActualDocument) {
    EXPECT_TRUE(SameDocument(Doc::NewSphere(), Doc::NewSphere()));

    const std::string expected = Doc::File(Doc::NewSphere() + Doc::NewSphere());
    const std::string actual =
        Doc::File(Doc::NewSphere() + Doc::Replace(Doc::NewSphere(), "<m_y>0.000000", "<m_y>0.5"));
    const ::testing::AssertionResult result = SameDocument(expected, actual);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("in element zorvroot/zorvform[2]/zorvobject/m_y\n"), std::string::npos)
        << message;

    const std::string file = ActualDocumentPath();
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_EQ(TestFiles::Read(file), actual);
}
