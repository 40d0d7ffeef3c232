/*
 * Opens message dialogs on the navigator's stack and wires their buttons to the callers'
 * operations. The show functions build a model and pass it to open(), which installs the link
 * failure handler and pushes it as a dialog that refuses outside taps and back. Buttons that close
 * their own dialog share a slot which is filled with the stack entry after opening. The navigator
 * is held weakly, and topDialog() and the closers check it before use.
 */
#include "navigation/vel_show_dialog.h"

#include "navigation/logging.h"
#include "platform/task_guard.h"
#include "platform/url_launcher.h"

#include <memory>
#include <stdexcept>

namespace {

QString germanCaption(const QString &key) {
    if (key == QLatin1String("ok"))
        return QStringLiteral("Ok");
    if (key == QLatin1String("cancel"))
        return QStringLiteral("Abbrechen");
    // A key without a German text comes back unchanged, so the button shows the key instead of
    // staying blank.
    return key;
}

// Both callables are taken by value because a coroutine keeps its parameters in its own frame,
// while references could dangle once action() suspends. Closing comes first, so a dialog opened by
// the action is not pushed on top of the one just answered.
QCoro::Task<> closeThenRun(std::function<void()> close, DialogAction action) {
    close();
    co_await action();
}

} // namespace

// The slot is read when the closer runs, not when it is made, so it may still be null here. The
// closer copies the navigator pointer instead of capturing this, and therefore does not depend on
// the service staying alive.
std::function<void()> VelShowDialog::closerOf(std::shared_ptr<QPointer<NavEntry>> entry) const {
    return [entry = std::move(entry), navigator = m_navigator] {
        if (*entry && navigator)
            navigator->remove(*entry);
    };
}

VelShowDialog::VelShowDialog(Navigator &navigator, QObject *parent)
    : QObject(parent)
    , m_navigator(&navigator)
    , m_captionLookup(germanCaption) {}

// An empty lookup restores the German default. m_captionLookup is thus never empty, which lets
// caption() call it unchecked; an empty std::function would throw.
void VelShowDialog::setCaptionLookup(CaptionLookup lookup) {
    m_captionLookup = lookup ? std::move(lookup) : CaptionLookup(germanCaption);
}

QString VelShowDialog::caption(const QString &key) const {
    return m_captionLookup(key);
}

UrlLauncher &VelShowDialog::urlLauncher() const {
    // The leading :: picks the process-wide function; without it the name would resolve to this
    // member and recurse.
    return m_launcher ? *m_launcher : ::urlLauncher();
}

NavEntry *VelShowDialog::open(VelDialogModel *model) {
    // The handler is stored in the model, so it holds the service weakly and drops the message if
    // the service has been destroyed first.
    model->setLinkFailureHandler([self = QPointer<VelShowDialog>(this)](const QString &message) {
        if (self)
            self->reportLinkFailure(message);
    });
    qCDebug(lcUi) << "Show dialog" << model->kind() << model->title();
    return m_navigator->pushDialog(model->kind(), model, {.barrierDismissible = false, .backAllowed = false});
}

QCoro::Task<> VelShowDialog::showCustomOkDialog(QString title, QString text, DialogAction onOk) {
    // Without an operation the button closes this very dialog, even when another one
    // has been opened over it meanwhile.
    auto self = std::make_shared<QPointer<NavEntry>>();
    if (!onOk)
        onOk = closerOf(self);
    NavEntry *entry =
        open(new VelDialogModel(okDialogKind(), std::move(title), std::move(text),
                                {{QStringLiteral("ok"), caption(QStringLiteral("ok")), std::move(onOk)}}));
    *self = entry;
    co_await entry->whenRemoved();
}

NavEntry *VelShowDialog::showCustomOkCancelDialog(QString title, QString text, DialogAction onOk,
                                                  DialogAction onCancel) {
    // Without an operation "Abbrechen" closes this very dialog, as "Ok" does in the
    // dialog above.
    auto self = std::make_shared<QPointer<NavEntry>>();
    if (!onCancel)
        onCancel = closerOf(self);
    // List order is the index order of pressButton(): 0 is "Abbrechen", 1 is "Ok".
    auto *model = new VelDialogModel(
        okCancelDialogKind(), std::move(title), std::move(text),
        {{QStringLiteral("cancel"), caption(QStringLiteral("cancel")), std::move(onCancel)},
         {QStringLiteral("ok"), caption(QStringLiteral("ok")), std::move(onOk)}});
    // These ask before deleting, resetting or restarting: Enter answers nothing.
    model->setEnterButton(-1);
    NavEntry *entry = open(model);
    *self = entry;
    return entry;
}

// The slot inside showCustomOkCancelDialog() is out of reach here, so "Ok" gets a second one,
// filled with the same entry. Passing nullptr for the cancel operation makes the called function
// supply its own closer for "Abbrechen".
NavEntry *VelShowDialog::askOkCancel(QString title, QString text, DialogAction onOk) {
    auto self = std::make_shared<QPointer<NavEntry>>();
    NavEntry *entry = showCustomOkCancelDialog(
        std::move(title), std::move(text),
        [close = closerOf(self), onOk = std::move(onOk)] { return closeThenRun(close, onOk); }, nullptr);
    *self = entry;
    return entry;
}

QCoro::Task<> VelShowDialog::showCustomCustomButtonsDialog(QString text, DialogAction onRegister,
                                                           DialogAction onRetry) {
    // The buttons stand in the reverse order of the parameters: retry is index 0, register index
    // 1. Their keys are empty because the captions are fixed and do not go through the lookup.
    auto *model = new VelDialogModel(customButtonsDialogKind(), customButtonsTitle(), std::move(text),
                                     {{QString(), retryCaption(), std::move(onRetry)},
                                      {QString(), registerCaption(), std::move(onRegister)}});
    // Enter tries again with the form as it is; registering is a choice of its own.
    model->setEnterButton(0);
    NavEntry *entry = open(model);
    co_await entry->whenRemoved();
}

VelDialogModel *VelShowDialog::topDialog() const {
    NavEntry *top = m_navigator ? m_navigator->top() : nullptr;
    if (!top || !top->isDialog())
        return nullptr;
    // A dialog entry with some other kind of model also gives nullptr, through the cast.
    return qobject_cast<VelDialogModel *>(top->model());
}

// Not a coroutine itself: the logic_error leaves the call directly rather than surfacing when the
// task is awaited.
QCoro::Task<> VelShowDialog::pressButton(int index) {
    VelDialogModel *dialog = topDialog();
    if (!dialog)
        throw std::logic_error("no message dialog on top of the page stack");
    return dialog->pressButton(index);
}

void VelShowDialog::reportLinkFailure(const QString &message) {
    // Shown like any other failure meant for the user; its OK closes it again.
    startGuarded(showCustomOkDialog(linkFailureTitle(), message, nullptr), "link failure dialog");
}
