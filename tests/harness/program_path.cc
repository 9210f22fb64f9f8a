/*
 * Joins TEST_PROGRAMS_DIR and the name without checking that the file exists.
 */
#include "tests/harness/program_path.h"

std::string TestProgramPath(std::string_view name) {
  return std::string(TEST_PROGRAMS_DIR) + "/" + std::string(name);
}
