// The example scenes that the package installs, built through the program's own classes and
// setters as the scene commands leave objects, so that the installed files are documents the
// program saved itself.
#pragma once

#include <functional>
#include <vector>

class World;

struct ExampleScene {
    const char* name;  // resources/examples/<name>.xml
    std::function<void(World&)> build;
};

const std::vector<ExampleScene>& ExampleScenes();
