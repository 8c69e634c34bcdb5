/*
 * Keeps the calls in order and, while recording one, carries out what a test has planned for it:
 * first the hook, then a failure. Each plan is used up before it takes effect.
 */
#include "tests/support/CallLog.h"

#include <utility>

#include "tests/support/HostFailure.h"

namespace zu::testing {

void CallLog::record(std::string call) {
  entries.push_back(call);
  if (!hookedCall.empty() && call == hookedCall) {
    // Disarmed before it runs, so an action that causes the same call again does not start itself
    // anew and may plan another hook.
    hookedCall.clear();
    std::function<void()> action = std::move(hook);
    hook = nullptr;
    action();
  }
  // After throwAtCall(2) the next call lowers the count to 1 and the one after to 0, which throws.
  const bool countReached = callsUntilFailure != 0 && --callsUntilFailure == 0;
  const bool callMatched = !failingCall.empty() && call == failingCall;
  if (callMatched) {
    failingCall.clear();
  }
  if (countReached || callMatched) {
    throw HostFailure(call);
  }
}

std::vector<std::string> CallLog::callsTo(std::string_view object) const {
  const std::string prefix = std::string(object) + ".";
  std::vector<std::string> result;
  for (const std::string& call : entries) {
    if (call.compare(0, prefix.size(), prefix) == 0) {
      result.push_back(call.substr(prefix.size()));
    }
  }
  return result;
}

void CallLog::throwAtCall(std::size_t ordinal) { callsUntilFailure = ordinal; }

void CallLog::throwOn(std::string call) { failingCall = std::move(call); }

void CallLog::runOn(std::string call, std::function<void()> action) {
  hookedCall = std::move(call);
  hook = std::move(action);
}

void CallLog::throwNever() {
  callsUntilFailure = 0;
  failingCall.clear();
}

}  // namespace zu::testing
