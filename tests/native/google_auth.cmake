# Google tokens against a loopback token endpoint (cpp-httplib), keys made by OpenSSL.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
zelvanor_test(google_auth_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/google_auth/google_auth_test.cpp
  LIBS zelvanor_google_auth PkgConfig::HTTPLIB PkgConfig::OPENSSL Threads::Threads)
target_compile_definitions(google_auth_test
  PRIVATE ZELVANOR_GOOGLE_TOKEN_URL="${ZELVANOR_GOOGLE_TOKEN_URL}")
