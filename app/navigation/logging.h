#pragma once

#include <QLoggingCategory>

// Developer log of the page stack and the dialogs (silent unless enabled).
Q_DECLARE_LOGGING_CATEGORY(lcUi)
