# LAN discovery and pairing without a network: the reply decoder, the broadcast address,
# "ipconfig" output, the pairing replies and the notification option.
vel_add_test(tst_discovery_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_discovery_reply.cpp LIBS vel_model vel_platform)
vel_add_test(tst_pairing_replies SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pairing_replies.cpp LIBS vel_controller)
