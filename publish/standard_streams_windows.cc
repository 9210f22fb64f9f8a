// On Windows a closed standard stream has no handle: the null device takes its number.
#include <fcntl.h>
#include <io.h>

#include "publish/standard_streams.h"

void HoldClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd)
    if (_get_osfhandle(fd) == -1 && _open("NUL", _O_RDONLY | _O_BINARY) != fd) break;
}
