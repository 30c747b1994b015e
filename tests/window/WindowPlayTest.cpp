#include <gtest/gtest.h>
TEST(WindowPlay, Placeholder) {}
