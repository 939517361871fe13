#pragma once

namespace testsupport {

// Makes this process die, as a crash would, at its next rename of a file: a save that writes a new file
// and renames it over the old one then ends between the two. It cannot be undone, so only a forked child
// calls it. The process ends by SIGSYS.
void dieAtNextRename();

} // namespace testsupport
