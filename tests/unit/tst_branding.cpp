/*
 * Pins down the names, numbers and picture paths that each branding yields, the picture chosen for
 * a unit model, and the mapping from routes to page names. Most checks pass the branding
 * explicitly, so one build covers all three; one test compares the configured branding with the
 * argument-less functions. The picture test collects the paths these functions return and looks
 * for the files in the source tree, which it finds through the VEL_SOURCE_DIR environment
 * variable.
 */
#include "foundation/branding.h"
#include "foundation/routes.h"

#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QtTest>

// The branding table, the unit pictures and the route names.
class TstBranding : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills the table, and its partner runs
    // once per row.
    void brandingTable_data();
    void brandingTable();
    void buildUsesTheConfiguredBranding();
    void unitPicture_data();
    void unitPicture();
    void everyPictureIsAnSvgInTheSourceTree_data();
    void everyPictureIsAnSvgInTheSourceTree();
    void routes();
    void pageFileOfAName_data();
    void pageFileOfAName();
};

// Each row must supply its values in the order and with the types of these columns. Plain string
// literals are stored as QString.
void TstBranding::brandingTable_data() {
    QTest::addColumn<AppLogo>("branding");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("fullLogo");
    QTest::addColumn<QString>("smallLogo");
    QTest::addColumn<QString>("expertMode");
    QTest::addColumn<QString>("standardMode");
    QTest::addColumn<QString>("defaultUnitPicture");
    QTest::addColumn<int>("customerId");

    QTest::newRow("vel") << AppLogo::vel << "Vel Ventaro"
                         << "assets/logos/vel_big.png"
                         << "assets/logos/vel.png"
                         << "assets/img/expertenModus.png"
                         << "assets/img/standardModus.png"
                         << "assets/img/default_vel_ventilation_unit.png" << 10;
    // The files of this branding carry another name than the branding itself, so paths cannot be
    // put together from the enum's name.
    QTest::newRow("morva") << AppLogo::morva << "MORVA Ventaro"
                           << "assets/logos/lirano.png"
                           << "assets/logos/lirano_launcher.png"
                           << "assets/img/expertenModus_lirano.png"
                           << "assets/img/standardModus_lirano.png"
                           << "assets/img/default_lirano_ventilation_unit.png" << 12;
    // The customer ids do not follow the order of the rows: 10, 12 and then 11.
    QTest::newRow("aurelo") << AppLogo::aurelo << "aurelo Ventaro"
                            << "assets/logos/aurelo.png"
                            << "assets/logos/aurelo_launcher.png"
                            << "assets/img/expertenModus_aurelo.png"
                            << "assets/img/standardModus_aurelo.png"
                            << "assets/img/default_aurelo_ventilation_unit.png" << 11;
}

// Each function gets the row's branding as its argument, so the result does not depend on which
// branding the build was configured for.
void TstBranding::brandingTable() {
    QFETCH(AppLogo, branding);
    QFETCH(QString, appName);
    QFETCH(QString, fullLogo);
    QFETCH(QString, smallLogo);
    QFETCH(QString, expertMode);
    QFETCH(QString, standardMode);
    QFETCH(QString, defaultUnitPicture);
    QFETCH(int, customerId);

    QCOMPARE(getCorrectAppName(branding), appName);
    QCOMPARE(getCorrectFullLogoPath(branding), fullLogo);
    QCOMPARE(getCorrectSmallLogoPath(branding), smallLogo);
    QCOMPARE(getCorrectExpertModePath(branding), expertMode);
    QCOMPARE(getCorrectStandardModePath(branding), standardMode);
    QCOMPARE(getCorrectDefaultUnitImagePath(branding), defaultUnitPicture);
    QCOMPARE(getCurrentCustomerId(branding), customerId);

    // The firmware-update dialog offers these as tel: and mailto: links.
    const QString telephone = getCorrectServiceTelephone(branding);
    // A plus sign, then at least six characters that are digits or spaces. Brackets, slashes or
    // hyphens in the number fail.
    QVERIFY(QRegularExpression(QStringLiteral("^\\+[0-9 ]{6,}$")).match(telephone).hasMatch());
    const QString email = getCorrectServiceEmail(branding);
    // Only lower-case letters may stand before the @, and the domain has to end in .example;
    // digits, hyphens and capitals fail.
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z]+@[a-z.]+\\.example$")).match(email).hasMatch());
}

