#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::testing {

// The calls made on the fake host, in order, as "object.operation argument"
// (for example "set.getBool Logging:LogData"). It can be told to make one call
// throw HostFailure; the failing call is still recorded.
class CallLog {
 public:
  void record(std::string call);

  const std::vector<std::string>& calls() const { return entries; }
  // The calls on one object, without the object's prefix: callsTo("set").
  std::vector<std::string> callsTo(std::string_view object) const;
  std::size_t size() const { return entries.size(); }
  void clear() { entries.clear(); }

  // The ordinal-th call from now on (1 is the next one) throws.
  void throwAtCall(std::size_t ordinal);
  // The first call recorded as exactly this text throws.
  void throwOn(std::string call);
  void throwNever();

  // The first call recorded as exactly this text runs action once, from inside
  // that call and before any planned failure: a host that calls back into the
  // page while it is being called.
  void runOn(std::string call, std::function<void()> action);

 private:
  std::vector<std::string> entries;
  std::size_t callsUntilFailure = 0;  // 0: no failure planned by count
  std::string failingCall;
  std::string hookedCall;
  std::function<void()> hook;
};

}  // namespace zu::testing
