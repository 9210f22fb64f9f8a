#include "tools/markdown_converter.h"

#include <gtest/gtest.h>

TEST(Markdown, Placeholder) {}
