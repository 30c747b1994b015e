/*
 * Runs programs as child processes through fork and execv, and hands out temporary folders that
 * delete themselves. Run collects the output until the pipe closes and only then reaps the child,
 * so a talkative child cannot block on a full pipe. Start returns at once and leaves signalling
 * and reaping to the caller.
 */
#include "ProcessSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace processtest {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / ("fd-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place; if it fails, path_ stays empty and the destructor removes
    // nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

namespace {
// The pointers borrow from program and args, which must outlive the result; execv needs the
// closing null.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}
}  // namespace

RunResult Run(const std::string& program, const std::vector<std::string>& args, const fs::path& workingFolder) {
    RunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    std::vector<char*> argv = Argv(program, args);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (chdir(workingFolder.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this write end open, the read loop would never see end of file.
    close(pipeFds[1]);
    std::array<char, 4096> buffer;
    ssize_t got;
    while ((got = read(pipeFds[0], buffer.data(), buffer.size())) > 0) result.output.append(buffer.data(), got);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by signal follows the shell's convention: SIGKILL, 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

int Start(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv = Argv(program, args);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

}  // namespace processtest
