#pragma once

#include <QCoroTask>
#include <QString>

class VelShowDialog;

// Shown when LAN discovery finds a unit the app does not know. One button "Ok", which
// closes it. Completes when the dialog has been closed.
class VelInfoUnknownDevice {
public:
    static QString kind() { return QStringLiteral("VelInfoUnknownDevice"); }
    static QString title();
    static QString text();
    static QCoro::Task<> show(VelShowDialog &dialogs);
};

// Shown for a found unit whose firmware is too old to be paired: the text, then the
// service telephone number and e-mail address as links ("tel:" / "mailto:"), and one
// button "Ok", which closes it. Completes when the dialog has been closed.
class VelFirmwareUpdateIsNecessary {
public:
    static QString kind() { return QStringLiteral("VelFirmwareUpdateIsNecessary"); }
    static QString title();
    static QString text();
    static QString phoneFailureMessage();
    static QString mailFailureMessage();
    static QCoro::Task<> show(VelShowDialog &dialogs, QString phone, QString email);
};

// Shown instead of the time switch pages when a unit's time program could not be loaded:
// the failure text (left out when empty) and a hint, one button "Ok", which closes it. A
// tap outside does not close it. Completes when the dialog has been closed.
class VelTimeProgramLoadError {
public:
    static QString kind() { return QStringLiteral("VelTimeProgramLoadError"); }
    static QString title();
    static QString hint();
    static QCoro::Task<> show(VelShowDialog &dialogs, QString text);
};
