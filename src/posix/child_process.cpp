// SPDX-License-Identifier: MIT
#include "posix/child_process.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "posix/ending_signals.hpp"
#include "posix/fd_io.hpp"

// Runs one program through posix_spawn, gathers what it writes through pipes and waits for it to
// end. run_child opens the pipes, starts the child with the signal handlers in place, lets drain
// read until both pipes close or the output passes its limit, then reaps the child. The handler
// learns of the child through one global, so one run at a time is assumed. The program lookup and
// the environment filter stand apart, for a caller filling in a command.
extern char** environ;

namespace helpview {

namespace {

// 0 means no child. The handler tests for more than 0 because kill takes 0 and -1 as whole groups
// of processes.
volatile pid_t running_child = 0;

extern "C" void pass_on_and_end(int signal_number) {
    if (running_child > 0) ::kill(running_child, signal_number);
    raise_with_default_action(signal_number);
}

// The handlers for one run, which pass the ending signals on to the running
// child so that it never outlives this program.
class PassOn {
public:
    PassOn() : handlers_(pass_on_and_end) {}
    // This body runs before handlers_ is destroyed, so a signal that comes between the two finds
    // no child and is not sent to a process id already reaped.
    ~PassOn() { running_child = 0; }
    PassOn(const PassOn&) = delete;
    PassOn& operator=(const PassOn&) = delete;

private:
    EndingSignalHandlers handlers_;
};

// The pointers borrow from `strings`, which must outlive them unchanged. The closing null marks
// the end of the list for posix_spawn.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

struct Pipe {
    int read = -1, write = -1;
    // Covers the early returns. Whoever closes an end sooner sets it to -1, so that no descriptor
    // is closed twice.
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
};

// Reads what the child writes on both pipes until each is closed; false
// when the output passed its limit.
bool drain(Pipe& output, Pipe& errors, const ChildCommand& command, ChildResult& result) {
    char buffer[64 * 1024];
    while (output.read >= 0 || errors.read >= 0) {
        // poll skips a negative descriptor and leaves its revents 0, so a pipe already closed
        // needs no case of its own.
        pollfd fds[2] = {{output.read, POLLIN, 0}, {errors.read, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a hangup with no data left must reach the read,
            // whose 0 closes the pipe and lets the loop end.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            Pipe& pipe = i == 0 ? output : errors;
            const long n = read_retrying(pipe.read, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(pipe.read);
                pipe.read = -1;
                continue;
            }
            std::string& into = i == 0 ? result.output : result.errors;
            const std::size_t limit = i == 0 ? command.output_limit : command.error_limit;
            // With a limit of 65536 and 65000 bytes held, room is 536: of 1000 bytes read, 536 are
            // kept. For errors the rest is dropped and reading goes on, so the child never blocks
            // on a full pipe; for output it ends the run. Filling the limit exactly is still
            // within it.
            const std::size_t room = limit > into.size() ? limit - into.size() : 0;
            into.append(buffer, std::min(room, static_cast<std::size_t>(n)));
            if (i == 0 && static_cast<std::size_t>(n) > room) return false;
        }
    }
    return true;
}

}  // namespace

std::string find_program(const std::string& name, const char* path) {
    if (name.empty()) return {};
    const auto runnable = [](const std::string& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
    std::string_view rest = path == nullptr ? "/usr/local/bin:/usr/bin:/bin" : path;
    while (true) {
        const std::size_t colon = rest.find(':');
        std::string file(rest.substr(0, colon));
        // An empty entry is the current folder: "/usr/bin::/bin" tries "./name" second. A trailing
        // colon or an empty path gives such an entry too.
        if (file.empty()) file.assign(1, '.');
        file.push_back('/');
        file.append(name);
        if (runnable(file)) return file;
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

std::vector<std::string> environment_with(std::initializer_list<std::string_view> kept) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        // The whole name before the equals sign is compared, so keeping PATH does not let PATHS=x
        // through.
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) continue;
        for (const std::string_view name : kept)
            if (entry.substr(0, equals) == name) out.emplace_back(entry);
    }
    return out;
}

Outcome<ChildResult> run_child(const ChildCommand& command) {
    if (command.arguments.empty()) return Failure{"no program to run"};
    Pipe output, errors;
    int fds[2];
    if (command.output_fd < 0) {
        if (::pipe2(fds, O_CLOEXEC) != 0) return Failure{std::strerror(errno)};
        output.read = fds[0];
        output.write = fds[1];
    }
    if (::pipe2(fds, O_CLOEXEC) != 0) return Failure{std::strerror(errno)};
    errors.read = fds[0];
    errors.write = fds[1];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, command.output_fd >= 0 ? command.output_fd : output.write, 1);
    posix_spawn_file_actions_adddup2(&actions, errors.write, 2);
    // The child starts with the signals at their defaults and none blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const sigset_t defaults = ending_signal_set();
    // The mask is inherited, and the spawn below happens with every signal blocked; without this
    // empty set the child would start deaf to SIGTERM.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // The program knows itself by its name, as a shell would start it, so
    // that its messages say "man:", not the path.
    std::vector<std::string> arguments = command.arguments;
    // "/usr/bin/man" becomes "man"; with no slash, rfind gives npos, and npos + 1 is 0, so the
    // name stays whole. The spawn itself uses the untrimmed path.
    arguments[0] = arguments[0].substr(arguments[0].rfind('/') + 1);
    const std::vector<char*> argv = pointers(arguments);
    const std::vector<char*> envp = pointers(command.environment);
    ChildResult result;
    pid_t child = -1;
    int spawned;
    {
        // Optional so that the handlers go in while signals are blocked, yet stay until the child
        // is reaped.
        std::optional<PassOn> pass_on;
        {
            // No signal between the start and the handlers knowing the child.
            sigset_t every;
            sigfillset(&every);
            const SignalsBlocked blocked(every);
            pass_on.emplace();
            spawned = ::posix_spawn(&child, command.arguments[0].c_str(), &actions, &attributes, argv.data(),
                                    envp.data());
            if (spawned == 0) running_child = child;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (spawned != 0) return Failure{std::strerror(spawned)};

        ::close(errors.write);
        // While this process holds a write end, the pipe never reports its end and drain would
        // wait forever.
        errors.write = -1;
        if (output.write >= 0) {
            ::close(output.write);
            output.write = -1;
        }
        const bool within = drain(output, errors, command, result);
        if (!within) ::kill(child, SIGTERM);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // An exit code of 3 stays 3; an end by SIGTERM, 15, gives 143.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.over_limit = !within;
    }
    return result;
}

}  // namespace helpview
