// docbuild's standard streams at its start.
#pragma once

/// A standard stream that was closed is held by the null device, read-only: no output file
/// can get its number and take in messages, and writes to it still fail as they should.
void HoldClosedStandardStreams();
