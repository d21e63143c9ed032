# Compiles the program to WebAssembly for WASI, with Debian's clang and lld
# and its wasi-libc (the packages clang, lld, wasi-libc and
# libclang-rt-14-dev-wasm32), and builds from it the web page and a command
# that runs it under Node:
#   cmake -S . -B build-web --toolchain cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Nothing of the C++ runtime is used, and wasi-libc has none to link.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib++ -Wl,--strip-all")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# CMake looks for the system's description, Platform/WASI.cmake, here.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
