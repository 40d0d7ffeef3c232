/*
 * Checks the text catalogues for de and es, the accessors of S, the spelling of locale names and
 * the choice of the app's locale. The slots share the current message locale and the registered
 * catalogues, which outlast a single slot: S::load and setCurrentMessageLocale change the locale,
 * and the accessors then read the catalogue that fits it, or the one for its language part, or
 * else the German texts. init() puts the locale back to de before a test or row starts, so a slot
 * that leaves another one set does not disturb the next.
 */
#include "generated/intl/intl_locale.h"
#include "generated/intl/l10n.h"
#include "generated/intl/message_lookup.h"
#include "generated/intl/messages_all.h"

#include <QSet>
#include <QtTest>

// The text catalogue: its texts, the locale names and the lookup with fallback.
class TstCatalogue : public QObject {
    Q_OBJECT

private slots:
    void init();
    void quotedTexts_data();
    void quotedTexts();
    void catalogueHasAllKeys();
    void germanAndSpanishAreIdentical();
    void unknownKeyGivesEmptyTextAndWarning();
    void localeName_data();
    void localeName();
    void loadSetsCurrentMessageLocale_data();
    void loadSetsCurrentMessageLocale();
    void initializeMessages_data();
    void initializeMessages();
    void lookupUsesRegisteredCatalogueOrLanguagePart();
    void localeChoice_data();
    void localeChoice();
    void delegate();
};

// Qt Test calls this before each test and each data row, but a _data slot runs ahead of it. The
// accessor texts gathered in quotedTexts_data are therefore read under whatever locale is current
// at that moment.
void TstCatalogue::init() {
    S::load(Locale(QStringLiteral("de")));
}

void TstCatalogue::quotedTexts_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("accessorText");
    QTest::addColumn<QString>("expected");

    // Every text a screen or list shows, as the screens quote it. The accessor is
    // read here too, so a wrong key behind an accessor shows up.
    const S s;
