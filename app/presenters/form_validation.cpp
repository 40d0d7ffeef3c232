/*
 * Checks form input and returns the message for the first rule it breaks, or an empty string when
 * it passes. The functions share no changing state; each keeps its compiled pattern in a static
 * local, built once. Empty input is tested first, so it gets its own message instead of the one
 * for a wrong format.
 */
#include "form_validation.h"

#include "generated/intl/l10n.h"

#include <QRegularExpression>

namespace {

// The patterns are anchored with \A and \z: a plain "$" also matches before a final line
// feed, so a pasted value ending in one would pass and be stored with it.
QRegularExpression wholeText(const QString &pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

bool matchesWhole(const QRegularExpression &pattern, const QString &text) {
    return pattern.match(text).hasMatch();
}

const QString passwordRuleText =
    QStringLiteral("Das Passwort muss mindestens 8 Zeichen lang sein, aus Groß- und "
                   "Kleinbuchstaben sowie Sonderzeichen (!@#$&*~) und Zahlen bestehen.");
const QString emptyPasswordText = QStringLiteral("Passwort darf nicht leer bleiben.");

} // namespace

QString FormValidation::email(const QString &text) {
    // Each part of the domain must start and end with a letter or digit and has at most 1 + 253 +
    // 1 = 255 characters. So "a@b-c.de" passes and "a@b-.de" does not.
    static const QRegularExpression pattern = wholeText(QStringLiteral(
        R"([a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?)*)"));
    if (text.isEmpty())
        return QStringLiteral("Email-Adresse darf nicht leer bleiben.");
    if (!matchesWhole(pattern, text))
        return QStringLiteral("Email-Adresse ungültig.");
    return QString();
}

QString FormValidation::roundedPassword(const QString &text, bool compare, const QString &other) {
    // The lookaheads each demand one kind of character anywhere in the text without consuming it;
    // .{8,} then checks the length. "Abcdef1?" has eight characters and passes here, but fails in
    // underlinedPassword(), whose set lacks "?".
    static const QRegularExpression pattern =
        wholeText(QStringLiteral(R"((?=.*?[A-Z])(?=.*?[a-z])(?=.*?[0-9])(?=.*?[?!@#\$&*~]).{8,})"));
    if (text.isEmpty())
        return emptyPasswordText;
    if (!matchesWhole(pattern, text))
        return passwordRuleText;
    // The comparison comes last, so a mismatch is reported only for a password that meets the
    // rule.
    if (compare && text != other)
        return QStringLiteral("Passwörter stimmen nicht überein.");
    return QString();
}

QString FormValidation::underlinedPassword(const QString &text) {
    static const QRegularExpression pattern =
        wholeText(QStringLiteral(R"((?=.*?[A-Z])(?=.*?[a-z])(?=.*?[0-9])(?=.*?[!@#\$&*~]).{8,})"));
    if (text.isEmpty())
        return emptyPasswordText;
    if (!matchesWhole(pattern, text))
        return QStringLiteral(
            "Das Passwort muss mindestens 8 Zeichen lang sein,\naus Groß- und Kleinbuchstaben \n"
            "sowie Sonderzeichen (!@#$&*~) und Zahlen bestehen.");
    return QString();
}

QString FormValidation::resetToken(const QString &text) {
    if (text.isEmpty())
        return S::text(QStringLiteral("necessary"));
    // Leading zeros count as digits: "012345" passes, "12345" does not.
    static const QRegularExpression sixDigits = wholeText(QStringLiteral("[0-9]{6}"));
    if (!matchesWhole(sixDigits, text))
        return QStringLiteral("Token muss 6 Ziffern haben");
    return QString();
}

QString FormValidation::inputField(const QString &text, int maximumLength, bool specialCharactersAllowed) {
    static const QRegularExpression plain =
        wholeText(QStringLiteral("[ abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0-9-]+"));
    if (text.isEmpty())
        return S::text(QStringLiteral("necessary"));
    // The character rule goes before the length rule, so a text that breaks both gets this
    // message.
    if (!specialCharactersAllowed && !matchesWhole(plain, text))
        return QStringLiteral("Keine Sonderzeichen und Umlaute erlaubt.");
    // The limit itself is allowed. With a maximum of 5 and special characters allowed, "Küche"
    // passes; size() counts UTF-16 units, so an emoji outside the basic plane takes two.
    if (text.size() > maximumLength)
        return QStringLiteral("Text darf maximal %1 Zeichen lang sein.").arg(maximumLength);
    return QString();
}
