// Precompiled for the app library and the programs that load it: the core set and the
// Qt Quick, QML and widget headers, among them the one every compiled QML file reads.
#pragma once

#include "vel_pch_core.h"

#include <QtGui/QtGui>
#include <QtQml/QtQml>
#include <QtQml/qqmlprivate.h>
#include <QtQuick/QtQuick>
#include <QtWidgets/QApplication>
