# The keychain against a real gnome-keyring in a private D-Bus session (not through
# zelvanor_test: every run needs the wrapper script).
pkg_check_modules(LIBSECRET_TEST REQUIRED IMPORTED_TARGET libsecret-1)
add_executable(keychain_test ${CMAKE_CURRENT_LIST_DIR}/keychain/keychain_test.cpp)
target_link_libraries(keychain_test PRIVATE zelvanor_keychain PkgConfig::LIBSECRET_TEST
  GTest::gtest GTest::gtest_main)
target_include_directories(keychain_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME keychain_secret_service
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/keychain/run_with_keyring.sh
          $<TARGET_FILE:keychain_test> --gtest_filter=KeychainStore.*)
add_test(NAME keychain_locked_collection
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/keychain/run_with_keyring.sh
          $<TARGET_FILE:keychain_test> --gtest_filter=KeychainLocked.*)
add_test(NAME keychain_without_service
  COMMAND $<TARGET_FILE:keychain_test> --gtest_filter=KeychainWithoutService.*)
set_tests_properties(keychain_without_service PROPERTIES
  ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zelvanor-test-bus")
# A filter that matches nothing would pass with no test run.
set_tests_properties(keychain_secret_service keychain_locked_collection keychain_without_service PROPERTIES
  LABELS native TIMEOUT 60 FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
