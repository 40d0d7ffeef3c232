#pragma once

#include "platform/app_settings.h"

#include <QString>

// The address of a document on a web site: scheme "://" host path, the path as links
// write it ("%20" for a blank). The host may carry a port ("127.0.0.1:8480").
//
// A document host on this machine is the simulator of development and tests, which
// speaks plain http only; there an "https" link becomes "http". Every other host keeps
// the scheme the link names.
QString documentUrl(const QString &scheme, const QString &host, const QString &path);
