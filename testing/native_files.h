// The files role of the machine the build is for, with relative names resolved against a
// base directory: the POSIX ones, or the Windows ones. The in-memory platform keeps its files
// in a temporary directory through them.
#pragma once

#ifdef _WIN32
#include "platform/console/console_files.h"
using NativeFileSystem = ConsoleFileSystem;
#else
#include "platform/posix/posix_files.h"
using NativeFileSystem = PosixFileSystem;
#endif
