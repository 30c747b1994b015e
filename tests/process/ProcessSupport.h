#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace processtest {

// Whether this build (and so the game it runs) has AddressSanitizer: GCC names
// it with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag);
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs `program` with `args` in `workingFolder`, waits for it.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& workingFolder = "/");

// Starts the program with its output thrown away; returns its process id.
int Start(const std::string& program, const std::vector<std::string>& args);

}  // namespace processtest
