#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The validation rules of the form fields: each gives the message to show under the
// field, or an empty text when the input is fine.
class FormValidation : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Validators)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The e-mail field.
    Q_INVOKABLE static QString email(const QString &text);
    // The rounded password field: "?" counts as a special character; a second field's
    // text, when given, must be equal.
    Q_INVOKABLE static QString roundedPassword(const QString &text, bool compare = false,
                                               const QString &other = QString());
    // The underlined password field: "?" is no special character; the message is broken
    // into three lines.
    Q_INVOKABLE static QString underlinedPassword(const QString &text);
    // The six-digit reset code.
    Q_INVOKABLE static QString resetToken(const QString &text);
    // A labelled input with a maximum length and, optionally, only plain characters.
    Q_INVOKABLE static QString inputField(const QString &text, int maximumLength,
                                          bool specialCharactersAllowed);
};
