#pragma once

#include "navigation/dialog_action.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <functional>

// One button of a dialog, left to right.
struct DialogButton {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString caption MEMBER caption)

public:
    QString key; // catalogue key of the caption, empty for fixed captions
    QString caption;
    DialogAction action;
};

// One link under a dialog's text.
struct DialogLink {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QUrl url MEMBER url)

public:
    QString text;
    QUrl url;
    // Opens the link; throws CustomException with the message for the user.
    std::function<void()> open;
};

// What one of the app's message dialogs shows and does: title, text, buttons (left to
// right) and links. The dialog layer draws it; code and tests press its buttons here.
class VelDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    // [dialogButton, ...]
    Q_PROPERTY(QVariantList buttons READ buttonList CONSTANT)
    // [dialogLink, ...]
    Q_PROPERTY(QVariantList links READ linkList CONSTANT)
    Q_PROPERTY(QStringList buttonCaptions READ buttonCaptions CONSTANT)
    // The button that Enter presses, -1 for none (a question whose answer cannot be undone
    // wants a click).
    Q_PROPERTY(int enterButton READ enterButton CONSTANT)

public:
    using Button = DialogButton;
    using Link = DialogLink;

    VelDialogModel(QString kind, QString title, QString text, QList<Button> buttons, QList<Link> links = {},
                   QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QVariantList buttonList() const;
    QVariantList linkList() const;
    QStringList buttonCaptions() const;
    const QList<Button> &buttons() const { return m_buttons; }
    const QList<Link> &links() const { return m_links; }
    // The last button unless set otherwise before the dialog is shown.
    int enterButton() const { return m_enterButton; }
    void setEnterButton(int index) { m_enterButton = index; }

    // Runs the button's operation and completes when it has finished. The button does
    // not close the dialog; its operation does that when it wants to. While one
    // operation runs, further presses are ignored: one answer per dialog.
    QCoro::Task<> pressButton(int index);
    // The tap from the dialog layer: like pressButton, nobody waits for it.
    Q_INVOKABLE void press(int index);

    // Opens the link; throws CustomException when the system cannot open it.
    void openLink(int index);
    // The tap from the dialog layer: a failure goes to linkFailed and the failure
    // handler instead of escaping.
    Q_INVOKABLE void activateLink(int index);
    void setLinkFailureHandler(std::function<void(const QString &message)> handler);

signals:
    void linkFailed(const QString &message);

private:
    QString m_kind;
    QString m_title;
    QString m_text;
    QList<Button> m_buttons;
    QList<Link> m_links;
    std::function<void(const QString &)> m_linkFailureHandler;
    int m_enterButton = -1;
    bool m_answering = false;
};
