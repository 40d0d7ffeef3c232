#pragma once

#include "state_presenter.h"

#include <QPointer>

class ChangeProvider;

// A confirmation's "Abbrechen": closes the dialog on top; the page below stays.
void closeTopDialog(const QPointer<ChangeProvider> &provider);
