// The GUI tests' harness (the program's frame in a real window, dialogs answered by the
// test), compiled into this executable as well.
#include "../gui/GuiHarness.cpp"
