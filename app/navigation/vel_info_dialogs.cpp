/*
 * Builds three information dialogs out of fixed German texts and hands each to one shared helper.
 * The helper creates the model with a single "Ok" button, opens it through the dialog service and
 * waits until its stack entry is removed. The show functions are plain functions that pass the
 * helper's task on, so a caller awaiting them resumes only once the dialog is gone.
 */
#include "navigation/vel_info_dialogs.h"

#include "exceptions/exceptions.h"
#include "navigation/vel_show_dialog.h"
#include "platform/url_launcher.h"

#include <QPointer>

#include <memory>

namespace {

// Opens the model and gives its "Ok" button the job of closing exactly this dialog.
QCoro::Task<> showClosingOnOk(VelShowDialog &dialogs, QString kind, QString title, QString text,
                              QList<VelDialogModel::Link> links) {
    // The button's action has to exist before the model, and the entry exists only after open().
    // This shared slot bridges the two: the action holds it while it is still null, and it is
    // filled in below. As a QPointer it turns null again when the entry is destroyed, so a late
    // press removes nothing.
    auto entry = std::make_shared<QPointer<NavEntry>>();
    QPointer<Navigator> navigator = &dialogs.navigator();
    DialogAction close = [navigator, entry] {
        if (navigator && *entry)
            navigator->remove(*entry);
    };
    auto *model = new VelDialogModel(
        kind, title, text, {{QStringLiteral("ok"), dialogs.caption(QStringLiteral("ok")), std::move(close)}},
        std::move(links));
    NavEntry *opened = dialogs.open(model);
    *entry = opened;
    co_await opened->whenRemoved();
}

} // namespace

QString VelInfoUnknownDevice::title() {
    return QStringLiteral("Unbekanntes Gerät gefunden");
}

QString VelInfoUnknownDevice::text() {
    return QStringLiteral("Es wurde ein unbekanntes Gerät gefunden. Möglicherweise ist ein Softwareupdate "
                          "notwendig, um dieses Geräte mit der App steuern zu können.");
}

QCoro::Task<> VelInfoUnknownDevice::show(VelShowDialog &dialogs) {
    return showClosingOnOk(dialogs, kind(), title(), text(), {});
}

QString VelFirmwareUpdateIsNecessary::title() {
    return QStringLiteral("Firmware Update notwendig");
}

QString VelFirmwareUpdateIsNecessary::text() {
    return QStringLiteral(
        "Damit das Gerät mit der App verknüpft werden kann, muss ein Firmwareupdate "
        "durchgeführt werden. Bitte wenden Sie sich an ihren Installateur oder an die Firma "
        "Kessling GmbH.");
}

QString VelFirmwareUpdateIsNecessary::phoneFailureMessage() {
    return QStringLiteral("Telefonapp konnte nicht geöffnet werden.");
}

QString VelFirmwareUpdateIsNecessary::mailFailureMessage() {
    return QStringLiteral("Email App konnte nicht geöffnet werden.");
}

QCoro::Task<> VelFirmwareUpdateIsNecessary::show(VelShowDialog &dialogs, QString phone, QString email) {
    // The launcher is looked up when the link is tapped, so a later installation counts.
    QPointer<VelShowDialog> service = &dialogs;
    // The inner lambda lives in the model's link and runs after this function has returned, so it
    // holds the service, URL and message by value. If the service is gone by then, the tap ends in
    // the same message as a failed launch.
    auto linkTo = [service](QUrl url, QString failureMessage) {
        return [service, url, failureMessage] {
            if (!service)
                throw CustomException(failureMessage);
            launchUrlOrFail(service->urlLauncher(), url, failureMessage);
        };
    };
    const QUrl phoneUrl = telephoneUrl(phone);
    const QUrl emailUrl = mailUrl(email);
    return showClosingOnOk(dialogs, kind(), title(), text(),
                           {{phone, phoneUrl, linkTo(phoneUrl, phoneFailureMessage())},
                            {email, emailUrl, linkTo(emailUrl, mailFailureMessage())}});
}

QString VelTimeProgramLoadError::title() {
    return QStringLiteral("Fehler beim Laden des Zeitprogramms");
}

QString VelTimeProgramLoadError::hint() {
    return QStringLiteral(
        "Möglicherweise kann der Fehler behoben, werden wenn das Lüftungsgerät für kurze Zeit "
        "stromlos gemacht wird.");
}

QCoro::Task<> VelTimeProgramLoadError::show(VelShowDialog &dialogs, QString text) {
    // Text of nothing but white space counts as empty and leaves the hint alone. Otherwise the
    // text is kept untrimmed: "Timeout" becomes "Timeout", a blank line, then the hint.
    const QString body = text.trimmed().isEmpty() ? hint() : text + QStringLiteral("\n\n") + hint();
    return showClosingOnOk(dialogs, kind(), title(), body, {});
}
