# Parts of the build that need packages the program itself does not: the tests and the benchmarks.
#
# zuvik_optional_part(VAR NAME PACKAGES DEBIAN) looks for each package of PACKAGES (a CMake package
# name, found with find_package) and sets VAR_BUILT:
#   VAR is OFF  - not built, nothing is looked for;
#   VAR is ON   - every package is REQUIRED, so a missing one stops the configuration loudly;
#   otherwise   - (AUTO) built when every package is found, else left out with a line saying which
#                 packages were missing and which Debian packages bring them.
# find_package honours CMAKE_DISABLE_FIND_PACKAGE_<name>, which the test command uses to prove the
# program builds without them.
macro(zuvik_optional_part var name packages debian)
  set(${var}_BUILT OFF)
  string(TOUPPER "${${var}}" _zuvik_mode)
  if(_zuvik_mode STREQUAL "OFF" OR _zuvik_mode STREQUAL "NO" OR _zuvik_mode STREQUAL "FALSE"
     OR _zuvik_mode STREQUAL "0")
    message(STATUS "Zuvik: ${name} left out: ${var} is OFF")
  else()
    set(_zuvik_missing "")
    foreach(_zuvik_package IN ITEMS ${packages})
      set(_zuvik_args "")
      if(_zuvik_package STREQUAL "Python3")
        set(_zuvik_args COMPONENTS Interpreter)
      endif()
      if(_zuvik_mode STREQUAL "ON" OR _zuvik_mode STREQUAL "YES" OR _zuvik_mode STREQUAL "TRUE"
         OR _zuvik_mode STREQUAL "1")
        find_package(${_zuvik_package} REQUIRED ${_zuvik_args})
      else()
        find_package(${_zuvik_package} QUIET ${_zuvik_args})
      endif()
      if(NOT ${_zuvik_package}_FOUND)
        list(APPEND _zuvik_missing ${_zuvik_package})
      endif()
    endforeach()
    if(_zuvik_missing)
      string(REPLACE ";" ", " _zuvik_missing "${_zuvik_missing}")
      message(STATUS "Zuvik: ${name} left out: ${_zuvik_missing} not found "
                     "(install ${debian}, or pass -D${var}=ON to make this an error)")
    else()
      set(${var}_BUILT ON)
      message(STATUS "Zuvik: ${name} built")
    endif()
  endif()
endmacro()
