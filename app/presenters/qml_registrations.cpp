#include "presenters/qml_registrations.h"

#include "startup/vel_app.h"

#include <QJSEngine>

ChangeProvider *ChangeProviderForeign::create(QQmlEngine *, QJSEngine *) {
    ChangeProvider *provider = ChangeProvider::instance();
    Q_ASSERT_X(provider, "ChangeProvider", "App.main() makes the state object before any page uses it");
    QJSEngine::setObjectOwnership(provider, QJSEngine::CppOwnership);
    return provider;
}

Navigator *NavigatorForeign::create(QQmlEngine *, QJSEngine *) {
    Navigator *navigator = &VelApp::instance().navigator();
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}
