/*
 * Brings locale names into one spelling, replaces outdated codes and finds the best name a
 * catalogue exists for. It also holds the current message locale, which S::load() sets and
 * S::message() reads for each lookup.
 */
#include "generated/intl/intl_locale.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

// Deprecated two-letter language subtags and their preferred values.
constexpr std::array<std::pair<const char *, const char *>, 5> kDeprecatedLanguages{{
    {"in", "id"},
    {"iw", "he"},
    {"ji", "yi"},
    {"jw", "jv"},
    {"mo", "ro"},
}};

// Deprecated region subtags and their preferred values.
constexpr std::array<std::pair<const char *, const char *>, 6> kDeprecatedCountries{{
    {"BU", "MM"},
    {"DD", "DE"},
    {"FX", "FR"},
    {"TP", "TL"},
    {"YD", "YE"},
    {"ZR", "CD"},
}};

template <std::size_t N>
QString replaceFrom(const std::array<std::pair<const char *, const char *>, N> &table, const QString &code) {
    for (const auto &[deprecated, preferred] : table) {
        if (code == QLatin1String(deprecated))
            return QString::fromLatin1(preferred);
    }
    return code;
}

// A static inside a function is created on first use, so it is ready even for code that runs
// during static initialisation.
QString &messageLocaleStorage() {
    static QString localeName;
    return localeName;
}

} // namespace

// The table holds lower-case codes, so the input is folded first. An unlisted code therefore also
// comes back in lower case: "IW" gives "he", "DE" gives "de".
QString replaceDeprecatedLanguageCode(const QString &languageCode) {
    return replaceFrom(kDeprecatedLanguages, languageCode.toLower());
}

QString replaceDeprecatedCountryCode(const QString &countryCode) {
    return replaceFrom(kDeprecatedCountries, countryCode.toUpper());
}

// " zh-hant-tw " becomes "zh_Hant_TW". Empty parts are dropped, so "de__at" gives "de_AT" and "_"
// gives the empty text.
QString canonicalizedLocale(const QString &localeName) {
    QString name = localeName.trimmed();
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList parts = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    parts[0] = parts[0].toLower();
    // Starts at 1 because the language, often two letters as well, must stay lower case. Parts of
    // other lengths keep their spelling.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QString &part = parts[i];
        if (part.size() == 2) {
            part = part.toUpper(); // country
        } else if (part.size() == 4) {
            part = part.left(1).toUpper() + part.mid(1).toLower(); // script, e.g. "Latn"
        }
    }
    return parts.join(QLatin1Char('_'));
}

QString shortLocale(const QString &localeName) {
    QString name = localeName.trimmed();
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name.section(QLatin1Char('_'), 0, 0).toLower();
}

// For "de-AT" the candidates are "de-AT", "de_AT" and "de". They can coincide, so `exists` may be
// asked about the same name more than once.
std::optional<QString> verifiedLocale(const QString &localeName,
                                      const std::function<bool(const QString &)> &exists) {
    for (const QString &candidate : {localeName, canonicalizedLocale(localeName), shortLocale(localeName)}) {
        if (!candidate.isEmpty() && exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

QString currentMessageLocale() {
    return messageLocaleStorage();
}

void setCurrentMessageLocale(const QString &localeName) {
    messageLocaleStorage() = localeName;
}
