#pragma once

#include <QString>

#include <functional>
#include <optional>

// Locale names as the text catalogue uses them: "de", "de_AT".

// The current form of a deprecated language or country code (IANA language subtag
// registry, preferred values), or the code unchanged.
QString replaceDeprecatedLanguageCode(const QString &languageCode);
QString replaceDeprecatedCountryCode(const QString &countryCode);

// Canonical form: "-" read as "_", language lower case, country upper case.
QString canonicalizedLocale(const QString &localeName);

// The language part of a locale name ("de" of "de_AT"), lower case.
QString shortLocale(const QString &localeName);

// The first of the name itself, its canonical form and its language part for which
// `exists` holds; nothing when none does.
std::optional<QString> verifiedLocale(const QString &localeName,
                                      const std::function<bool(const QString &)> &exists);

// The locale name of the last loaded catalogue (empty before the first load).
QString currentMessageLocale();
void setCurrentMessageLocale(const QString &localeName);