// Makes one row out of an accessor: QUOTED(active, "Aktiv") is named active and holds the key from
// catalogueKeyName, the result of s.active() and the expected text. The key is copied with its
// length, so nothing depends on a closing zero. A long text may be split into adjacent literals,
// which the compiler joins.
#define QUOTED(accessor, text)                                                                               \
    QTest::newRow(#accessor) << QString::fromLatin1(catalogueKeyName(#accessor).data(),                      \
                                                    qsizetype(catalogueKeyName(#accessor).size()))           \
                             << s.accessor() << QStringLiteral(text)
    QUOTED(active, "Aktiv");
    QUOTED(actualPassword, "Aktuelles Passwort");
    QUOTED(actualRoomTemperature, "Raum-Isttemperatur:");
    QUOTED(actVentilationLevel, "Akt. Lüftungsstufe:");
    QUOTED(actVentilationLevelDesc, "Zeigt den aktuellen Betriebszustand an.");
    QUOTED(addDevice, "Lüftungsgerät hinzufügen");
    QUOTED(airDamperState, "Zustand Luftklappe:");
    QUOTED(airInletDevice, "Lufteintritt Gerät");
    QUOTED(airLevelShiftLS1, "Luftstufen Verschiebung LS1:");
    QUOTED(airLevelShiftLS2, "Luftstufen Verschiebung LS2:");
    QUOTED(assume, "Übernehmen");
    QUOTED(automatic, "Automatik");
    QUOTED(basicVentilation, "Grundlüftung");
    QUOTED(bdeMini, "Bedienteil Mini");
    QUOTED(bdeSmart, "Bedienteil Smart");
    QUOTED(bdeTouch, "Bedienteil Touch");
    QUOTED(bypass, "Bypass");
    QUOTED(bypassDesc, "aktiv: Umgehung des Wärmetauschers, inaktiv: Wärmetauscher in Betrieb");
    QUOTED(bypassSwitchingTemperature, "Bypass Schalttemperatur:");
    QUOTED(cancel, "Abbrechen");
    QUOTED(change, "Wechseln");
    QUOTED(changePassword, "Passwort ändern");
    QUOTED(changeUserMode, "Benutzermodus ändern");
    QUOTED(choose, "Auswahl");
    QUOTED(conditionFindVentilationUnits, "Stellen Sie sicher, dass sich das Gerät im gleichen lokalen "
                                          "Netzwerk befindet wie das mobile Endgerät.");
    QUOTED(conditions, "Voraussetzungen");
    QUOTED(confirmPassword, "Passwort bestätigen");
    QUOTED(continuousVentilationLevel3, "Dauer Lüftungsstufe 3:");
    QUOTED(couple, "Koppeln");
    QUOTED(days, "Tag(e)");
    QUOTED(deleteAccount, "Konto löschen");
    QUOTED(deviceInSameNetwork,
           "Das mobile Endgerät befindet sich im gleichen lokalen Netzwerk, wie das Gerät?");
    QUOTED(deviceOn, "Gerät ist eingeschalten?");
    QUOTED(deviceSn, "Vel50er Geräte mit einer Seriennummer kleiner als 23040290 sowie Vel80/90er Geräte mit "
                     "einer Seriennummer kleiner als 23030056 können momentan noch nicht über die App "
                     "gesteuert werden. Die Umsetzung ist noch in Arbeit.");
    QUOTED(email, "E-Mail");
    QUOTED(enterToken, "Token eingeben");
    QUOTED(error, "Fehler");
    QUOTED(errorCauseDeviceNoInternetDesc,
           "Überprüfen Sie, ob das Lüftungsgerät eine Verbindung zum Internet hat.");
    QUOTED(errorCauseInternetDesc, "Überprüfen Sie ihre Internetverbindung am mobilen Endgerät.");
    QUOTED(errorCauses, "Fehlerursachen");
    // Where a label has a colon, it is part of the catalogue text, so a screen must not add its
    // own. Abluft and Zuluft have one, Außenluft has none.
    QUOTED(exhaustAir, "Abluft:");
    QUOTED(filterChangeDeviceFilter, "Filterwechsel Gerätefilter:");
    QUOTED(filterLife, "Filterstandzeit:");
    QUOTED(filterLifeDesc, "Gibt an, in welchem Intervall die Filter gewechselt werden müssen.");
    QUOTED(forgotPassword, "Passwort vergessen?");
    QUOTED(high, "Hoch");
    QUOTED(home, "Home");
    QUOTED(humidityLimitLS2, "Feuchte Grenzwert LS2:");
    QUOTED(humidityLimitLS3, "Feuchte Grenzwert LS3:");
    QUOTED(inactive, "Inaktiv");
    QUOTED(internalRelativeAirHumidity, "Rel. Feuchte intern:");
    QUOTED(internalRelativeAirHumidityDesc,
           "Gibt an, welche Luftfeuchte im Haus vorhanden ist (gemessen in der Abluft).");
    QUOTED(language, "Sprache:");
    QUOTED(lastTimeUpdated, "Zuletzt aktualisiert am");
    QUOTED(loadingStateSaveChanges, "Änderungen werden gespeichert...");
    // The key named locale is an ordinary text too. The es catalogue holds the same texts as the
    // German one, so this reads de there as well and can't tell which locale is current;
    // currentMessageLocale() does that.
    QUOTED(locale, "de");
    QUOTED(localeDesc, "Deutsch");
    QUOTED(login, "Login");
    QUOTED(logout, "Abmelden");
    QUOTED(low, "Gering");
    QUOTED(manual, "Manuell");
    QUOTED(middle, "Mittel");
    QUOTED(months, "Monat(e)");
    QUOTED(myProfile, "Mein Profil");
    QUOTED(necessary, "Notwendig");
    QUOTED(newPassword, "Neues Passwort");
    QUOTED(newPasswordSaved, "Das Passwort wurde erfolgreich geändert.");
    QUOTED(off, "Aus");
    QUOTED(ok, "Ok");
    QUOTED(operationMode, "Betriebsart:");
    QUOTED(operationModeDesc, "Gibt an, in welchem Modus die Lüftung läuft.");
    QUOTED(outdoorAir, "Außenluft");
    QUOTED(pairingDevice, "Lüftungsgerät koppeln");
    QUOTED(pairingToken, "Pairing Token");
    QUOTED(password, "Passwort");
    QUOTED(possibleErrorCauses, "Mögliche Fehlerursachen");
    // register is a C++ keyword and can't name a method, so the accessor has an underscore that
    // catalogueKeyName must take away to reach the catalogue's key.
    QUOTED(register_, "Registrieren");
    QUOTED(remainingFilterLife, "Restlaufzeit Filter:");
    QUOTED(resetPassword, "Passwort zurücksetzen");
    QUOTED(resetPasswordInformation,
           "Wenn Sie mit Ok bestätigen, wird Ihnen ein Authentifizierungscode auf Ihre E-Mail Adresse "
           "gesendet, mit dem Sie das Passwort zurücksetzen können.");
    QUOTED(resetPasswordProcess, "Passwort wird zurückgesetzt...");
    QUOTED(resetPasswordQuestion, "Passwort zurücksetzen?");
    QUOTED(room, "Raum");
    QUOTED(rotationalSpeed, "Drehzahl Ventilator:");
    QUOTED(saveChanges, "Änderungen übernehmen");
    QUOTED(saveUserdata, "Benutzerdaten speichern");
    QUOTED(searchForVentilationUnits, "Suche nach Lüftungsgeräten im lokalen Netzwerk");
    QUOTED(selectBDE, "Bedienteil auswählen");
    QUOTED(sensorSensivity, "Sensorempfindlichkeit:");
    QUOTED(setRoomTemperature, "Raum-Solltemperatur:");
    QUOTED(settings, "Einstellungen");
    QUOTED(startSearching, "Suche starten");
    QUOTED(successful, "Erfolgreich");
    QUOTED(successfulResetPassword, "Passwort wurde erfolgreich zurückgesetzt.");
    QUOTED(supplyAir, "Zuluft:");
    QUOTED(temperature, "Temperaturen:");
    QUOTED(timeProgram, "Zeitprogramm");
    QUOTED(token, "Authentifizierungscode");
    QUOTED(tryAgainAfterCheckingConditions, "Voraussetzungen geprüft, nochmals versuchen.");
    QUOTED(userMode, "Benutzermodus");
    QUOTED(userModeDesc, "Die App kann in zwei verschiedenen Modi betrieben werden. Im Standardmodus werden "
                         "nur die notwendigsten Parameter angezeigt. Bei Verwendung des Expertenmodus wird "
                         "ein Grundwissen über die Lüftungssteuerung vorausgesetzt.");
    QUOTED(userModeExpert, "Experte");
    QUOTED(userModeStandard, "Standard");
    QUOTED(ventilationLevel, "Lüftungsstufe:");
    QUOTED(ventilationLevel1, "Lüftungsstufe 1");
    QUOTED(ventilationLevel2, "Lüftungsstufe 2");
    QUOTED(ventilationLevel3, "Lüftungsstufe 3");
    QUOTED(vocValueInternal, "Voc-Wert intern:");
    QUOTED(vocValueInternalDesc,
           "Gibt an, welche Luftqualität im Haus vorhanden ist (gemessen in der Abluft).");
#undef QUOTED
}

// Reads one text in three ways: through the accessor, through S::text with the key, and straight
// from the German catalogue. The last one goes past the current locale and the fallback, so it
// shows that the text is really stored under this key. A missing key would give an optional
// without a value, which differs even from an empty text.
void TstCatalogue::quotedTexts() {
    QFETCH(QString, key);
    QFETCH(QString, accessorText);
    QFETCH(QString, expected);
    QCOMPARE(accessorText, expected);
    QCOMPARE(S::text(key), expected);
    QCOMPARE(messagesDe().lookupMessage(key), std::optional<QString>(expected));
}

void TstCatalogue::catalogueHasAllKeys() {
    const QStringList &keys = S::keys();
    // A new text means raising all three numbers: the key list, the same list without duplicates,
    // and the German catalogue. If a key is added in one place and forgotten in the other, the
    // counts part.
    QCOMPARE(keys.size(), 139);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 139);
    QCOMPARE(messagesDe().messages().size(), 139);
    for (const QString &key : keys) {
        // Trimming makes a text of nothing but blanks count as missing. This covers the keys that
        // have no row in quotedTexts_data.
        QVERIFY2(!S::text(key).trimmed().isEmpty(), qPrintable(key));
        QVERIFY(S::hasKey(key));
    }
    // A key that is a C++ keyword keeps its name in the catalogue.
    QVERIFY(keys.contains(QStringLiteral("register")));
    QVERIFY(!keys.contains(QStringLiteral("register_")));
    QCOMPARE(S().register_(), QStringLiteral("Registrieren"));
    QCOMPARE(S().choose(), QStringLiteral("Auswahl"));
    QCOMPARE(S().locale(), QStringLiteral("de"));
}

void TstCatalogue::germanAndSpanishAreIdentical() {
    QCOMPARE(messagesEs().localeName(), QStringLiteral("es"));
    QCOMPARE(messagesDe().localeName(), QStringLiteral("de"));
    QCOMPARE(messagesEs().messages(), messagesDe().messages());

    // The German texts have to be collected before S::load switches to es, because S::text follows
    // the current locale. Collected afterwards, the loop below would compare the Spanish texts
    // with themselves.
    QHash<QString, QString> german;
    for (const QString &key : S::keys())
        german.insert(key, S::text(key));
    S::load(Locale(QStringLiteral("es")));
    QCOMPARE(currentMessageLocale(), QStringLiteral("es"));
    for (const QString &key : S::keys())
        QCOMPARE(S::text(key), german.value(key));
    QCOMPARE(S::of().filterLife(), QStringLiteral("Filterstandzeit:"));
}

void TstCatalogue::unknownKeyGivesEmptyTextAndWarning() {
    // The expected warning must be announced before the call that causes it. Qt Test then swallows
    // the message, and fails the test if it never arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("unknown catalogue key.*noSuchKey")));
    QCOMPARE(S::text(QStringLiteral("noSuchKey")), QString());
    QVERIFY(!S::hasKey(QStringLiteral("noSuchKey")));
}

void TstCatalogue::localeName_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<std::optional<QString>>("country");
    QTest::addColumn<QString>("name");

    QTest::newRow("language only") << "de" << std::optional<QString>() << "de";
    // An optional that holds an empty string must count as no country; otherwise the name would
    // end in a bare underscore, as "es_".
    QTest::newRow("empty country is no country") << "es" << std::optional<QString>(QString()) << "es";
    QTest::newRow("language and country") << "de" << std::optional<QString>(u"AT"_qs) << "de_AT";
    QTest::newRow("canonical case") << "DE" << std::optional<QString>(u"at"_qs) << "de_AT";
    // Old language codes are replaced by their present ones, so a device that still reports iw
    // gets the same name as one that reports he. The row with IL shows that the replacement also
    // works next to a country.
    QTest::newRow("iw is he") << "iw" << std::optional<QString>() << "he";
    QTest::newRow("in is id") << "in" << std::optional<QString>() << "id";
    QTest::newRow("ji is yi") << "ji" << std::optional<QString>() << "yi";
    QTest::newRow("mo is ro") << "mo" << std::optional<QString>() << "ro";
    QTest::newRow("deprecated language with country") << "iw" << std::optional<QString>(u"IL"_qs) << "he_IL";
    // Withdrawn country codes are replaced in the same way, while the language beside them stays
    // as it is.
    QTest::newRow("BU is MM") << "my" << std::optional<QString>(u"BU"_qs) << "my_MM";
    QTest::newRow("DD is DE") << "de" << std::optional<QString>(u"DD"_qs) << "de_DE";
    QTest::newRow("FX is FR") << "fr" << std::optional<QString>(u"FX"_qs) << "fr_FR";
    QTest::newRow("TP is TL") << "pt" << std::optional<QString>(u"TP"_qs) << "pt_TL";
    QTest::newRow("YD is YE") << "ar" << std::optional<QString>(u"YD"_qs) << "ar_YE";
    // The lower-case zr shows that the replacement must not depend on case: zr counts as ZR and
    // becomes CD.
    QTest::newRow("ZR is CD") << "fr" << std::optional<QString>(u"zr"_qs) << "fr_CD";
}

