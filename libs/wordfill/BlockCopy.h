#pragma once
// Byte-for-byte copy of the template to the output path.
#include <string>

namespace wordfill {

// Size of one read of the copy loop.
inline constexpr std::size_t kCopyBlockSize = 2048;

// Copies `from` to `to`, creating or truncating `to`, in blocks of kCopyBlockSize bytes until a
// read returns nothing. False on any input or output error (missing template, output folder
// missing or not writable, failed write or close). Copying a file onto itself is refused,
// because truncating the output would destroy the template.
bool CopyInBlocks(const std::string& from, const std::string& to);

}  // namespace wordfill
