#pragma once

#include "state_presenter.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ChangeProvider;

// What the picker and text dialogs of the settings rows do with "Übernehmen": they name
// their target (a setting's stem such as "OperationMode", or "switchPointValue" for the
// value of the selected switch point) and hand the value to the state object, which
// sends it to the selected unit or to every unit selected for modification.
class PickerActions : public StatePresenter {
    Q_OBJECT
    QML_NAMED_ELEMENT(Pickers)
    QML_SINGLETON

public:
    explicit PickerActions(QObject *parent = nullptr);

    static QString switchPointValueTarget() { return QStringLiteral("switchPointValue"); }

    // A wheel's "Übernehmen": nothing is sent when the user left the wheel where it
    // started and that start is not the stored value (false); otherwise the picked value
    // goes to the target (true).
    Q_INVOKABLE bool applyPicked(const QString &target, bool moved, int value, bool startIsStored = false);
    // The text dialog's "Übernehmen" (the text was validated).
    Q_INVOKABLE bool applyText(const QString &target, const QString &text);
    // A switch point's start time picked on the time row.
    Q_INVOKABLE void applyTime(int hour, int minute);
    // "07:05 Uhr".
    Q_INVOKABLE static QString timeText(int hour, int minute);
};