void TstCatalogue::localeName() {
    QFETCH(QString, language);
    QFETCH(std::optional<QString>, country);
    QFETCH(QString, name);
    QCOMPARE(localeNameOf(Locale(language, country)), name);
}

void TstCatalogue::loadSetsCurrentMessageLocale_data() {
    QTest::addColumn<QString>("localeText");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("registered");

    QTest::newRow("de") << "de"
                        << "de" << true;
    QTest::newRow("es") << "es"
                        << "es" << true;
    // The current locale keeps its country although the texts come from the catalogue of its
    // language part. It names what was asked for, not the catalogue that answers.
    QTest::newRow("de_AT through its language part") << "de_AT"
                                                     << "de_AT" << true;
    QTest::newRow("'-' read as '_'") << "de-CH"
                                     << "de_CH" << true;
    QTest::newRow("iw is he and has no catalogue") << "iw"
                                                   << "he" << false;
    QTest::newRow("fr has no catalogue") << "fr_FR"
                                         << "fr_FR" << false;
}

void TstCatalogue::loadSetsCurrentMessageLocale() {
    QFETCH(QString, localeText);
    QFETCH(QString, current);
    QFETCH(bool, registered);

    S::load(Locale::fromName(localeText));
    QCOMPARE(currentMessageLocale(), current);
    // Asks the lookup itself, which gives no value when neither the full name nor the language
    // part has a catalogue. For fr_FR that is the case, and the German text seen below comes from
    // the fallback in S.
    QCOMPARE(messageLookup().lookupMessage(QStringLiteral("off"), current).has_value(), registered);
    QVERIFY(S::maybeOf() != nullptr);
    // With or without a catalogue, the screens get the German texts.
    QCOMPARE(S::of().off(), QStringLiteral("Aus"));
    QCOMPARE(S::of().locale(), QStringLiteral("de"));
}

