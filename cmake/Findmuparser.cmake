# muparser, the benchmarks' yardstick, through its pkg-config file. A find module of its own lets
# find_package (and with it CMAKE_DISABLE_FIND_PACKAGE_muparser) treat it like every other package.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(MUPARSER QUIET IMPORTED_TARGET muparser)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(muparser REQUIRED_VARS MUPARSER_LINK_LIBRARIES)
