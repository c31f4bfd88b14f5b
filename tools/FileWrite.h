// Every file the level tools write goes through here: written whole or not at all,
// and never over something that is not a plain file.
#pragma once

#include <string>
#include <string_view>

namespace vulmek::tools {

// Writes `text` to `path` through a temporary file in the same folder (fsync, then
// rename), so a reader never sees half a file. A symbolic link is followed and its
// target written: the link stays a link. A path that is (or leads to) a folder, a
// device, a pipe or a socket, or a loop of links, is refused and left as it is.
// False with `error` ("PATH: why") when nothing was written.
bool writeFileSafely(const std::string& path, std::string_view text, std::string& error);

}  // namespace vulmek::tools
