#pragma once

#include "navigation/dialog_action.h"
#include "navigation/navigator.h"
#include "navigation/vel_dialog_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class UrlLauncher;

// The app's modal message dialogs, opened as entries of the one page stack so that
// code without a page of its own (the state object) can raise them. None of them can
// be dismissed by a tap outside or by the back action; their buttons run the operation
// passed in and leave closing the dialog to that operation (typically navigator.pop()).
class VelShowDialog : public QObject {
    Q_OBJECT

public:
    // The kinds under which the dialogs appear in the page stack.
    static QString okDialogKind() { return QStringLiteral("showCustomOkDialog"); }
    static QString okCancelDialogKind() { return QStringLiteral("showCustomOkCancelDialog"); }
    static QString customButtonsDialogKind() { return QStringLiteral("showCustomCustomButtonsDialog"); }
    static QString customButtonsTitle() { return QStringLiteral("Login fehlgeschlagen"); }
    static QString retryCaption() { return QStringLiteral("Nochmal probieren"); }
    static QString registerCaption() { return QStringLiteral("Registrieren"); }
    // Title of the dialog that reports a link the system could not open.
    static QString linkFailureTitle() { return QStringLiteral("Fehler"); }

    explicit VelShowDialog(Navigator &navigator, QObject *parent = nullptr);

    Navigator &navigator() const { return *m_navigator; }

    // Button captions with a catalogue key ("ok", "cancel") are looked up here; the
    // default gives the German catalogue texts.
    using CaptionLookup = std::function<QString(const QString &key)>;
    void setCaptionLookup(CaptionLookup lookup);
    QString caption(const QString &key) const;

    // The launcher for the links of the information dialogs; nullptr (the default) uses
    // the process-wide urlLauncher(). Not owned.
    void setUrlLauncher(UrlLauncher *launcher) { m_launcher = launcher; }
    UrlLauncher &urlLauncher() const;

    // Button "Ok" runs onOk and waits for it; without onOk it closes this dialog. Completes
    // when the dialog has left the stack.
    QCoro::Task<> showCustomOkDialog(QString title, QString text, DialogAction onOk);
    // Buttons "Abbrechen" (onCancel; without it the button closes this dialog) and "Ok"
    // (onOk). Returns at once, before the user chose, with the dialog's entry (for
    // operations that close this very dialog).
    NavEntry *showCustomOkCancelDialog(QString title, QString text, DialogAction onOk, DialogAction onCancel);
    // The same question whose buttons both close this very dialog, even with another one
    // opened over it meanwhile; "Ok" then runs onOk.
    NavEntry *askOkCancel(QString title, QString text, DialogAction onOk);
    // Title "Login fehlgeschlagen"; buttons "Nochmal probieren" (onRetry) and
    // "Registrieren" (onRegister). Completes when the dialog has left the stack.
    QCoro::Task<> showCustomCustomButtonsDialog(QString text, DialogAction onRegister, DialogAction onRetry);

    // Opens a dialog built elsewhere (the information dialogs) with the same rules:
    // not dismissable, back refused, link failures reported in a dialog.
    NavEntry *open(VelDialogModel *model);

    // The dialog model on top of the stack, or nullptr when the top is no such dialog.
    VelDialogModel *topDialog() const;
    // Presses a button of the top dialog, as a tap would, and completes when its
    // operation has finished. Throws std::logic_error when no dialog is on top.
    QCoro::Task<> pressButton(int index);

private:
    void reportLinkFailure(const QString &message);
    // Removes that entry (once it is set) from the stack, wherever it stands.
    std::function<void()> closerOf(std::shared_ptr<QPointer<NavEntry>> entry) const;

    QPointer<Navigator> m_navigator;
    CaptionLookup m_captionLookup;
    UrlLauncher *m_launcher = nullptr;
};
