#pragma once

// Ends the process with exit code 0 at once: standard output is flushed first, and no static destructor
// runs, since other threads may still be using what they would destroy.
[[noreturn]] void endProcess();
