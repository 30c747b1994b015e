#pragma once

// Under AddressSanitizer the game stops on any memory error and on any leak;
// the suppression file names the few allocations a system library keeps for
// itself to the end of the process (D-Bus), which no call of ours can release.
// GCC names the sanitizer with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define FD_WINDOW_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FD_WINDOW_TESTS_ASAN 1
#endif
#endif

#ifdef FD_WINDOW_TESTS_ASAN
constexpr const char* kSanitizerSettings =
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS='suppressions=" FD_LSAN_SUPPRESSIONS
    ":print_suppressions=1' ";
#else
constexpr const char* kSanitizerSettings = "";
#endif
