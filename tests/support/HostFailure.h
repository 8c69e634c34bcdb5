#pragma once

#include <stdexcept>
#include <string>

namespace zu::testing {

// What a fake host object throws when it is told to fail: any exception that is
// not NotFound, which the page must let pass.
class HostFailure : public std::runtime_error {
 public:
  explicit HostFailure(const std::string& call) : std::runtime_error("host failed at " + call) {}
};

}  // namespace zu::testing
