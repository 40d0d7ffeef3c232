# Installation and the Debian package (CPack, DEB): the host program with the app's data
# folder beside it in lib/vel-ventaro/, the command vel-ventaro, the simulator with its
# demo scenario, the desktop entry and the icons; cli/ adds vel-ventaro-cli. Included by the
# top-level CMakeLists.txt.
include(GNUInstallDirs)
set(VEL_HOST_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../resources)
set(VEL_INSTALL_APP_DIR ${CMAKE_INSTALL_LIBDIR}/vel-ventaro)
if(CMAKE_INSTALL_LIBDIR MATCHES "/")
  set(VEL_INSTALL_APP_DIR lib/vel-ventaro) # no multiarch folder: the program is no library
endif()

install(TARGETS vel_ventaro_v2 RUNTIME DESTINATION ${VEL_INSTALL_APP_DIR})
# The app's QML module, as the app's build put it into the host's data folder.
install(DIRECTORY ${VEL_HOST_DATA_DIR}/ DESTINATION ${VEL_INSTALL_APP_DIR}/data OPTIONAL
  USE_SOURCE_PERMISSIONS)
# The command on the PATH: a link, so that the program still finds data/ beside itself.
file(CREATE_LINK ../${VEL_INSTALL_APP_DIR}/vel_ventaro_v2 ${CMAKE_BINARY_DIR}/host/vel-ventaro SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/host/vel-ventaro DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS velcloud-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/sim/scenarios/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vel-ventaro/scenarios)

install(FILES ${VEL_HOST_RESOURCES}/vel-ventaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${VEL_HOST_RESOURCES}/icons/vel-ventaro-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vel-ventaro.png)
endforeach()
install(FILES ${VEL_HOST_RESOURCES}/vel-ventaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vel-ventaro)
set(CPACK_PACKAGE_VENDOR "Vel Ventaro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Operate heat-recovery ventilation units through the cloud service")
set(CPACK_PACKAGE_DESCRIPTION "Vel Ventaro lets owners of residential heat-recovery ventilation units \
sign in to the cloud device service, pair units found on the LAN, watch current values, change \
settings and edit weekly time programs. Includes vel-ventaro-cli, the same operations without a \
window for scripts and home automation, and velcloud-sim, a local simulator of the cloud \
service and of units on the LAN for trying the app out.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vel-ventaro)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}+${VEL_BUILD_NUMBER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vel Ventaro developers <dev@vel-ventaro.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# QML modules and Qt plug-ins are loaded at run time, so the library scan does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qml6-module-qtquick, qml6-module-qtquick-window, \
qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, \
qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, qml6-module-qtquick-dialogs, \
qml6-module-qtcharts, qml6-module-qtquick-pdf, qml6-module-qt-labs-platform, \
qml6-module-qt-labs-folderlistmodel, \
libqt6sql6-sqlite, libqt6svg6, qt6-qpa-plugins")
include(CPack)
