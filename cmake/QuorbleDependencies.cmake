# Libraries from the distribution, found the CMake way. Each becomes an imported target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
find_package(PNG REQUIRED)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(ESPEAK_NG REQUIRED IMPORTED_TARGET espeak-ng)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)

# mbed TLS ships no CMake or pkg-config file on Debian 12.
find_path(MBEDTLS_INCLUDE_DIR mbedtls/aes.h REQUIRED)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
add_library(Quorble::mbedcrypto UNKNOWN IMPORTED)
set_target_properties(Quorble::mbedcrypto PROPERTIES
  IMPORTED_LOCATION ${MBEDCRYPTO_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${MBEDTLS_INCLUDE_DIR})

if(QUORBLE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QUORBLE_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
if(QUORBLE_BUILD_JNI)
  # Without JAVA_HOME, take the JDK that the javac on PATH belongs to.
  if(NOT DEFINED ENV{JAVA_HOME})
    find_program(QUORBLE_JAVAC javac)
    if(NOT QUORBLE_JAVAC)
      message(FATAL_ERROR "QUORBLE_BUILD_JNI needs a JDK and found no javac: install openjdk-17-jdk-headless "
        "(scripts/bootstrap.sh does without --player), or configure with -DQUORBLE_BUILD_JNI=OFF")
    endif()
    get_filename_component(_javac_real ${QUORBLE_JAVAC} REALPATH)
    get_filename_component(_jdk_home ${_javac_real} DIRECTORY)
    get_filename_component(_jdk_home ${_jdk_home} DIRECTORY)
    set(ENV{JAVA_HOME} ${_jdk_home})
  endif()
  find_package(JNI REQUIRED COMPONENTS JVM)
  find_package(Java REQUIRED COMPONENTS Development)
endif()
