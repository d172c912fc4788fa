// Replacing a file's whole contents so that a failed or interrupted write loses nothing.
#pragma once

#include <cstddef>
#include <string>

namespace Platform {

/// How a replacement ended.
enum class ReplaceResult {
    Written,   ///< the file holds the new contents
    ReadOnly,  ///< the file exists and may not be written (no write permission for anyone, or not for us)
    NotAFile,  ///< the name is a folder, a device, a pipe or something else that is not a regular file
    Failed,    ///< any other failure (the folder cannot take a new file, the disk is full, ...)
};

/// Writes the contents to a new file beside the target, flushes it to the disk and renames it over the
/// target, so that the target holds either its old or its new contents whatever happens. A symbolic link
/// is followed (to its last target, which may not exist yet) and the link itself kept. A file that exists
/// is replaced only when it is a regular file that may be written: one without any write permission is
/// read-only also to root, as a read-only file is to every user of other systems. The new file is created
/// with mode 0600 (the files may hold a stored password). Nothing is logged here; after `Failed`, errno
/// holds the reason.
ReplaceResult ReplaceFileContents(const std::string& nativePath, const void* data, size_t size);

}  // namespace Platform
