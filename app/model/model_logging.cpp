#include "model/model_logging.h"

Q_LOGGING_CATEGORY(velModel, "vel.model", QtInfoMsg)
