// The build's folder of test output: what a failing check keeps for a person to look at (the
// actual document, the two pictures that differ), each file named after the running test.
#pragma once

#include <string>

namespace TestOutput {

// "<test output>/<Suite>.<Test><suffix>" for the running test ("<test output>/run<suffix>"
// outside a test); a '/' in a parameterised test's name becomes '_'.
std::string PathFor(const std::string& suffix);

// Creates the folder if needed; false when it cannot be made.
bool MakeFolder();

}  // namespace TestOutput
