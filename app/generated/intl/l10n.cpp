/*
 * Loads the text catalogue for a locale and serves its texts. S::load() turns the locale into a
 * canonical name, has the messages initialised and records that name; each accessor then looks its
 * key up under the recorded name and falls back to the built-in text. S::of() may be used only
 * after a load. The locale functions at the end choose among the supported languages.
 */
#include "generated/intl/l10n.h"

#include "generated/intl/intl_locale.h"
#include "generated/intl/message_lookup.h"
#include "generated/intl/messages_all.h"

#include <QLoggingCategory>

#include <string_view>

Q_LOGGING_CATEGORY(lcIntl, "vel.intl", QtInfoMsg)

namespace {

bool s_loaded = false;

} // namespace

// Splits "de-AT" into language "de" and country "AT"; "de" and "de_" give no country. Case is left
// alone here and is folded by currentLanguageCode() and localeNameOf().
Locale Locale::fromName(const QString &name) {
    QString normalized = name.trimmed();
    normalized.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QStringList parts = normalized.split(QLatin1Char('_'));
    Locale locale(parts.value(0));
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        locale.countryCode = parts.at(1);
    return locale;
}

Locale Locale::fromQLocale(const QLocale &locale) {
    return fromName(locale.name());
}

QString Locale::currentLanguageCode() const {
    return replaceDeprecatedLanguageCode(languageCode);
}

// Both codes are modernised before joining: language "iw" with country "il" gives "he_IL".
QString localeNameOf(const Locale &locale) {
    QString name = locale.currentLanguageCode();
    if (locale.hasCountry())
        name += QLatin1Char('_') + replaceDeprecatedCountryCode(*locale.countryCode);
    return canonicalizedLocale(name);
}

const S &S::of() {
    if (!s_loaded)
        qFatal("S::of(): no text catalogue has been loaded");
    // The object stands for whichever catalogue is current: texts are looked up at the time of the
    // call, so a reference taken earlier follows a later load().
    static const S inForce;
    return inForce;
}

const S *S::maybeOf() {
    return s_loaded ? &of() : nullptr;
}

S S::load(const Locale &locale) {
    const QString name = localeNameOf(locale);
    // A missing catalogue is no failure: the name is still recorded and the texts count as loaded,
    // with message() falling back to the built-in ones.
    if (!initializeMessages(name))
        qCDebug(lcIntl) << "no catalogue for locale" << name << "- using the built-in texts";
    setCurrentMessageLocale(name);
    s_loaded = true;
    return S();
}

QString S::message(const QString &key, const QString &builtInText) {
    return messageLookup().lookupMessage(key, currentMessageLocale()).value_or(builtInText);
}

// An unknown key yields a warning and an empty text, whereas a known key without a translation
// yields its built-in text.
QString S::text(const QString &key) {
    const auto &builtIn = catalogueMessages();
    const auto it = builtIn.constFind(key);
    if (it == builtIn.constEnd()) {
        qCWarning(lcIntl) << "unknown catalogue key" << key;
        return {};
    }
    return message(key, *it);
}

bool S::hasKey(const QString &key) {
    return catalogueMessages().contains(key);
}

const QStringList &S::keys() {
    return catalogueKeys();
}

// The key is derived from the accessor's name at compile time, so renaming an accessor changes the
// key it looks up. The text must be a string literal, as QStringLiteral requires.
#define VEL_DEFINE_ACCESSOR(accessor, text)                                                                  \
    QString S::accessor() const {                                                                            \
        constexpr std::string_view key = catalogueKeyName(#accessor);                                        \
        return message(QString::fromLatin1(key.data(), qsizetype(key.size())), QStringLiteral(text));        \
    }
VEL_CATALOGUE_MESSAGES(VEL_DEFINE_ACCESSOR)
#undef VEL_DEFINE_ACCESSOR

bool AppLocalizationDelegate::isSupported(const Locale &locale) const {
    // Only the language counts: "de_AT" is supported, "fr_FR" is not.
    const QString language = locale.currentLanguageCode();
    for (const Locale &supported : supportedLocales()) {
        if (supported.languageCode == language)
            return true;
    }
    return false;
}

S AppLocalizationDelegate::load(const Locale &locale) const {
    return S::load(locale);
}

bool AppLocalizationDelegate::shouldReload(const AppLocalizationDelegate &) const {
    return false;
}

const QList<Locale> &supportedLocales() {
    static const QList<Locale> locales{Locale(QStringLiteral("de")), Locale(QStringLiteral("es"))};
    return locales;
}

// "es_MX" resolves to plain "es" and "fr_FR" to "de"; the device's country is dropped. The last
// return is reached only if "de" leaves the list, which must never be empty.
Locale resolveAppLocale(const Locale &deviceLocale) {
    const QString language = deviceLocale.currentLanguageCode();
    for (const Locale &supported : supportedLocales()) {
        if (supported.languageCode == language)
            return supported;
    }
    for (const Locale &supported : supportedLocales()) {
        if (supported.languageCode == QLatin1String("de"))
            return supported;
    }
    return supportedLocales().first();
}
