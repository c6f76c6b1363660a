#pragma once
// A small disk of its own for a test: the body runs in a child process with a private mount
// namespace in which a tmpfs of the given size is mounted on an empty folder, so a test can
// fill the disk or make the folder or one file read-only (for root too: the mount itself is
// read-only) without touching the machine. The mounts go with the child.
//
// Mounting needs root or unprivileged user namespaces; without either the test is skipped
// with the reason. The body returns what went wrong (empty: nothing); gtest's assertions do
// not reach the parent from the child, so the body collects its own.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace outpost::test {

class MountSandbox {
 public:
  explicit MountSandbox(std::string dir) : dir_(std::move(dir)) {}
  // The mount point: an empty folder on the small disk.
  const std::string& Dir() const { return dir_; }

  // The whole disk read-only from now on.
  bool MakeDiskReadOnly() const { return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  bool MakeDiskWritable() const { return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT, nullptr) == 0; }
  // One file read-only (a read-only bind mount of it on itself), its folder still writable.
  static bool MakeFileReadOnly(const std::string& file) {
    return ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  // Fills the disk to within `leave` bytes of full with a file named `name`.
  bool Fill(const std::string& name, size_t leave) const {
    const std::string path = dir_ + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    static const char block[4096] = {};  // immutable: zeros
    while (::write(fd, block, sizeof block) == static_cast<ssize_t>(sizeof block)) {
    }
    while (::write(fd, block, 1) == 1) {
    }
    const off_t full = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    // tmpfs frees whole pages: round what is left up to one.
    const off_t keep = full - static_cast<off_t>((leave + 4095) / 4096 * 4096);
    return ::truncate(path.c_str(), keep < 0 ? 0 : keep) == 0;
  }

 private:
  std::string dir_;
};

namespace sandbox_detail {

inline bool WriteProcFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// In the child: a private mount namespace (as root, or as root of a new user namespace).
inline std::string Isolate() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no mount namespace (") + std::strerror(errno) + ")";
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user into a user namespace";
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make the mounts private (") + std::strerror(errno) + ")";
  return {};
}

}  // namespace sandbox_detail

// Runs `body` on a fresh tmpfs of `bytes` in a child process; fails the test with what the
// body returned, or skips it when no disk of its own can be mounted here.
inline void RunOnSmallDisk(size_t bytes, const std::function<std::string(MountSandbox&)>& body) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::path(::testing::TempDir()) / "outpost-disk-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    auto report = [&](const std::string& text, int code) {
      size_t done = 0;
      while (done < text.size()) {
        const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::_exit(code);
    };
    std::string why = sandbox_detail::Isolate();
    if (!why.empty()) report(why, 77);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", pattern.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
      report(std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")", 77);
    MountSandbox disk(pattern);
    std::string failures;
    try {
      failures = body(disk);
    } catch (const std::exception& e) {
      failures = std::string("exception: ") + e.what();
    }
    report(failures, failures.empty() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::error_code ec;
  fs::remove_all(pattern, ec);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no disk of its own: " << out;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << out;
}

}  // namespace outpost::test
