# WASI, a system that older CMake (3.25 among them) does not describe: its
# programs are single static modules, as on a system with no operating
# system.
include(Platform/Generic)
