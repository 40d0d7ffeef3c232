#pragma once

#include "generated/intl/messages_table.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// A locale as the catalogue is asked for it: a language code and, optionally, a
// country code ("de", "de_AT").
struct Locale {
    QString languageCode;
    std::optional<QString> countryCode;

    Locale() = default;
    explicit Locale(QString language, std::optional<QString> country = std::nullopt)
        : languageCode(std::move(language))
        , countryCode(std::move(country)) {}

    // Reads "de", "de_AT" or "de-AT"; parts after the country are ignored.
    static Locale fromName(const QString &name);
    // The language and country of a Qt locale (the system's, usually).
    static Locale fromQLocale(const QLocale &locale);

    bool hasCountry() const { return countryCode && !countryCode->isEmpty(); }
    // The language code with a deprecated code replaced by its current one.
    QString currentLanguageCode() const;

    bool operator==(const Locale &other) const = default;
};

// The locale name under which the catalogue of a locale is loaded: language code,
// or language and country joined by "_", deprecated codes replaced, canonical case.
QString localeNameOf(const Locale &locale);

// The text catalogue of the screens. One accessor per key gives the key's text in
// the current message locale, or the built-in German text when that locale has no
// catalogue. An S holds nothing else: every S gives the same texts.
class S {
public:
    // The S in force. Asking before a catalogue was loaded is a programming error.
    static const S &of();
    // The S in force, or nullptr before the first load.
    static const S *maybeOf();
    // Computes the locale name, registers its catalogue (when there is one), makes
    // it the current message locale and returns the S now in force.
    static S load(const Locale &locale);

    // The text of a key given by name (for the UI layer); an unknown key gives an
    // empty text and a warning in the log.
    static QString text(const QString &key);
    static bool hasKey(const QString &key);
    // All keys, in catalogue order.
    static const QStringList &keys();

#define VEL_DECLARE_ACCESSOR(accessor, text) QString accessor() const;
    VEL_CATALOGUE_MESSAGES(VEL_DECLARE_ACCESSOR)
#undef VEL_DECLARE_ACCESSOR

    S() = default;

private:
    static QString message(const QString &key, const QString &builtInText);
};

// Loads S for the locale the UI toolkit resolved.
class AppLocalizationDelegate {
public:
    bool isSupported(const Locale &locale) const;
    S load(const Locale &locale) const;
    // The catalogue never changes at run time, so a rebuilt delegate never reloads.
    bool shouldReload(const AppLocalizationDelegate &old) const;
};

// The locales the app supports, in order of preference: "de", "es".
const QList<Locale> &supportedLocales();

// The locale used for a device locale: the supported locale with the device's
// language (deprecated codes replaced), otherwise German.
Locale resolveAppLocale(const Locale &deviceLocale);
