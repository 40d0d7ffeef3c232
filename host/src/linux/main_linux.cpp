#include "linux_platform.h"
#include "qt_quick_engine.h"
#include "run_host.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv) {
    // A QApplication, not a QGuiApplication: the app's charts need the widgets module.
    QApplication application(argc, argv);
    // Ties the window to the desktop entry and its icon (Wayland's app id, the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("vel-ventaro"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vel-ventaro")));
    velhost::LinuxPlatform platform(std::vector<std::string>(argv, argv + argc));
    velhost::QtQuickEngine engine;
    return velhost::runHost(platform, engine);
}
