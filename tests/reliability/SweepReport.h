#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace zu::testing {

// Puts the number of failure points a sweep covered on record: in the test's
// XML properties and as one line of the output.
inline void reportFailurePoints(const std::string& sweep, std::int64_t points) {
  ::testing::Test::RecordProperty(sweep + "_points", std::to_string(points));
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::cout << "[ sweep    ] " << test->test_suite_name() << "." << test->name() << ": " << points
            << " " << sweep << " points covered" << std::endl;
}

}  // namespace zu::testing
