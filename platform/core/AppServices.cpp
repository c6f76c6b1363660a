#include "platform/core/AppServices.h"

#include <cctype>

#include "platform/core/ChildProcess.h"
#include "platform/core/Log.h"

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
  // The link is one argument of xdg-open, never seen by a shell. It takes no "--": its
  // script refuses any argument starting with '-', and a link checked above starts "http".
  std::string error;
  if (!StartDetached({"xdg-open", std::string(url)}, error)) LogLine("AppServices: could not start xdg-open: " + error);
  return true;
}

}  // namespace outpost
