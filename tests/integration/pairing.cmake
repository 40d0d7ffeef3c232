# LAN discovery, pairing and push notifications against the simulator's units on loopback.
foreach(name tst_discovery tst_pairing tst_push_notifications)
  vel_add_test(${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/pairing_scenario.h
    LIBS vel_all velcloud_sim_core)
endforeach()
