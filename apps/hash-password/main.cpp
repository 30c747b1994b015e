// hash-password: turns a password typed on stdin into the debug panel's setting
// line (see toolkit/util/PasswordHash.h), so that only the salted hash is ever
// written down. scripts/debug-password.sh puts the line in the data folder.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

#include "toolkit/util/PasswordHash.h"

namespace {

using toolkit::PasswordHash;

constexpr int kUsageError = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: hash-password [--iterations N]\n"
           "Reads a password (one line) on stdin and prints the debug panel's password setting.\n"
           "On a terminal the password is asked twice and not shown.\n"
           "  --iterations N  hashing rounds, " << PasswordHash::MinIterations << " to " << PasswordHash::MaxIterations
        << " (default " << PasswordHash::DefaultIterations << ")\n";
}

// Takes plain digits only, without sign or spaces. At most 9 digits are allowed, so the value
// stays at or below 999999999 and cannot overflow a 32-bit int before the range test. "42" builds
// up as 4, then 4 * 10 + 2.
std::optional<int> ParseIterations(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < PasswordHash::MinIterations || value > PasswordHash::MaxIterations) return std::nullopt;
    return value;
}

// Echo stays off only while a password is typed; an interrupt puts the
// terminal back before the tool dies.
termios savedTerminal;
// Shared with the signal handler, hence this type: a volatile sig_atomic_t can be written in one
// and read in the other.
volatile std::sig_atomic_t echoIsOff = 0;

// Called both after a normal read and from the signal handler; the flag makes a second call do
// nothing. TCSAFLUSH also throws away typed input that has not been read yet.
void RestoreTerminal() {
    if (echoIsOff) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoIsOff = 0;
    }
}

void OnSignal(int signal) {
    RestoreTerminal();
    // With the default action back in place the signal is raised again, so the tool really dies of
    // it and a calling shell can see that.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::optional<std::string> ReadLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    // Drops the carriage return of a Windows line end, which would otherwise become part of the
    // password and change its hash.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Needs savedTerminal to be filled in already. Prompts go to stderr, so stdout carries nothing but
// the setting line.
std::optional<std::string> ReadHidden(const char* prompt) {
    std::cerr << prompt << std::flush;
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Set before echo is switched off: a signal between the two steps then restores a terminal
    // that has not changed, while the other order could leave echo off.
    echoIsOff = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::optional<std::string> line = ReadLine();
    RestoreTerminal();
    // The Enter key was not echoed either, so the cursor is still on the prompt's line.
    std::cerr << '\n';
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    int iterations = PasswordHash::DefaultIterations;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (arg == "--iterations") {
            // A missing value and a bad one both end up as nullopt and share one message.
            const std::optional<int> value = i + 1 < argc ? ParseIterations(argv[i + 1]) : std::nullopt;
            if (!value) {
                std::cerr << "hash-password: --iterations needs a whole number from " << PasswordHash::MinIterations
                          << " to " << PasswordHash::MaxIterations << "\n";
                return kUsageError;
            }
            iterations = *value;
            ++i;
            continue;
        }
        std::cerr << "hash-password: unknown option " << arg << "\n";
        PrintUsage(std::cerr);
        return kUsageError;
    }

    std::optional<std::string> password;
    // The terminal's state is saved before the handlers are installed, so they have something to
    // put back. Input from a pipe or file takes the other branch and is read once, without
    // prompts.
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
        password = ReadHidden("Password: ");
        if (password && !password->empty()) {
            // Nothing is shown, so a typo would otherwise go unnoticed.
            const std::optional<std::string> again = ReadHidden("Again: ");
            // If the input ends at the second prompt, again holds no value, which counts as
            // different from the password.
            if (again != password) {
                std::cerr << "hash-password: the two passwords differ\n";
                return kUsageError;
            }
        }
    } else {
        password = ReadLine();
    }
    if (!password || password->empty()) {
        std::cerr << "hash-password: the password is empty\n";
        return kUsageError;
    }
    std::cout << PasswordHash::MakeSetting(*password, {}, iterations) << "\n";
    // The flush is tested because a full disk, for example, may only show here; the exit code 1
    // then says that the line was not written.
    return std::cout.flush() ? 0 : 1;
}
