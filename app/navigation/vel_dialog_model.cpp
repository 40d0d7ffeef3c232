/*
 * Holds the texts, buttons and links of a dialog and runs the operations behind them. press starts
 * pressButton as a guarded task, which ignores further presses until the running action has
 * finished. activateLink calls openLink and turns a CustomException into linkFailed and a call of
 * the optional handler.
 */
#include "navigation/vel_dialog_model.h"

#include "exceptions/exceptions.h"
#include "navigation/logging.h"
#include "platform/task_guard.h"

#include <QPointer>
#include <QScopeGuard>
#include <QVariantMap>

// The last button becomes the enter button: three buttons give index 2, none gives -1. The count
// is read from m_buttons because the parameter has been moved from, so m_buttons must be declared
// before m_enterButton.
VelDialogModel::VelDialogModel(QString kind, QString title, QString text, QList<Button> buttons,
                               QList<Link> links, QObject *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
    , m_title(std::move(title))
    , m_text(std::move(text))
    , m_buttons(std::move(buttons))
    , m_links(std::move(links))
    , m_enterButton(static_cast<int>(m_buttons.size()) - 1) {}

QVariantList VelDialogModel::buttonList() const {
    QVariantList list;
    for (const Button &button : m_buttons)
        list << QVariant::fromValue(button);
    return list;
}

QVariantList VelDialogModel::linkList() const {
    QVariantList list;
    for (const Link &link : m_links)
        list << QVariant::fromValue(link);
    return list;
}

QStringList VelDialogModel::buttonCaptions() const {
    QStringList captions;
    for (const Button &button : m_buttons)
        captions << button.caption;
    return captions;
}

QCoro::Task<> VelDialogModel::pressButton(int index) {
    if (index < 0 || index >= m_buttons.size()) {
        qCWarning(lcUi) << "Dialog" << m_kind << "has no button" << index;
        co_return;
    }
    if (m_answering) {
        qCDebug(lcUi) << "Dialog" << m_kind << "is still answering; press ignored";
        co_return;
    }
    // A copy: the operation usually closes the dialog, which deletes this model while
    // the operation may still be running.
    const DialogAction action = m_buttons.at(index).action;
    // Becomes null when the model is deleted, so the scope guard, which also runs when the action
    // throws, does not write to a deleted object.
    const QPointer<VelDialogModel> self(this);
    m_answering = true;
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_answering = false;
    });
    co_await action();
}

void VelDialogModel::press(int index) {
    startGuarded(pressButton(index), "dialog button");
}

void VelDialogModel::openLink(int index) {
    if (index < 0 || index >= m_links.size()) {
        qCWarning(lcUi) << "Dialog" << m_kind << "has no link" << index;
        return;
    }
    // A copy, so the function stays alive during its own call even if that call deletes the model.
    const auto open = m_links.at(index).open;
    if (open)
        open();
}

void VelDialogModel::activateLink(int index) {
    // Other exception types are not caught here and reach the caller.
    try {
        openLink(index);
    } catch (const CustomException &failure) {
        emit linkFailed(failure.message());
        if (m_linkFailureHandler)
            m_linkFailureHandler(failure.message());
    }
}

void VelDialogModel::setLinkFailureHandler(std::function<void(const QString &)> handler) {
    m_linkFailureHandler = std::move(handler);
}