// VEL_EXPECTED_BRANDING comes from the build as a number and is compared with the enum's integer
// value. Reordering AppLogo therefore changes the number the build has to pass.
void TstBranding::buildUsesTheConfiguredBranding() {
    // VEL_BRANDING of the build decides `logo`; the argument-less functions follow it.
    QCOMPARE(static_cast<int>(logo), VEL_EXPECTED_BRANDING);
    // Calling without an argument must give the same as passing `logo`, whichever branding was
    // built.
    QCOMPARE(getCorrectAppName(), getCorrectAppName(logo));
    QCOMPARE(getCurrentCustomerId(), getCurrentCustomerId(logo));
    QCOMPARE(getCorrectSmallLogoPath(), getCorrectSmallLogoPath(logo));
    // Without a model name the picture falls back to the default one of the configured branding.
    QCOMPARE(getCorrectImagePath(std::nullopt), getCorrectDefaultUnitImagePath(logo));
    // Fixed values are compared in an aurelo build only; with another branding this block is
    // skipped.
    if (logo == AppLogo::aurelo) {
        QCOMPARE(getCorrectAppName(), QStringLiteral("aurelo Ventaro"));
        QCOMPARE(getCurrentCustomerId(), 11);
    }
}

// Known models have a picture of their own whatever the branding, which is why the rows mix
// brandings. The branding matters only once the model is not recognised.
void TstBranding::unitPicture_data() {
    QTest::addColumn<std::optional<QString>>("unitName");
    QTest::addColumn<AppLogo>("branding");
    QTest::addColumn<QString>("picture");

    QTest::newRow("Vel50") << std::optional<QString>(u"Vel50"_qs) << AppLogo::vel << "assets/img/Vel50.png";
    QTest::newRow("Vel50QZ") << std::optional<QString>(u"Vel50QZ"_qs) << AppLogo::vel
                             << "assets/img/Vel50QZ.png";
    QTest::newRow("Vel50T") << std::optional<QString>(u"Vel50T"_qs) << AppLogo::aurelo
                            << "assets/img/Vel50T.png";
    // The slash is dropped from the file name, as it would otherwise be read as a directory
    // separator: Vel80/90 becomes Vel8090.png.
    QTest::newRow("Vel80/90") << std::optional<QString>(u"Vel80/90"_qs) << AppLogo::vel
                              << "assets/img/Vel8090.png";
    QTest::newRow("Vel20") << std::optional<QString>(u"Vel20"_qs) << AppLogo::morva << "assets/img/Vel20.png";
    // The hyphen is dropped as well, so Vel-30 leads to Vel30.png.
    QTest::newRow("Vel-30") << std::optional<QString>(u"Vel-30"_qs) << AppLogo::vel << "assets/img/Vel30.png";
    QTest::newRow("UNA30 shares the Vel-30 picture")
        << std::optional<QString>(u"UNA30"_qs) << AppLogo::vel << "assets/img/Vel30.png";
    // An unrecognised model is no error: it gets the default picture of the branding passed in.
    QTest::newRow("unknown model, vel") << std::optional<QString>(u"Vel99"_qs) << AppLogo::vel
                                        << "assets/img/default_vel_ventilation_unit.png";
    QTest::newRow("unknown model, morva") << std::optional<QString>(u"Vel99"_qs) << AppLogo::morva
                                          << "assets/img/default_lirano_ventilation_unit.png";
    // No name at all and, in the next row, a name without text are different values of the
    // optional; both end at the default picture.
    QTest::newRow("no model name, aurelo")
        << std::optional<QString>() << AppLogo::aurelo << "assets/img/default_aurelo_ventilation_unit.png";
    QTest::newRow("empty model name")
        << std::optional<QString>(QString()) << AppLogo::vel << "assets/img/default_vel_ventilation_unit.png";
    // Names are compared exactly: vel50 is not Vel50 and counts as unknown.
    QTest::newRow("case matters") << std::optional<QString>(u"vel50"_qs) << AppLogo::vel
                                  << "assets/img/default_vel_ventilation_unit.png";
}

void TstBranding::unitPicture() {
    QFETCH(std::optional<QString>, unitName);
    QFETCH(AppLogo, branding);
    QFETCH(QString, picture);
    QCOMPARE(getCorrectImagePath(unitName, branding), picture);
}

