/*
 * Defines the model's log category; the QtInfoMsg threshold keeps debug output off by default.
 */
#include "model/model_logging.h"

Q_LOGGING_CATEGORY(lcModel, "vel.model", QtInfoMsg)
