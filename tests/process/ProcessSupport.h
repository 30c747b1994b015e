#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace processtest {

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