// Builds the rows from what the branding functions return, so a changed path is checked without
// editing this list. New unit models have to be added to the names below by hand.
void TstBranding::everyPictureIsAnSvgInTheSourceTree_data() {
    QTest::addColumn<QString>("path");
    // A set, because paths can repeat: Vel-30 and UNA30 share one picture. Three brandings with
    // five paths each, six different unit pictures and the sky make 22 rows.
    QSet<QString> paths;
    for (AppLogo branding : {AppLogo::vel, AppLogo::morva, AppLogo::aurelo}) {
        paths << getCorrectFullLogoPath(branding) << getCorrectSmallLogoPath(branding)
              << getCorrectExpertModePath(branding) << getCorrectStandardModePath(branding)
              << getCorrectDefaultUnitImagePath(branding);
    }
    // No branding is passed, which makes no difference for known models.
    for (const char *name : {"Vel50", "Vel50QZ", "Vel50T", "Vel80/90", "Vel20", "Vel-30", "UNA30"})
        paths << getCorrectImagePath(QString::fromLatin1(name));
    paths << QStringLiteral("assets/img/himmel.jpg"); // the sky behind headers and sign-in pages
    // The order of a QSet is unspecified and may change from run to run; sorting keeps the rows in
    // a stable order.
    QList<QString> sorted = paths.values();
    std::sort(sorted.begin(), sorted.end());
    for (const QString &path : sorted)
        QTest::newRow(qPrintable(path)) << path;
}

// The paths end in .png or .jpg, yet the files behind them have to be SVG. assetFilePath() turns
// the one into the other, so the path from the table is not opened directly.
void TstBranding::everyPictureIsAnSvgInTheSourceTree() {
    QFETCH(QString, path);
    // Whoever starts the test has to set this variable to the directory that contains app/.
    // Without it each row stops at the next check with a clear message.
    const QString sourceDir = qEnvironmentVariable("VEL_SOURCE_DIR");
    QVERIFY2(!sourceDir.isEmpty(), "VEL_SOURCE_DIR is not set");
    const QString file = sourceDir + QStringLiteral("/app/") + assetFilePath(path);
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QImageReader reader(file);
    // The reader names the format only if Qt's SVG image plugin is available. Without the plugin
    // this fails even for a correct file.
    QCOMPARE(reader.format(), QByteArray("svg"));
    // Asks for the size without rendering the picture. If none can be determined, the QSize is
    // invalid with -1 for both sides and fails the check below.
    const QSize size = reader.size();
    QVERIFY2(size.width() >= 24 && size.height() >= 24, qPrintable(file));
}

// Checks the route list as a whole, then the special cases: the first route, the old spelling and
// an unknown route.
void TstBranding::routes() {
    const QStringList &all = routes::allRoutes();
    QCOMPARE(all.size(), 33);
    // Putting the routes into a set drops duplicates, so an equal count proves that each one is
    // unique. A new route means raising the number in both comparisons.
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 33);
    for (const QString &route : all) {
        QVERIFY2(route.startsWith(QLatin1Char('/')), qPrintable(route));
        // Routes are "/" + page name; only the profile route keeps its old spelling.
        const QString page = routes::pageOfRoute(route);
        if (route == QLatin1String("/MyProfilPage"))
            QCOMPARE(page, QStringLiteral("MyProfilePage"));
        else
            QCOMPARE(QStringLiteral("/") + page, route);
    }
    QCOMPARE(QString::fromLatin1(routes::initialRoute), QStringLiteral("/VelWaitingPage"));
    QVERIFY(all.contains(QStringLiteral("/MyProfilPage")));
    // The corrected spelling exists only as a page name; as a route it must not appear.
    QVERIFY(!all.contains(QStringLiteral("/MyProfilePage")));
    // An unknown route gives an empty name, so callers have to check for that before using the
    // result.
    QCOMPARE(routes::pageOfRoute(QStringLiteral("/NoSuchPage")), QString());
}

// Unlike pageOfRoute() in the test above, pageFileOf() is also given a bare page name here.
void TstBranding::pageFileOfAName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("route") << "/SettingsPage"
                           << "SettingsPage";
    QTest::newRow("old spelling") << "/MyProfilPage"
                                  << "MyProfilePage";
    // A name without a leading slash is a page kind and not a route; it comes back unchanged.
    QTest::newRow("page kind") << "TimeSwitchWeekdayPage"
                               << "TimeSwitchWeekdayPage";
    // The leading slash marks this as a route, and an unknown one has no file; it is not passed
    // through like the bare name above.
    QTest::newRow("no route") << "/NoSuchPage"
                              << "";
}

void TstBranding::pageFileOfAName() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(routes::pageFileOf(name), file);
}

// No GUI application is needed: QImageReader reads the pictures without a window or display.
QTEST_GUILESS_MAIN(TstBranding)
#include "tst_branding.moc"
