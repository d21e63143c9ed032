# Cross-compiles for 32-bit ARM Linux, every Raspberry Pi included, with
# Debian's g++-arm-linux-gnueabi; with Debian's musl for armel
# (musl-dev:armel, after dpkg --add-architecture armel) the program is the
# same static musl program as on the build machine:
#   cmake -S . -B build-arm --toolchain cmake/arm-linux-musleabi.cmake
#
# That compiler targets ARMv5TE with the soft-float calling convention, which
# every ARM core since runs, the Pi 1's and the Pi Zero's ARM1176 included.
# A static program that does no floating point makes no call across that
# convention, so the same file runs on soft-float (armel) and hard-float
# (armhf, Raspberry Pi OS 32-bit) systems alike.  Debian's armhf musl is
# built for ARMv7 and would leave out the Pi 1 and the Zero.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(triplet arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
