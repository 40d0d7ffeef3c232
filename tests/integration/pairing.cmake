# LAN discovery and pairing against the simulator's units on loopback.
foreach(name tst_discovery tst_pairing)
  vel_add_test(${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/pairing_scenario.h
    LIBS vel_all velcloud_sim_core)
endforeach()
