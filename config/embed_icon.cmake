file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from icons/32x32.png.\n#include \"config/manifest.h\"\nnamespace {\nconst unsigned char kIcon[] = {${bytes}};\n}\nstd::span<const unsigned char> zelvanor::config::window_icon_png() { return kIcon; }\n")
