#include "platform/core/ChildProcess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace outpost {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file execvp would run, found before the fork: the child may call only what is safe
// between fork and exec, and a PATH search allocates.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

bool StartDetached(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty() || argv[0].empty()) {
    error = "no program named";
    return false;
  }
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) {
    error = argv[0] + " was not found";
    return false;
  }
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  // The exec's errno comes back through a pipe that closes by itself when the exec works.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("no pipe: ") + std::strerror(errno);
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on: the parent may have other threads.
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();  // out of the game's session: a terminal's ^C no longer reaches it
      ::execve(program.c_str(), pointers.data(), environ);
      const int e = errno;
      (void)!::write(fds[1], &e, sizeof e);
      ::_exit(127);
    }
    if (grandchild < 0) {
      const int e = errno;
      (void)!::write(fds[1], &e, sizeof e);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execErrno = 0;
  ssize_t n = 0;
  while ((n = ::read(fds[0], &execErrno, sizeof execErrno)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  if (n == static_cast<ssize_t>(sizeof execErrno)) {
    error = "cannot run " + program + ": " + std::strerror(execErrno);
    return false;
  }
  return true;
}

}  // namespace outpost
