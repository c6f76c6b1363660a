#include "platform/core/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "platform/core/Log.h"

extern char** environ;

namespace outpost {

bool AppServices::IsWebLink(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  std::string_view rest;
  if (startsWith("https://"))
    rest = url.substr(8);
  else if (startsWith("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest[0] == '/') return false;  // needs a host
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
  return true;
}

bool AppServices::OpenURL(std::string_view url) {
  if (!IsWebLink(url)) {
    LogLine("AppServices: refused to open a link that is not http(s): \"" + std::string(url) + "\"");
    return false;
  }
  opened_.emplace_back(url);
  LogLine("AppServices: open link " + std::string(url));
  if (!launchBrowser_) return true;
  // The link is one argument of xdg-open: no shell ever sees it.
  std::string arg(url);
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
    LogLine("AppServices: could not start xdg-open");
    return true;
  }
  // Reaped without blocking the frame: xdg-open hands over to the browser and exits.
  waitpid(pid, nullptr, WNOHANG);
  return true;
}

}  // namespace outpost