// The result tells whether a catalogue can serve the name, directly or through its language part.
// So es_MX is true by way of es, and de-at by way of de once the hyphen is read as a separator.
void TstCatalogue::initializeMessages_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");

    QTest::newRow("de") << "de" << true;
    QTest::newRow("es") << "es" << true;
    QTest::newRow("canonical form") << "ES" << true;
    QTest::newRow("language part") << "es_MX" << true;
    QTest::newRow("language part after '-'") << "de-at" << true;
    QTest::newRow("english") << "en" << false;
    QTest::newRow("hebrew") << "he" << false;
    QTest::newRow("empty") << "" << false;
    // Containing "de" somewhere is not enough; the language part itself has to match a catalogue.
    QTest::newRow("hostile text") << "../../de; DROP" << false;
}

void TstCatalogue::initializeMessages() {
    QFETCH(QString, name);
    QFETCH(bool, result);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::initializeMessages(name), result);
}

void TstCatalogue::lookupUsesRegisteredCatalogueOrLanguagePart() {
    // A catalogue of our own with a text that differs from the built-in one shows
    // whether the accessor really asks the catalogue of the current locale.
    static const MessageLookupByLibrary probe(QStringLiteral("xx"),
                                              {{QStringLiteral("off"), QStringLiteral("OFF")}});
    // addLocale gets a pointer, and nothing here takes xx out again. The catalogue is therefore
    // static, which keeps the pointer valid until the process ends.
    messageLookup().addLocale(QStringLiteral("xx"), &probe);

    setCurrentMessageLocale(QStringLiteral("xx"));
    QCOMPARE(S().off(), QStringLiteral("OFF"));
    QCOMPARE(S::text(QStringLiteral("off")), QStringLiteral("OFF"));
    // A key the catalogue lacks falls back to the built-in German text.
    QCOMPARE(S().manual(), QStringLiteral("Manuell"));

    // No catalogue is registered as xx_YY, so OFF can come only through the language part xx.
    setCurrentMessageLocale(QStringLiteral("xx_YY"));
    QCOMPARE(S().off(), QStringLiteral("OFF"));

    // Neither zz nor a language part of it has a catalogue, so the built-in text must return and
    // OFF must not linger from the locale before. The slot ends with zz set, which init() undoes
    // for the next test.
    setCurrentMessageLocale(QStringLiteral("zz"));
    QCOMPARE(S().off(), QStringLiteral("Aus"));
}

