#pragma once

// The real app in a Qt Quick window on the offscreen platform: the QML module "Vel" from
// the build's data folder, started with the given arguments, as the host starts it.

#include "change_notifier/change_provider.h"
#include "main/startup/vel_app.h"
#include "ui/navigator.h"
#include "ui/vel_show_dialog.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace uitest {

class AppWindow {
public:
    explicit AppWindow(const QStringList &arguments, QSize size = QSize(1280, 720)) {
        m_engine.addImportPath(QStringLiteral(VEL_QML_IMPORT_DIR));
        QQmlComponent component(&m_engine);
        component.setData("import Vel\nMyVelApp {}", QUrl());
        if (component.isError())
            qFatal("MyVelApp does not load: %s", qPrintable(component.errorString()));
        QObject *root = component.createWithInitialProperties({{QStringLiteral("arguments"), arguments}});
        m_root.reset(qobject_cast<QQuickItem *>(root));
        if (!m_root)
            qFatal("MyVelApp is no item: %s", qPrintable(component.errorString()));
        m_root->setParentItem(m_window.contentItem());
        m_window.resize(size);
        m_root->setSize(size);
        QObject::connect(&m_window, &QQuickWindow::widthChanged, m_root.get(),
                         [this](int width) { m_root->setWidth(width); });
        QObject::connect(&m_window, &QQuickWindow::heightChanged, m_root.get(),
                         [this](int height) { m_root->setHeight(height); });
        m_window.show();
    }

    QQuickWindow &window() { return m_window; }
    QQuickItem &root() { return *m_root; }
    VelApp &app() { return VelApp::instance(); }
    Navigator &navigator() { return app().navigator(); }
    VelShowDialog &dialogs() { return app().dialogs(); }
    ChangeProvider &state() { return app().state(); }

    // The window as it is drawn now.
    QImage grab() {
        QTest::qWait(50);
        return m_window.grabWindow();
    }

    // Saves the window into the build's picture folder (kept for review) and gives the path.
    QString saveScreen(const QString &name) {
        const QString folder = QStringLiteral(VEL_SCREENS_DIR);
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        grab().save(path);
        return path;
    }

    // The first item below the root whose objectName is `name`, or nullptr.
    QQuickItem *find(const QString &name) { return m_root->findChild<QQuickItem *>(name); }

    // Every visible text in the window, for asserting what the user sees.
    QStringList visibleTexts() {
        QStringList texts;
        collectTexts(m_window.contentItem(), texts);
        return texts;
    }

private:
    static bool reallyVisible(QQuickItem *item) {
        for (QQuickItem *i = item; i; i = i->parentItem()) {
            if (!i->isVisible() || i->opacity() == 0)
                return false;
        }
        return true;
    }
    static void collectTexts(QQuickItem *item, QStringList &texts) {
        if (!item || !item->isVisible())
            return;
        const QVariant text = item->property("text");
        if (text.isValid() && text.typeId() == QMetaType::QString && item->inherits("QQuickText") &&
            !text.toString().isEmpty() && reallyVisible(item))
            texts << text.toString();
        for (QQuickItem *child : item->childItems())
            collectTexts(child, texts);
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace uitest
