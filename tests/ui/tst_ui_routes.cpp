// The page stack's routes come from the one route table in C++: the QML module's `Routes`
// singleton answers with it, every route opens a page file the module really holds, and
// the shell keeps no list of its own. The dialogs a page opens by name lie beside the
// dialog host, which loads them by that name.

#include "foundation/routes.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

class TestUiRoutes : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    QObject *m_probe = nullptr;

    // The page file the module's `Routes` singleton gives for a name, as QML sees it.
    QString pageFileInQml(const QString &name) {
        QVariant file;
        const bool called =
            QMetaObject::invokeMethod(m_probe, "fileOf", Q_RETURN_ARG(QVariant, file), Q_ARG(QVariant, name));
        return called ? file.toString() : QStringLiteral("<call failed>");
    }

private slots:
    void initTestCase() {
        m_engine.addImportPath(QStringLiteral(VEL_QML_IMPORT_DIR));
        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQml\nimport Vel\nQtObject { function fileOf(name) { return Routes.pageFile(name) } }",
            QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        m_probe = component.create();
        QVERIFY(m_probe);
    }
    void cleanupTestCase() { delete m_probe; }

    void qmlReadsTheTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // The one route whose spelling differs from its page.
        QTest::newRow("old spelling") << "/MyProfilPage"
                                      << "MyProfilePage";
        QTest::newRow("page kind") << "WebViewPage"
                                   << "WebViewPage";
        QTest::newRow("no route") << "/MyProfilePage"
                                  << "";
    }
    void qmlReadsTheTable() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(pageFileInQml(name), file);
    }

    // A route whose file is missing or does not compile would show the "not available"
    // notice instead of its page.
    void everyRouteOpensAPageOfTheModule() {
        for (const QString &route : routes::allRoutes()) {
            const QString file = pageFileInQml(route);
            QVERIFY2(!file.isEmpty(), qPrintable(route));
            const QString path = QStringLiteral(":/qt/qml/Vel/views/%1.qml").arg(file);
            QVERIFY2(QFile::exists(path), qPrintable(route + QStringLiteral(" -> ") + path));
            QQmlComponent page(&m_engine, QUrl(QStringLiteral("qrc") + path),
                               QQmlComponent::PreferSynchronous);
            QVERIFY2(page.isReady(), qPrintable(route + QStringLiteral(": ") + page.errorString()));
        }
    }

    void theShellKeepsNoRouteList() {
        QFile shell(qEnvironmentVariable("VEL_SOURCE_DIR") +
                    QStringLiteral("/app/widgets/shell/AppShell.qml"));
        QVERIFY2(shell.open(QIODevice::ReadOnly), qPrintable(shell.fileName()));
        const QString text = QString::fromUtf8(shell.readAll());
        QVERIFY(text.contains(QStringLiteral("Routes.pageFile(")));
        for (const QString &route : routes::allRoutes())
            QVERIFY2(!text.contains(QLatin1Char('"') + route + QLatin1Char('"')), qPrintable(route));
    }

    // App.openDialog("<Kind>") gives a dialog entry that the dialog host loads as
    // <Kind>.qml of its own folder: each kind a QML file opens must be there and compile.
    void everyDialogAPageOpensLiesBesideTheDialogHost() {
        static const QRegularExpression opens(QStringLiteral("App\\.openDialog\\(\"(\\w+)\""));
        QStringList kinds;
        QDirIterator it(qEnvironmentVariable("VEL_SOURCE_DIR") + QStringLiteral("/app"),
                        {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            for (auto m = opens.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();)
                kinds << m.next().captured(1);
        }
        kinds.removeDuplicates();
        QVERIFY2(kinds.size() >= 5, qPrintable(kinds.join(QLatin1Char(' '))));
        QVERIFY(QFile::exists(QStringLiteral(":/qt/qml/Vel/widgets/dialogs/VelDialogHost.qml")));
        for (const QString &kind : kinds) {
            const QString path = QStringLiteral(":/qt/qml/Vel/widgets/dialogs/%1.qml").arg(kind);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QQmlComponent dialog(&m_engine, QUrl(QStringLiteral("qrc") + path),
                                 QQmlComponent::PreferSynchronous);
            QVERIFY2(dialog.isReady(), qPrintable(kind + QStringLiteral(": ") + dialog.errorString()));
        }
    }
};

QTEST_MAIN(TestUiRoutes)
#include "tst_ui_routes.moc"
