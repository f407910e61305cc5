zelvanor_test(host_test
  SOURCES host/asset_server_test.cpp host/manifest_test.cpp host/dispatcher_test.cpp
    host/json_text_test.cpp host/main_thread_test.cpp host/parallel_for_test.cpp
  LIBS zelvanor_host zelvanor_assets PkgConfig::OPENSSL)
