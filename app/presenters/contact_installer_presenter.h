#pragma once

#include "presenters/state_presenter.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One row of the service-contact page: "Servicekontakt:", its edit dialog's title
// "Servicekontakt" and the open unit's text.
struct ContactRow {
    Q_GADGET
    QML_VALUE_TYPE(contactRow)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString dialogTitle MEMBER dialogTitle)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString label;
    QString dialogTitle;
    QString value;
};

// The service-contact page: three editable texts of the open unit (contact name,
// telephone, e-mail), each changed by a command to the unit.
class ContactInstallerPresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    // [contactRow, ...]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
    enum Row { ServiceContact, Phone, Email, RowCount };
    static constexpr int maximumLength = 28;

    using StatePresenter::StatePresenter;

    QVariantList rows() const;
    int maxLength() const { return maximumLength; }

    // The value a row shows: the open unit's text, "" without one.
    QString value(int row) const;
    // The edit dialog's check of a typed text: "" when it may be sent, else the message.
    // Every character is allowed; the text must not be empty nor longer than 28.
    Q_INVOKABLE QString validate(const QString &text) const;
    // Starts the change of a row to the text (see apply).
    Q_INVOKABLE void save(int row, const QString &text);

    // Sends the text of a row to the open unit and, once the unit applied it, shows it.
    // An unchanged text sends nothing. Runs as a user action: the loading text while it
    // runs, a failure in one dialog.
    QCoro::Task<> apply(int row, QString text);
};
