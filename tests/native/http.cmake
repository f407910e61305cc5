# HTTP commands against loopback servers (cpp-httplib, with TLS for the https cases).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
zelvanor_test(http_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/http/http_validation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/http_exchange_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/http_redirect_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/http_body_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/unicode_text_test.cpp
  LIBS zelvanor_http PkgConfig::HTTPLIB PkgConfig::OPENSSL Threads::Threads z)
