# Writes OUTPUT, a C++ file holding the PEM bundle INPUT as the built-in root certificates.
# Run with: cmake -DINPUT=... -DOUTPUT=... -P embed_root_certificates.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "Root certificate bundle ${INPUT} is empty")
endif()
string(REPEAT "[0-9a-f][0-9a-f]" 20 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} at build time; do not edit.\n"
  "#include \"http/root_certificates.h\"\n\n"
  "namespace zelvanor {\n\nnamespace {\nconst unsigned char kRoots[] = {\n${bytes}};\n}  // namespace\n\n"
  "std::string_view builtin_root_certificates() {\n"
  "  return {reinterpret_cast<const char*>(kRoots), sizeof kRoots};\n}\n\n"
  "}  // namespace zelvanor\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
