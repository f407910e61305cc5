zelvanor_test(app_test
  SOURCES app/command_table_test.cpp app/fatal_hook_test.cpp app/start_theme_test.cpp
  LIBS zelvanor_app)
target_compile_definitions(app_test PRIVATE ZELVANOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
