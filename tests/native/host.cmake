zelvanor_test(host_test
  SOURCES host/asset_server_test.cpp host/manifest_test.cpp host/dispatcher_test.cpp
    host/json_text_test.cpp host/main_thread_test.cpp host/parallel_for_test.cpp
  LIBS zelvanor_host zelvanor_assets PkgConfig::OPENSSL)

# One copy per profile, with a session bus of its own (not through zelvanor_test: every run
# needs dbus-run-session).
add_executable(single_instance_test ${CMAKE_CURRENT_LIST_DIR}/host/single_instance_test.cpp)
target_link_libraries(single_instance_test PRIVATE zelvanor_host GTest::gtest GTest::gtest_main)
target_include_directories(single_instance_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
add_test(NAME host_single_instance
  COMMAND dbus-run-session -- $<TARGET_FILE:single_instance_test>)
set_tests_properties(host_single_instance PROPERTIES LABELS native TIMEOUT 120)
