#pragma once

#include <QLoggingCategory>

// Debug log of the local user store. Never given a password or token.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
