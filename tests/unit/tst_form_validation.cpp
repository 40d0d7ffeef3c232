// The validation rules of the form fields, by table.

#include "form_validation.h"
#include "generated/intl/l10n.h"

#include <QTest>

// Each table row feeds one input to a FormValidation function and compares the message that comes
// back, where an empty string means accepted. Comparing whole messages checks both the verdict and
// the wording, down to blanks and line breaks. The texts come from the German localization, which
// has to be loaded before the first row runs.
class TestFormValidation : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The expected messages are German, so they
    // depend on it.
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }

    void passwords_data() {
        QTest::addColumn<QString>("password");
        // The two password fields have rules of their own, so each row states a verdict for both.
        QTest::addColumn<bool>("roundedAccepts");
        QTest::addColumn<bool>("underlinedAccepts");
        QTest::newRow("eight with !") << "Lueften1!" << true << true;
        // Eight characters is the shortest length accepted; the row "seven" stands just below it.
        QTest::newRow("exactly eight") << "Abcdef1!" << true << true;
        // The one row where the two rules part: the question mark counts as a special character
        // for the rounded field but not for the underlined one.
        QTest::newRow("question mark") << "Lueften1?" << true << false;
        QTest::newRow("no upper case") << "lueften1!" << false << false;
        QTest::newRow("no lower case") << "LUEFTEN1!" << false << false;
        QTest::newRow("no digit") << "Lueften!!" << false << false;
        QTest::newRow("no special") << "Lueften12" << false << false;
        QTest::newRow("seven") << "Abcde1!" << false << false;
        // The length, the digit and the special character are all right here, so the refusal comes
        // from umlauts not counting as the required letters.
        QTest::newRow("umlaut is no upper case") << "ÄÖÜäöü1!" << false << false;
        QTest::newRow("dollar") << "Lueften1$" << true << true;
        QTest::newRow("line break in it") << "Lueft\nen1!" << false << false;
        // In a regular expression a plain $ also matches before a final line feed, so a pattern
        // anchored that way would accept this input.
        QTest::newRow("pasted with a final line feed") << "Lueften1!\n" << false << false;
    }
    void passwords() {
        QFETCH(QString, password);
        QFETCH(bool, roundedAccepts);
        QFETCH(bool, underlinedAccepts);
        const QString rule =
            QStringLiteral("Das Passwort muss mindestens 8 Zeichen lang sein, aus Groß- und "
                           "Kleinbuchstaben sowie Sonderzeichen (!@#$&*~) und Zahlen bestehen.");
        // The table holds verdicts, not texts: true stands for no message and false for the full
        // rule.
        QCOMPARE(FormValidation::roundedPassword(password), roundedAccepts ? QString() : rule);
        // The same rule is worded with fixed line breaks for this field, one of them after a
        // blank, so it needs a text of its own.
        QCOMPARE(FormValidation::underlinedPassword(password),
                 underlinedAccepts
                     ? QString()
                     : QStringLiteral("Das Passwort muss mindestens 8 Zeichen lang sein,\naus Groß- "
                                      "und Kleinbuchstaben \nsowie Sonderzeichen (!@#$&*~) und Zahlen "
                                      "bestehen."));
    }

    void passwordMessagesInOrder() {
        // The password is empty and also differs from the repetition "x". The message for the
        // empty field has to win.
        QCOMPARE(FormValidation::roundedPassword(QString(), true, QStringLiteral("x")),
                 QStringLiteral("Passwort darf nicht leer bleiben."));
        QCOMPARE(FormValidation::underlinedPassword(QString()),
                 QStringLiteral("Passwort darf nicht leer bleiben."));
        // Both passwords meet the rule by themselves, so what remains is the mismatch.
        QCOMPARE(
            FormValidation::roundedPassword(QStringLiteral("Lueften1!"), true, QStringLiteral("Lueften2!")),
            QStringLiteral("Passwörter stimmen nicht überein."));
        QCOMPARE(
            FormValidation::roundedPassword(QStringLiteral("Lueften1!"), true, QStringLiteral("Lueften1!")),
            QString());
    }

    void email_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        // Malformed addresses share this message; an empty field has its own.
        const QString invalid = QStringLiteral("Email-Adresse ungültig.");
        QTest::newRow("empty") << ""
                               << "Email-Adresse darf nicht leer bleiben.";
        QTest::newRow("plain") << "demo@vel.example"
                               << "";
        // A domain without a dot is accepted.
        QTest::newRow("no domain dot") << "demo@localhost"
                                       << "";
        QTest::newRow("special local part") << "a.b+c!#$%&'*/=?^_`{|}~-@x.de"
                                            << "";
        QTest::newRow("no at") << "demo.vel.example" << invalid;
        QTest::newRow("blank") << "demo @vel.example" << invalid;
        QTest::newRow("umlaut") << "jürgen@vel.example" << invalid;
        // A hyphen is fine in the local part, as the row with special characters shows, but not at
        // the start of the domain.
        QTest::newRow("domain starts with hyphen") << "a@-vel.example" << invalid;
        QTest::newRow("trailing dot") << "a@vel.example." << invalid;
        QTest::newRow("two ats") << "a@b@vel.example" << invalid;
        QTest::newRow("pasted with a final line feed") << "demo@vel.example\n" << invalid;
    }
    void email() {
        QFETCH(QString, email);
        QFETCH(QString, message);
        QCOMPARE(FormValidation::email(email), message);
    }

    void resetToken_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Notwendig";
        // Five and seven digits enclose the one accepted length.
        QTest::newRow("five") << "12345"
                              << "Token muss 6 Ziffern haben";
        QTest::newRow("six") << "123456"
                             << "";
        QTest::newRow("seven") << "1234567"
                               << "Token muss 6 Ziffern haben";
        // Five digits and a line feed make six characters, so counting characters alone would let
        // this through.
        QTest::newRow("five and a final line feed") << "12345\n"
                                                    << "Token muss 6 Ziffern haben";
    }
    void resetToken() {
        QFETCH(QString, token);
        QFETCH(QString, message);
        QCOMPARE(FormValidation::resetToken(token), message);
    }

    void inputField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("message");
        // An empty text is refused even where special characters are allowed.
        QTest::newRow("empty, special allowed") << "" << 15 << true << "Notwendig";
        // Six characters are far below the maximum of 15, so the ß alone causes the message. The
        // next row allows it through the flag.
        QTest::newRow("umlaut not allowed")
            << "Straße" << 15 << false << "Keine Sonderzeichen und Umlaute erlaubt.";
        QTest::newRow("umlaut allowed") << "Straße" << 28 << true << "";
        // The letters A to P are all permitted, which leaves the length as the reason: 16 against
        // 15. The message names the maximum that was passed in.
        QTest::newRow("sixteen of fifteen")
            << "ABCDEFGHIJKLMNOP" << 15 << false << "Text darf maximal 15 Zeichen lang sein.";
        QTest::newRow("blanks and hyphen") << "WERK 20-26" << 15 << false << "";
        QTest::newRow("final line feed") << "WERK 20\n"
                                         << 15 << false << "Keine Sonderzeichen und Umlaute erlaubt.";
        // The hyphen above passes but the underscore does not. A pattern using \w would accept it,
        // since that class includes the underscore.
        QTest::newRow("underscore") << "WERK_2026" << 15 << false
                                    << "Keine Sonderzeichen und Umlaute erlaubt.";
    }
    void inputField() {
        QFETCH(QString, text);
        QFETCH(int, maximum);
        QFETCH(bool, special);
        QFETCH(QString, message);
        QCOMPARE(FormValidation::inputField(text, maximum, special), message);
    }
};

QTEST_GUILESS_MAIN(TestFormValidation)
#include "tst_form_validation.moc"
