# Link settings of the browser build's programs, once every target exists.

# The test suites run in node and read the source tree's files directly.
foreach(suite engine_tests toolkit_tests game_tests automation_tests app_tests)
  if(TARGET ${suite})
    # -O0 at link: the code is already optimised, and the wasm optimiser's
    # passes over a whole test program cost more than they save here.
    target_link_options(${suite} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -O1)
  endif()
endforeach()

# The game: the page's program, which node runs too (headless, for the bot).
# The assets and the font are packed into fortune-dash.data at /assets and
# /fonts; the data folder is /data, kept in the browser's IndexedDB.
if(TARGET fortune-dash)
  # The assets as the browser gets them, with lighter pictures
  # (scripts/web-assets.sh): redone when any asset changes.
  set(FD_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
  file(GLOB_RECURSE fd_web_asset_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-assets.stamp
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-assets.sh ${CMAKE_SOURCE_DIR}/assets ${FD_WEB_ASSETS}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-assets.stamp
    DEPENDS ${fd_web_asset_sources} ${CMAKE_SOURCE_DIR}/scripts/web-assets.sh
    COMMENT "Making the browser's copy of the assets" VERBATIM)
  add_custom_target(web_assets DEPENDS ${CMAKE_BINARY_DIR}/web-assets.stamp)
  add_dependencies(fortune-dash web_assets)
  # The fonts cut down to the game's characters by scripts/web-deps.sh.
  set(FD_WEB_FONT ${FD_WEB_DEPS}/fonts)
  target_link_options(fortune-dash PRIVATE
    -sENVIRONMENT=web,node
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    # (SHELL: keeps each pair whole; CMake would fold the repeated flag.)
    "SHELL:--preload-file ${FD_WEB_ASSETS}@/assets"
    "SHELL:--preload-file ${FD_WEB_FONT}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${FD_WEB_FONT}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  target_compile_definitions(fortune-dash PRIVATE FD_WEB_FONT_PATH="/fonts/DejaVuSans.ttf")
  set_property(TARGET fortune-dash APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
               ${CMAKE_BINARY_DIR}/web-assets.stamp
               ${FD_WEB_FONT}/DejaVuSans.ttf ${FD_WEB_FONT}/DejaVuSans-Bold.ttf)
endif()
