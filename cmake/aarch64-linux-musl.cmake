# Cross-compiles for 64-bit ARM Linux, such as a Raspberry Pi 3 or later,
# with Debian's g++-aarch64-linux-gnu; with Debian's musl for arm64
# (musl-dev:arm64, after dpkg --add-architecture arm64) the program is the
# same static musl program as on the build machine:
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-musl.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triplet aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
