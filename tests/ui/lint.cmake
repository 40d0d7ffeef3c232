# The QML linter over the app's QML module: any warning it reports fails the test
# (qmllint ends with a non-zero code on a warning; app/.qmllint.ini names the few checks
# Qt 6.4 cannot satisfy for this code). It runs the module's lint target, so the build's
# own lint and this test read the same files and settings.
add_test(NAME qml_lint COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target vel_app_qmllint)
set_tests_properties(qml_lint PROPERTIES LABELS lint TIMEOUT 120)
