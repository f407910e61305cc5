# Shell commands run for real through /bin/sh.
zelvanor_test(shell_exec_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_exec/shell_exec_test.cpp
  LIBS zelvanor_shell_exec Threads::Threads)
