/*
 * Builds the reasons ParseOutsideJson gives when it refuses a text for its size or its nesting
 * depth.
 */
#include "common/outside_json.h"

namespace common {

std::string OutsideJsonSizeError(std::size_t size)
{
    return "the document has " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxOutsideJsonBytes);
}

std::string OutsideJsonDepthError()
{
    return "the document is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

} // namespace common
