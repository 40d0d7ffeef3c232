// Precompiled for every library, program and test of the build (cmake/build_speed.cmake):
// the standard library, Qt Core and Network, QCoro and nlohmann/json. Nothing of ours:
// a change to the project's own headers never rebuilds it.
// No header whose meaning depends on the Qt modules a target links (QtTest's QTEST_MAIN
// picks its application class from QT_GUI_LIB and QT_WIDGETS_LIB): those are read by
// each file itself.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <QtCore/QtCore>
#include <QtNetwork/QtNetwork>

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QCoroTimer>

#include <nlohmann/json.hpp>
