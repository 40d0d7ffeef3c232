/*
 * Fills in the engine's start settings and derives the root's component text from them: module
 * "Vel" without an entry point gives "import Vel", a line break and "MyVelApp {}".
 */
#include "host_project.h"

namespace velhost {

HostProject HostProject::forDirectory(std::string dataDirectory) {
    HostProject project;
    project.dataDirectory = std::move(dataDirectory);
    project.moduleUri = "Vel";
    return project;
}

std::string HostProject::rootType() const {
    return entryPoint.empty() ? std::string("MyVelApp") : entryPoint;
}

std::string HostProject::rootComponentText() const {
    return "import " + moduleUri + "\n" + rootType() + " {}";
}

} // namespace velhost
