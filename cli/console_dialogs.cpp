#include "console_dialogs.h"

#include "navigation/navigator.h"
#include "navigation/vel_dialog_model.h"

#include <QPointer>

ConsoleDialogs::ConsoleDialogs(Navigator &navigator, QTextStream &err, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_err(err) {
    connect(&navigator, &Navigator::entryPushed, this, &ConsoleDialogs::entryPushed);
}

void ConsoleDialogs::entryPushed(NavEntry *entry) {
    if (!entry || !entry->isDialog())
        return;
    const auto *model = qobject_cast<const VelDialogModel *>(entry->model());
    QString text = model ? model->text() : entry->name();
    if (model && !model->title().isEmpty())
        text = model->title() + QStringLiteral(": ") + text;
    m_messages << text;
    m_err << text << Qt::endl;
    // Closed after the code that opened it has started waiting for it; its buttons are not
    // pressed, as nobody is there to choose.
    QMetaObject::invokeMethod(
        this,
        [this, closing = QPointer<NavEntry>(entry)] {
            if (closing && closing->isOnStack())
                m_navigator.remove(closing);
        },
        Qt::QueuedConnection);
}
