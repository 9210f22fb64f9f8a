# Unit tests of the POSIX implementation that a web page's system cannot pass: Emscripten runs
# no child programs and has no devices, FIFOs, close-on-exec flags, real free space or dates
# past 2038 (a 32-bit time_t). The web build's test list leaves them out by name; the POSIX
# build runs them.
set(WEB_EXCLUDED_TESTS
  # Child programs and the printer port's commands and devices.
  TerminalChildTest.*
  PosixProcessRunning.*
  PrinterPortTest.*
  # What Emscripten's file systems do not keep.
  PosixFilesTest.DescriptorsAreCloseOnExec
  PosixFilesTest.StatGivesTheLocalModificationDate
  PosixFilesTest.DeleteListFreeSpaceAndWritableDirectories
  PosixFilesTest.AFifoNeverBlocksAnOpen
)
