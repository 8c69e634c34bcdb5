/*
 * Answers the page's questions about the environment from settings a test has made, and remembers
 * the arguments of the last classification.
 */
#include "tests/support/FakeEnvironment.h"

#include <string>

namespace zu::testing {

bool FakeEnvironment::inManagerTool() {
  log.record("env.inManagerTool");
  return managerTool;
}

void FakeEnvironment::dataTypeKind(variable::TypeHandle type, int* kind, bool* customOnly,
                                   int flags) {
  log.record("env.dataTypeKind " + std::to_string(static_cast<std::uint32_t>(type)));
  flagsSeen = flags;
  // Read before anything is written, since kind and customOnly serve as both input and output.
  kindOnEntry = *kind;
  customOnlyOnEntry = *customOnly;
  if (leavesKindUnwritten) {
    return;
  }
  const auto found = types.find(type);
  const Classification classification =
      found != types.end() ? found->second : Classification{0, false};
  *kind = classification.kind;
  // The flag is only ever raised: a caller that enters with true keeps true, even for a type
  // stored with false.
  if (classification.customOnly) {
    *customOnly = true;
  }
}

}  // namespace zu::testing
