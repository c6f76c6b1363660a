/*
 * Supplies the content folder path fixed at compile time by OUTPOST_CONTENT_DIR.
 */
#include "platform/core/Engine.h"

namespace outpost {

std::string DefaultContentDir() { return OUTPOST_CONTENT_DIR; }

}  // namespace outpost
