# The page's shell services: file-access scope, file operations, persisted picks, launch at
# login, and the rules for locales, links and file filters. No display needed.
zelvanor_test(shell_services_test
  SOURCES shell_services/file_scope_test.cpp shell_services/fs_service_test.cpp
          shell_services/autostart_test.cpp shell_services/service_rules_test.cpp
          shell_services/sorted_names_test.cpp shell_services/listed_folders_test.cpp
          shell_services/fs_writers_test.cpp
  LIBS zelvanor_host)
