#pragma once

#include <sys/types.h>

#include <QString>
#include <functional>
#include <optional>

namespace zu::testing {

// How a child ended: killed by a signal, or after it said what body returned.
struct ChildEnd {
  bool timedOut = false;
  int signal = 0;  // the signal that ended it, 0 where it exited
  QString said;    // what body returned, or the message of the PreviewError it raised
};

// Runs body in a forked copy of this process, as user (and that user's group
// as the only one) where given, for what a save does when it is killed, or run
// by another user, or blocked. A child still running after timeoutMs is killed,
// and said to have timed out; none is left running.
ChildEnd runInChild(const std::function<QString()>& body, int timeoutMs = 20000,
                    std::optional<uid_t> user = std::nullopt);

// The uid of nobody, whose files the tests' own user does not own.
constexpr uid_t kNobody = 65534;

}  // namespace zu::testing
