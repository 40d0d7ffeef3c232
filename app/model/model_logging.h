#pragma once

#include <QLoggingCategory>

// Debug log of the domain model; silent unless enabled ("vel.model.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcModel)
