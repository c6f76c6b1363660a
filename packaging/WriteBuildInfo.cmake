# Writes the build's identity (version and commit) into OUT, run at every build so the commit
# follows the tree; the file is rewritten only when it changes, so nothing relinks needlessly.
# Inputs: SOURCE_DIR, OUT, VERSION. Outside a git tree (a source archive) the commit is "unknown".
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  # Uncommitted changes to tracked files make the commit name only part of the build.
  execute_process(COMMAND git -C "${SOURCE_DIR}" diff --quiet HEAD -- RESULT_VARIABLE dirty ERROR_QUIET)
  if(dirty)
    set(commit "${commit}-dirty")
  endif()
endif()
set(text "// Written by packaging/WriteBuildInfo.cmake at build time.\n#include \"app/BuildInfo.h\"\n\nnamespace outpost {\nconst char* const kBuildVersion = \"${VERSION}\";\nconst char* const kBuildCommit = \"${commit}\";\n}  // namespace outpost\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
