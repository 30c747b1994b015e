# Compile and link options of every target in the browser build.
# Errors are reported by exceptions in places (asset loading). The routines'
# symmetric transfer needs the tail-call feature, but only there: this
# compiler also turns plain calls that pass a struct by value into tail
# calls, and the callee then reads the copy from the caller's freed frame.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1)
# This compiler's C++ library has coroutines only under std::experimental.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
