# The web build's libraries, built by scripts/web-deps.sh into build/web-deps,
# under the same target names the native build gets from pkg-config and
# find_package, so that every other CMake file stays the same.
set(FD_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "Libraries built for the web by scripts/web-deps.sh")
if(NOT EXISTS ${FD_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "The web libraries are not built: run scripts/web-deps.sh (looked in ${FD_WEB_DEPS})")
endif()

function(fd_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs ${FD_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs};${ARG_LINK}"
    INTERFACE_COMPILE_OPTIONS "${ARG_OPTIONS}")
endfunction()

set(inc ${FD_WEB_DEPS}/include)
fd_web_library(nlohmann_json::nlohmann_json INCLUDES ${inc})
fd_web_library(glm::glm INCLUDES ${inc})
fd_web_library(PkgConfig::BULLET LIBS bullet INCLUDES ${inc}/bullet)
fd_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES ${inc}/SDL2
  # SDL's audio resumes the page's sound on the first tap with these (a file:
  # the names begin with '$', which a shell would expand).
  LINK "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json")
fd_web_library(PkgConfig::GLESV2 LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
fd_web_library(PkgConfig::STB LIBS stb INCLUDES ${inc})
fd_web_library(GTest::gtest LIBS gtest INCLUDES ${inc})
fd_web_library(GTest::gtest_main LIBS gtest_main INCLUDES ${inc})
fd_web_library(GTest::gmock LIBS gmock INCLUDES ${inc})
set(GTest_DIR ${CMAKE_SOURCE_DIR}/web/cmake CACHE PATH "" FORCE)
