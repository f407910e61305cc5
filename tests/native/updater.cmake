# Signed updates against a loopback update server, with keys made by the minisign tool.
find_program(MINISIGN minisign REQUIRED)
zelvanor_test(updater_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater/updater_test.cpp
  LIBS zelvanor_updater PkgConfig::HTTPLIB Threads::Threads)
target_compile_definitions(updater_test PRIVATE MINISIGN_TOOL="${MINISIGN}")
