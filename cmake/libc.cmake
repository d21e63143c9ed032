# Chooses how the program is linked, and says so in ricerca_libc (musl,
# glibc or system, the platform's own) and ricerca_statico.
#
# On Linux the program is static, against Debian's musl when it is there
# (the package musl-tools): a few KiB that start at the cost of a bare
# exec.  Its C++ is compiled against musl's headers through musl's gcc specs
# file and linked with musl alone, so a reference to the C++ runtime, which
# is built for glibc, fails at link time instead of mixing two C libraries
# in one program.  Without musl, the static program is linked against
# glibc.  A sanitizer build, or RICERCA_STATIC=OFF, gives the ordinary
# dynamic program.

set(ricerca_statico OFF)
if(RICERCA_STATIC AND NOT RICERCA_SANITIZE)
	set(ricerca_statico ON)
endif()

if(NOT RICERCA_LIBC MATCHES "^(auto|musl|glibc)$")
	message(FATAL_ERROR "RICERCA_LIBC is auto, musl or glibc, not "
		"'${RICERCA_LIBC}'")
endif()

set(ricerca_libc system)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
	set(ricerca_libc glibc)
	if(ricerca_statico AND NOT RICERCA_LIBC STREQUAL "glibc")
		# Debian puts musl for a compiler of x86_64-linux-gnu in
		# /usr/lib/x86_64-linux-musl, and so for every architecture,
		# the cross compilers' included: arm-linux-gnueabi has its musl
		# in /usr/lib/arm-linux-musleabi.
		execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
			OUTPUT_VARIABLE tripla
			OUTPUT_STRIP_TRAILING_WHITESPACE)
		string(REGEX REPLACE "-gnu(eabi|)$" "-musl\\1" tripla "${tripla}")
		set(specifiche_musl "/usr/lib/${tripla}/musl-gcc.specs")
		if(EXISTS "${specifiche_musl}")
			set(ricerca_libc musl)
		elseif(RICERCA_LIBC STREQUAL "auto")
			message(NOTICE "musl is missing: the program is linked "
				"statically against glibc; install the package "
				"musl-tools for the smaller, faster program")
		endif()
	endif()
endif()
if(RICERCA_LIBC STREQUAL "musl" AND NOT ricerca_libc STREQUAL "musl")
	message(FATAL_ERROR "RICERCA_LIBC=musl needs Linux, a static build "
		"(RICERCA_STATIC=ON, no RICERCA_SANITIZE) and Debian's musl: "
		"the package musl-tools, or musl-dev:ARCH for a cross build")
endif()

if(ricerca_libc STREQUAL "musl")
	target_compile_options(ricerca PRIVATE -specs=${specifiche_musl})
	# musl's C library and the compiler's own helpers, and nothing else:
	# no libstdc++, which g++ would add by default.
	target_link_options(ricerca PRIVATE -specs=${specifiche_musl} -static
		-nodefaultlibs)
	target_link_libraries(ricerca PRIVATE -Wl,--start-group c gcc
		-Wl,--end-group)
	# Two LOAD segments instead of four: the code, the read-only data and
	# the ELF headers that musl's start-up reads share one mapping, so the
	# first fault in it maps them all, and the data no longer starts a page
	# of its own for RELRO, which a static program without a dynamic linker
	# never makes read-only anyway.  Unused sections are dropped.
	target_link_options(ricerca PRIVATE -Wl,-z,noseparate-code
		-Wl,-z,norelro -Wl,--gc-sections)
elseif(ricerca_statico)
	target_link_options(ricerca PRIVATE -static)
endif()
message(STATUS
	"ricerca: C library ${ricerca_libc}, static ${ricerca_statico}")
# For scripts that need to know what this build dir holds.
set(RICERCA_LIBC_USATA ${ricerca_libc} CACHE INTERNAL
	"C library the program is linked against")
