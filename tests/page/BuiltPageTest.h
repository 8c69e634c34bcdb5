#pragma once

#include <gtest/gtest.h>

#include "tests/page/PageHarness.h"

namespace zu::testing {

// A table-driven test on a page whose widgets are built.
template <typename Param>
class BuiltPageTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override { harness.build(); }
  PageHarness harness;
};

}  // namespace zu::testing
