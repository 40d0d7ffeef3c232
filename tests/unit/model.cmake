# Domain records, unit types, snapshot mapping and command/device error texts.
vel_add_test(tst_model_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_model_records.cpp LIBS vel_model)
vel_add_test(tst_snapshot_mapping SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_snapshot_mapping.cpp LIBS vel_model)
vel_add_test(tst_error_handling SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_error_handling.cpp LIBS vel_model)
vel_add_test(tst_snapshot_robustness SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_snapshot_robustness.cpp LIBS vel_model)
