# Run by CTest after the lifecycle cases are listed.
set_tests_properties(${console_lifecycle_tests_TESTS} PROPERTIES RESOURCE_LOCK "game_port_2002;game_clients")
