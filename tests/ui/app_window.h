#pragma once

// The real app in a Qt Quick window on the offscreen platform: the QML module "Vel" from
// the build's data folder, started with the given arguments, as the host starts it.

#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "page_interaction.h"
#include "startup/vel_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <memory>

namespace uitest {

class AppWindow {
public:
    explicit AppWindow(QStringList arguments, QSize size = QSize(1280, 720)) {
        // Everything the app stores (user store, key, settings, crash log) goes to a
        // folder of this test, or of the caller ($VEL_TEST_HOME).
        if (qEnvironmentVariableIsSet("VEL_TEST_HOME"))
            m_homePath = qEnvironmentVariable("VEL_TEST_HOME");
        const QDir home(m_homePath.isEmpty() ? m_home.path() : m_homePath);
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("VEL_CRASH_LOG", home.filePath(QStringLiteral("crash.log")).toUtf8());
        arguments << QStringLiteral("--data-dir") << home.filePath(QStringLiteral("documents"));
        // Later starts hand notifications to the running app over a channel named after the
        // user: each test process has its own, so UI tests running side by side (or the real
        // app of the same user) never receive each other's notifications.
        qputenv("USER", QByteArray("vel-uitest-") + QByteArray::number(QCoreApplication::applicationPid()));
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

    // The window as it is drawn once its layouts have settled.
    QImage grab() {
        (void)settle();
        return m_window.grabWindow();
    }

    // Waits until nothing in the window waits to be laid out, no picture is still loading
    // and the page stack stands still; false when that does not happen within the limit.
    bool settle(int timeoutMs = 5000) {
        return QTest::qWaitFor(
            [&] {
                return !QQuickTest::qIsPolishScheduled(&m_window) && !stackBusy() &&
                       !picturesLoading(m_window.contentItem());
            },
            timeoutMs);
    }

    // Resizes the window and waits until the app has taken the size and laid itself out.
    bool resizeTo(QSize size) {
        m_window.resize(size);
        return QTest::qWaitFor([&] { return m_root->size() == QSizeF(size); }, 5000) && settle();
    }

    // Saves the window into the build's picture folder (kept for review) and gives the path.
    QString saveScreen(const QString &name) {
        const QString folder = QStringLiteral(VEL_SCREENS_DIR);
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        grab().save(path);
        return path;
    }

    // Saves the window at 800×600, 1280×720 and 1920×1080 (name_800, name_1280, name_1920),
    // then gives it back its size; false when the window did not take one of the sizes.
    bool saveScreenAtAllSizes(const QString &name) {
        const QSize size = m_window.size();
        bool resized = true;
        for (const QSize at : {QSize(800, 600), QSize(1280, 720), QSize(1920, 1080)}) {
            resized = resizeTo(at) && resized;
            saveScreen(name + QLatin1Char('_') + QString::number(at.width()));
        }
        return resizeTo(size) && resized;
    }

    const QTemporaryDir &home() const { return m_home; }

    // The last visible item in the window whose objectName is `name` (the topmost page's
    // or dialog's), or nullptr.
    QQuickItem *find(const QString &name) {
        QQuickItem *found = nullptr;
        findIn(m_window.contentItem(), name, found);
        return found;
    }

    // The title and the text of the dialog on top as the window shows them (empty while
    // it shows none).
    QString shownDialogTitle() { return textOf(find(QStringLiteral("dialogTitle"))); }
    QString shownDialogText() { return textOf(find(QStringLiteral("dialogText"))); }
    // A dialog stands over the page (its frame catches every click outside its card).
    bool dialogShown() { return find(QStringLiteral("dialogFrame")) != nullptr; }

    // A click in the middle of the item, as the user makes it.
    void click(QQuickItem *item) {
        QVERIFY2(item, "no item to click");
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    void click(const QString &name) { click(find(name)); }

    // Types into a form field (its text input is the property "input", or the item itself).
    void type(const QString &name, const QString &text) {
        QQuickItem *field = find(name);
        QVERIFY2(field, qPrintable(QStringLiteral("no field ") + name));
        auto *input = field->property("input").value<QQuickItem *>();
        if (!input)
            input = field;
        input->forceActiveFocus();
        input->setProperty("text", QString());
        for (const QChar ch : text) {
            // A key press carrying the character, as a keyboard layout would send it.
            const int key = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(&m_window, &press);
            QCoreApplication::sendEvent(&m_window, &release);
        }
    }

    // Waits until the top page is `route`, the window shows it, and the page stack has
    // finished moving.
    bool waitForPage(const QString &route, int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (pageShown(route)) {
                QTest::qWait(50);
                if (pageShown(route))
                    return true;
            }
            QTest::qWait(20);
        }
        return false;
    }

    // The route of the top page (dialog entries skipped).
    QString topPage() {
        const QList<NavEntry *> entries = navigator().entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!(*it)->isDialog())
                return (*it)->name();
        }
        return QString();
    }

    // Every visible text in the window, for asserting what the user sees.
    QStringList visibleTexts() {
        QStringList texts;
        collectTexts(m_window.contentItem(), texts);
        return texts;
    }
    // A visible text in the window is exactly `text`.
    bool shows(const QString &text) { return visibleTexts().contains(text); }

private:
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }
    bool stackBusy() { return busyIn(m_window.contentItem()); }

    // The top page is `route` and the window's page stack shows that very entry.
    bool pageShown(const QString &route) {
        if (topPage() != route || stackBusy())
            return false;
        NavEntry *topEntry = nullptr;
        const QList<NavEntry *> entries = navigator().entries();
        for (auto it = entries.rbegin(); it != entries.rend() && !topEntry; ++it) {
            if (!(*it)->isDialog())
                topEntry = *it;
        }
        QQuickItem *stack = stackIn(m_window.contentItem());
        auto *current = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return current && current->property("navEntry").value<QObject *>() == topEntry;
    }
    static QQuickItem *stackIn(QQuickItem *item) {
        if (item->inherits("QQuickStackView"))
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = stackIn(child))
                return found;
        }
        return nullptr;
    }
    static bool busyIn(QQuickItem *item) {
        if (item->inherits("QQuickStackView") && item->property("busy").toBool())
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), [](QQuickItem *child) { return busyIn(child); });
    }
    static bool picturesLoading(QQuickItem *item) {
        constexpr int loading = 2; // Image.Loading
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == loading)
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(),
                           [](QQuickItem *child) { return picturesLoading(child); });
    }
    static void findIn(QQuickItem *item, const QString &name, QQuickItem *&found) {
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == name && shownOnScreen(item))
            found = item;
        for (QQuickItem *child : item->childItems())
            findIn(child, name, found);
    }
    static void collectTexts(QQuickItem *item, QStringList &texts) {
        if (!item || !item->isVisible())
            return;
        const QVariant text = item->property("text");
        if (text.isValid() && text.typeId() == QMetaType::QString && item->inherits("QQuickText") &&
            !text.toString().isEmpty() && shownOnScreen(item))
            texts << text.toString();
        for (QQuickItem *child : item->childItems())
            collectTexts(child, texts);
    }

    QTemporaryDir m_home;
    QString m_homePath;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace uitest
