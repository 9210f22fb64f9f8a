# Building the viewer for a web page with Debian's Emscripten:
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#   cmake --build build-web -j
# The unit tests that need no POSIX system run under Node.js, as the cross build's run under
# Wine.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Debian's Emscripten runs its JavaScript optimizer with the system's Node.js, which finds
# Debian's node modules (acorn) only through NODE_PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# The tests' programs run under Node.js; a test's output is one JavaScript file.
set(CMAKE_CROSSCOMPILING_EMULATOR node)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1")
# What the toolchain's C++ library lacks, given to every source.
set(CMAKE_CXX_FLAGS_INIT "-include ${CMAKE_CURRENT_LIST_DIR}/emscripten_compat.h")
