/*
 * Compares the text Decimal gives with std::to_string for zero, small, round and negative numbers
 * and both ends of long.
 */
#include "front/decimal.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace glimvora::front {
namespace {

TEST(Decimal, WritesEveryNumberAsTheCLibraryWould) {
  for (const long n : {0L, 5L, 21L, 10L, 65535L, 1000000L, -1L, -21L, LONG_MAX, LONG_MIN}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(std::string(Decimal(n).view()), std::to_string(n));
  }
}

}  // namespace
}  // namespace glimvora::front
