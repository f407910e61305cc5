zelvanor_test(lib_test
  SOURCES lib/command_table_test.cpp lib/fatal_hook_test.cpp
  LIBS zelvanor_lib)
