# find_package(GTest) in the browser build: web/WebDeps.cmake already made
# the GTest:: targets from scripts/web-deps.sh's libraries.
if(NOT TARGET GTest::gtest)
  message(FATAL_ERROR "GTest:: targets missing: web/WebDeps.cmake makes them")
endif()