void TstCatalogue::localeChoice_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("German") << "de"
                            << "de";
    QTest::newRow("Austrian German") << "de_AT"
                                     << "de";
    QTest::newRow("Spanish") << "es"
                             << "es";
    QTest::newRow("Mexican Spanish") << "es_MX"
                                     << "es";
    // A language without a catalogue leads to German, the first of the supported locales. Hebrew,
    // French and an empty device locale take the same way.
    QTest::newRow("English") << "en_US"
                             << "de";
    QTest::newRow("French") << "fr"
                            << "de";
    QTest::newRow("iw is Hebrew") << "iw"
                                  << "de";
    QTest::newRow("upper case language") << "ES"
                                         << "es";
    QTest::newRow("empty") << ""
                           << "de";
}

void TstCatalogue::localeChoice() {
    QFETCH(QString, device);
    QFETCH(QString, chosen);
    const Locale locale = resolveAppLocale(Locale::fromName(device));
    QCOMPARE(locale.languageCode, chosen);
    // The chosen locale is one of the supported ones and has no country, so de_AT becomes plain
    // de. S::load differs here: given de_AT, it keeps the country in the current locale.
    QVERIFY(!locale.hasCountry());
}

void TstCatalogue::delegate() {
    const AppLocalizationDelegate delegate;
    // Support is decided by the language alone; a country neither helps nor harms.
    QVERIFY(delegate.isSupported(Locale(QStringLiteral("de"))));
    QVERIFY(delegate.isSupported(Locale(QStringLiteral("es"), QStringLiteral("ES"))));
    QVERIFY(delegate.isSupported(Locale(QStringLiteral("de"), QStringLiteral("AT"))));
    QVERIFY(!delegate.isSupported(Locale(QStringLiteral("en"))));
    QVERIFY(!delegate.isSupported(Locale(QStringLiteral("iw"))));
    QVERIFY(!delegate.shouldReload(AppLocalizationDelegate()));

    QCOMPARE(supportedLocales().size(), 2);
    QCOMPARE(supportedLocales().at(0).languageCode, QStringLiteral("de"));
    QCOMPARE(supportedLocales().at(1).languageCode, QStringLiteral("es"));

    // load returns an S and also sets the shared locale, in canonical spelling: the country es
    // becomes ES. The returned object then reads the es catalogue, whose text for cancel is the
    // German one.
    const S loaded = delegate.load(Locale(QStringLiteral("es"), QStringLiteral("es")));
    QCOMPARE(currentMessageLocale(), QStringLiteral("es_ES"));
    QCOMPARE(loaded.cancel(), QStringLiteral("Abbrechen"));
}

// The slots run in one process, one after the other, which is why a locale set in one would reach
// the next without init().
QTEST_GUILESS_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
