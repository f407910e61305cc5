zelvanor_test(lib_test
  SOURCES lib/command_table_test.cpp lib/fatal_hook_test.cpp lib/start_theme_test.cpp
  LIBS zelvanor_lib)
target_compile_definitions(lib_test PRIVATE ZELVANOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
