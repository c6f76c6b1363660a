#pragma once
// A whole file read into memory at once: one sized read, where streaming it through a string
// stream copied a 1.4 MB level file twice and grew the buffer step by step.
#include <string>

namespace outpost {

// False when the file cannot be opened or read; `out` then holds nothing useful.
bool ReadFileText(const std::string& path, std::string& out);

}  // namespace outpost
