/*
 * Picks table conversion or a plain copy by the host's UTF-8 flag.
 */
#include "launch/child_parameters.h"

#include "document/cp437.h"

std::string ChildParameters(std::string_view stored, const TextConventions& host) {
  return host.utf8 ? Cp437ToUtf8(stored) : std::string(stored);
}
