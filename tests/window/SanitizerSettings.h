#pragma once

// Under AddressSanitizer the game still stops on any memory error, but its leak
// check is off in a window: SDL's D-Bus link and the GL driver keep a few
// allocations to the end of the process that no call of ours can release.
// GCC names the sanitizer with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define FD_WINDOW_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FD_WINDOW_TESTS_ASAN 1
#endif
#endif

#ifdef FD_WINDOW_TESTS_ASAN
constexpr const char* kSanitizerSettings = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";
#else
constexpr const char* kSanitizerSettings = "";
#endif
