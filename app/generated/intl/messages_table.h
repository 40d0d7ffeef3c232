/*
 * Supplies the message list as a macro that applies another macro, X, to every entry. l10n.h
 * passes one that declares the accessors of S, and messages_all.cpp passes one that fills the key
 * list and the text hash, so a new line here reaches both. The entry order becomes the key order.
 * Every entry but the last must end in a backslash with nothing after it, and a // comment between
 * entries would swallow the rest of the list. Accessors must be unique, since S declares a member
 * for each, and texts must be plain string literals.
 */
#pragma once

#include <string_view>

// The text catalogue of the screens: every key with its German text. Both language
// catalogues ("de" and "es") and the built-in defaults of the accessors of S are
// generated from this one list, so they can never drift apart. The interface is
// German in every language; the "es" catalogue repeats the German texts.
//
// X(accessor, text): the accessor is named like the key. A key that is a C++
// keyword gets a trailing underscore on its accessor ("register" -> register_());
// the key itself keeps its name (see catalogueKeyName).

// clang-format off
#define VEL_CATALOGUE_MESSAGES(X) \
    X(accountActive, "Konto ist aktiviert") \
    X(active, "Aktiv") \
    X(actualPassword, "Aktuelles Passwort") \
    X(actualRoomTemperature, "Raum-Isttemperatur:") \
    X(actVentilationLevel, "Akt. Lüftungsstufe:") \
    X(actVentilationLevelDesc, "Zeigt den aktuellen Betriebszustand an.") \
    X(add, "Hinzufügen") \
    X(addDevice, "Lüftungsgerät hinzufügen") \
    X(airDamper, "Luftklappe") \
    X(airDamperState, "Zustand Luftklappe:") \
    X(airDamperStateDesc, "Zeigt an, ob sich die Luftklappe im Tagbetrieb oder im Nachtbetrieb befindet.") \
    X(airInletDevice, "Lufteintritt Gerät") \
    X(airLevelShiftLS1, "Luftstufen Verschiebung LS1:") \
    X(airLevelShiftLS2, "Luftstufen Verschiebung LS2:") \
    X(assume, "Übernehmen") \
    X(automatic, "Automatik") \
    X(bad, "Schlecht") \
    X(basicVentilation, "Grundlüftung") \
    X(bdeMini, "Bedienteil Mini") \
    X(bdeSmart, "Bedienteil Smart") \
    X(bdeTouch, "Bedienteil Touch") \
    X(bypass, "Bypass") \
    X(bypassDesc, "aktiv: Umgehung des Wärmetauschers, inaktiv: Wärmetauscher in Betrieb") \
    X(bypassSwitchingTemperature, "Bypass Schalttemperatur:") \
    X(cancel, "Abbrechen") \
    X(change, "Wechseln") \
    X(changePassword, "Passwort ändern") \
    X(changeUserMode, "Benutzermodus ändern") \
    X(choose, "Auswahl") \
    X(conditionFindVentilationUnits, "Stellen Sie sicher, dass sich das Gerät im gleichen lokalen Netzwerk befindet wie das mobile Endgerät.") \
    X(conditions, "Voraussetzungen") \
    X(confirmPassword, "Passwort bestätigen") \
    X(continuousVentilationLevel3, "Dauer Lüftungsstufe 3:") \
    X(couple, "Koppeln") \
    X(currentValue, "Aktuelle Werte") \
    X(days, "Tag(e)") \
    X(deleteAccount, "Konto löschen") \
    X(deviceHasIPAddress, "Gerät hat eine IP Adresse sowie eine Verbindung ins Internet?") \
    X(deviceInSameNetwork, "Das mobile Endgerät befindet sich im gleichen lokalen Netzwerk, wie das Gerät?") \
    X(deviceOn, "Gerät ist eingeschalten?") \
    X(deviceSn, "Vel50er Geräte mit einer Seriennummer kleiner als 23040290 sowie Vel80/90er Geräte mit einer Seriennummer kleiner als 23030056 können momentan noch nicht über die App gesteuert werden. Die Umsetzung ist noch in Arbeit.") \
    X(email, "E-Mail") \
    X(english, "Englisch") \
    X(enterToken, "Token eingeben") \
    X(error, "Fehler") \
    X(errorCauseDeviceNoInternetDesc, "Überprüfen Sie, ob das Lüftungsgerät eine Verbindung zum Internet hat.") \
    X(errorCauseInternetDesc, "Überprüfen Sie ihre Internetverbindung am mobilen Endgerät.") \
    X(errorCauses, "Fehlerursachen") \
    X(exhaustAir, "Abluft:") \
    X(filterChange, "Filterwechsel") \
    X(filterChangeDeviceFilter, "Filterwechsel Gerätefilter:") \
    X(filterLife, "Filterstandzeit:") \
    X(filterLifeDesc, "Gibt an, in welchem Intervall die Filter gewechselt werden müssen.") \
    X(findOutIpAddress, "IP-Adresse ermitteln") \
    X(followUpTimeVentilationLevel3, "Nachlaufzeit Lüftungsstufe 3:") \
    X(forgotPassword, "Passwort vergessen?") \
    X(generateToken, "Pairing Token generieren") \
    X(generateTokenDesc, "Erzeugen Sie am Bedienteil einen Pairing Token und geben Sie ihn anschließend in der App ein.") \
    X(german, "Deutsch") \
    X(good, "Gut") \
    X(high, "Hoch") \
    X(home, "Home") \
    X(humidityLimitLS2, "Feuchte Grenzwert LS2:") \
    X(humidityLimitLS3, "Feuchte Grenzwert LS3:") \
    X(inactive, "Inaktiv") \
    X(internalRelativeAirHumidity, "Rel. Feuchte intern:") \
    X(internalRelativeAirHumidityDesc, "Gibt an, welche Luftfeuchte im Haus vorhanden ist (gemessen in der Abluft).") \
    X(kilnOperation, "Kaminofenbetrieb") \
    X(language, "Sprache:") \
    X(lastTimeUpdated, "Zuletzt aktualisiert am") \
    X(loadingStateSaveChanges, "Änderungen werden gespeichert...") \
    X(locale, "de") \
    X(localeDesc, "Deutsch") \
    X(login, "Login") \
    X(logout, "Abmelden") \
    X(low, "Gering") \
    X(manual, "Manuell") \
    X(middle, "Mittel") \
    X(months, "Monat(e)") \
    X(myProfile, "Mein Profil") \
    X(necessary, "Notwendig") \
    X(newPassword, "Neues Passwort") \
    X(newPasswordSaved, "Das Passwort wurde erfolgreich geändert.") \
    X(no, "Nein") \
    X(off, "Aus") \
    X(ok, "Ok") \
    X(on, "Ein") \
    X(operationMode, "Betriebsart:") \
    X(operationModeDesc, "Gibt an, in welchem Modus die Lüftung läuft.") \
    X(outdoorAir, "Außenluft") \
    X(pairingDevice, "Lüftungsgerät koppeln") \
    X(pairingToken, "Pairing Token") \
    X(pairWithControlPanel, "Mit Bedienteil koppeln") \
    X(password, "Passwort") \
    X(possibleErrorCauses, "Mögliche Fehlerursachen") \
    X(pushNotification, "Push-Benachrichtigungen") \
    X(register_, "Registrieren") \
    X(registerNow, "Jetzt registrieren") \
    X(remainingFilterLife, "Restlaufzeit Filter:") \
    X(remainingFilterLifeDesc, "Gibt an, wann die Filter das nächste Mal gewechselt werden müssen.") \
    X(resetPassword, "Passwort zurücksetzen") \
    X(resetPasswordInformation, "Wenn Sie mit Ok bestätigen, wird Ihnen ein Authentifizierungscode auf Ihre E-Mail Adresse gesendet, mit dem Sie das Passwort zurücksetzen können.") \
    X(resetPasswordProcess, "Passwort wird zurückgesetzt...") \
    X(resetPasswordQuestion, "Passwort zurücksetzen?") \
    X(room, "Raum") \
    X(rotationalSpeed, "Drehzahl Ventilator:") \
    X(saveChanges, "Änderungen übernehmen") \
    X(saveUserdata, "Benutzerdaten speichern") \
    X(searchForVentilationUnits, "Suche nach Lüftungsgeräten im lokalen Netzwerk") \
    X(selectBDE, "Bedienteil auswählen") \
    X(sensorSensivity, "Sensorempfindlichkeit:") \
    X(setRoomTemperature, "Raum-Solltemperatur:") \
    X(settings, "Einstellungen") \
    X(shockVentilation, "Stoßlüftung") \
    X(spanish, "Spanisch") \
    X(startSearching, "Suche starten") \
    X(successful, "Erfolgreich") \
    X(successfulResetPassword, "Passwort wurde erfolgreich zurückgesetzt.") \
    X(supplyAir, "Zuluft:") \
    X(temperature, "Temperaturen:") \
    X(timeProgram, "Zeitprogramm") \
    X(timeProgramDesc, "Zeigt das Zeitprogramm der Lüftungsstufen an.") \
    X(token, "Authentifizierungscode") \
    X(tryAgainAfterCheckingConditions, "Voraussetzungen geprüft, nochmals versuchen.") \
    X(userMode, "Benutzermodus") \
    X(userModeDesc, "Die App kann in zwei verschiedenen Modi betrieben werden. Im Standardmodus werden nur die notwendigsten Parameter angezeigt. Bei Verwendung des Expertenmodus wird ein Grundwissen über die Lüftungssteuerung vorausgesetzt.") \
    X(userModeExpert, "Experte") \
    X(userModeNode, "HINWEIS: Es wird empfohlen nach dem Ändern des Benutzermodus, die App neu zu starten") \
    X(userModeStandard, "Standard") \
    X(ventilationLevel, "Lüftungsstufe:") \
    X(ventilationLevel1, "Lüftungsstufe 1") \
    X(ventilationLevel2, "Lüftungsstufe 2") \
    X(ventilationLevel3, "Lüftungsstufe 3") \
    X(vocSensitivityMediumLS1, "VOC Empf. Mittel LS1:") \
    X(vocSensitivityMediumLS2, "VOC Empf. Mittel LS2:") \
    X(vocSensitivityMediumLS3, "VOC Empf. Mittel LS3:") \
    X(vocValueInternal, "Voc-Wert intern:") \
    X(vocValueInternalDesc, "Gibt an, welche Luftqualität im Haus vorhanden ist (gemessen in der Abluft).") \
    X(yes, "Ja")
// clang-format on

// The key of an accessor name: the name without the underscore that keeps a key
// clear of a C++ keyword.
constexpr std::string_view catalogueKeyName(std::string_view accessor) {
    // Exactly one underscore is cut: "register_" has 9 characters and gives the first 8,
    // "register", while "email" comes back unchanged and "x__" would keep one underscore. An empty
    // name does not end in an underscore, so size() - 1 cannot wrap around. The result is a view
    // into the caller's characters with no terminator at its new end, so it must be read with its
    // size and must not outlive them; string literals, as messages_all.cpp passes, last for the
    // whole program. Being constexpr, it lets the key be computed at compile time.
    return accessor.ends_with('_') ? accessor.substr(0, accessor.size() - 1) : accessor;
}
