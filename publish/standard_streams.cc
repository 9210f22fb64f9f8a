/*
 * Fills closed descriptors in ascending order, because open returns the lowest free number.
 */
#include "publish/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void HoldClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", O_RDONLY) != fd) break;
}
