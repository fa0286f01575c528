// The private per-user temporary folder and safe file creation inside it. The folder lives in
// $TMPDIR (else /tmp), is ours alone (mode 0700, owned by us, never a link) and is kept across runs;
// files are only ever created exclusively and never through a link, so another user cannot plant
// a file or a link under a name we are about to write.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace win {

// The folder's path with a trailing '/', created on first use. Throws std::runtime_error when the
// folder cannot be created or is not safe (a link, not a folder, or owned by someone else).
std::string PrivateTempFolder();

// Creates an empty file exclusively (O_CREAT|O_EXCL|O_NOFOLLOW). Returns false when the name is
// already taken (a file, a folder or a link); throws on any other failure.
bool TryCreateExclusive(const std::string& path);

// Writes bytes to a file that must not exist yet (created exclusively, never through a link).
void WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes bytes under a fixed name that a previous run may have left: whatever is there (file or
// link) is unlinked first, then the file is created exclusively.
void ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace win
