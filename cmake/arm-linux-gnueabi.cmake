# Cross build for 32-bit ARM Linux with Debian's cross compiler; the binaries run under
# qemu-arm, so ctest and gtest_discover_tests work as on the build host.
#
# ZUVIK_ARM_SYSROOT (required): a folder with the ARM libraries unpacked from Debian's
#   packages (SDL 1.2, SDL_image 1.2, GoogleTest and what they need at run time, libc
#   included). tools/cross-arm.sh fills it. Headers and libraries of libc and the
#   kernel come from the cross compiler itself; this folder only adds the rest.
# ZUVIK_ARM_TRIPLE: arm-linux-gnueabi (armel: ARMv5TE, soft float, like the console;
#   the default) or arm-linux-gnueabihf (armhf: ARMv7, hard float).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# try_compile projects read this file again without the cache: hand the settings on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUVIK_ARM_SYSROOT ZUVIK_ARM_TRIPLE)

if(NOT ZUVIK_ARM_TRIPLE)
  set(ZUVIK_ARM_TRIPLE arm-linux-gnueabi)
endif()
if(NOT ZUVIK_ARM_SYSROOT)
  message(FATAL_ERROR "Set ZUVIK_ARM_SYSROOT to the folder of unpacked ARM packages (tools/cross-arm.sh does).")
endif()
get_filename_component(ZUVIK_ARM_SYSROOT "${ZUVIK_ARM_SYSROOT}" ABSOLUTE)

set(CMAKE_C_COMPILER ${ZUVIK_ARM_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZUVIK_ARM_TRIPLE}-g++)
# Debian's multiarch folders (usr/lib/<triple>) hold the libraries and the CMake and
# pkg-config files of the sysroot.
set(CMAKE_LIBRARY_ARCHITECTURE ${ZUVIK_ARM_TRIPLE})

# Libraries, headers and packages only from the sysroot (and the compiler's own);
# programs (python, pkg-config) from the host.
set(CMAKE_FIND_ROOT_PATH "${ZUVIK_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ZUVIK_ARM_LIBDIRS
  "${ZUVIK_ARM_SYSROOT}/usr/lib/${ZUVIK_ARM_TRIPLE}"
  "${ZUVIK_ARM_SYSROOT}/lib/${ZUVIK_ARM_TRIPLE}")

# pkg-config reads only the sysroot's .pc files and puts the sysroot in front of their
# paths. The environment set here lasts for the configure run, which is when
# pkg_check_modules asks.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZUVIK_ARM_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
  "${ZUVIK_ARM_SYSROOT}/usr/lib/${ZUVIK_ARM_TRIPLE}/pkgconfig:${ZUVIK_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# SDL and SDL_image pull in many shared libraries (PulseAudio, X11, Wayland, ...); the
# linker must find them in the sysroot to check the program's links.
string(REPLACE ";" ":" _zuvik_rpath_link "${ZUVIK_ARM_LIBDIRS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_zuvik_rpath_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_zuvik_rpath_link}")

# qemu-arm runs each ARM program with the sysroot as its root for the loader and the
# libraries. Debian's armel SDL 2 needs ARMv6 or later, so qemu emulates an ARM1176
# (ARMv6, soft float) for armel and a Cortex-A7 (ARMv7) for armhf.
if(ZUVIK_ARM_TRIPLE STREQUAL "arm-linux-gnueabihf")
  set(_zuvik_qemu_cpu cortex-a7)
else()
  set(_zuvik_qemu_cpu arm1176)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L "${ZUVIK_ARM_SYSROOT}" -cpu ${_zuvik_qemu_cpu})
