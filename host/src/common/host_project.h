#pragma once

#include <string>
#include <vector>

namespace velhost {

// The engine's start settings, built once in the entry point and copied into the window.
// A relative data directory is resolved by the engine against the executable's directory.
struct HostProject {
    std::string dataDirectory;          // holds the app module, data/Vel/
    std::string moduleUri;              // the app's module
    std::string entryPoint;             // empty: the engine's default entry point
    std::vector<std::string> arguments; // UTF-8, without the program path

    static HostProject forDirectory(std::string dataDirectory);
    // The root type that the entry point names; "MyVelApp" by default.
    std::string rootType() const;
    // The component text the engine compiles to create the root.
    std::string rootComponentText() const;
};

} // namespace velhost
