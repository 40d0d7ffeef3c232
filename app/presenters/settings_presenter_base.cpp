#include "settings_presenter_base.h"

#include "change_notifier/change_provider.h"
#include "navigation/navigator.h"

void closeTopDialog(const QPointer<ChangeProvider> &provider) {
    if (provider)
        provider->core().navigator().closeTopDialog();
}
