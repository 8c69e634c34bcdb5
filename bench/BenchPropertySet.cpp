/*
 * Answers a property set's calls from plain optional fields. A getter or setter turns the name
 * into a pointer to the matching field through the slot functions, where null stands for an
 * unknown name. Reads then pass through a check that throws when there is no value, while writes
 * to an unknown name have no effect. Calls that take a name also add to one tally shared by all
 * sets.
 */
#include "bench/BenchPropertySet.h"

#include <cstring>

#include "bench/HeapCounter.h"
#include "host/NotFound.h"

namespace zu::bench {

namespace {

// Never reset, so a cost is the difference of two readings. It is a plain integer without locking,
// which needs the calls to come from one thread.
std::int64_t received = 0;

bool named(const tarn::DLLString& name, const char* text) {
  return std::strcmp(name.c_str(), text) == 0;
}

// Every call takes its name (and a string value) as strings made for the call.
void receive(std::int64_t strings) { received += strings; }

template <typename T>
const T& present(const std::optional<T>* slot) {
  // An unknown name and an empty field end in the same exception, so a caller cannot tell them
  // apart.
  if (slot == nullptr || !slot->has_value()) {
    throw tarn::exception::NotFound();
  }
  return **slot;
}

}  // namespace

BenchPropertySet::BenchPropertySet(variable::TypeHandle type) : type(type) {}

std::int64_t BenchPropertySet::stringsReceived() noexcept { return received; }

std::optional<bool>* BenchPropertySet::boolSlot(const tarn::DLLString& name) {
  if (named(name, "Logging:LogData")) {
    return &logData;
  }
  return named(name, "Logging:LogEvents") ? &logEvents : nullptr;
}

std::optional<double>* BenchPropertySet::doubleSlot(const tarn::DLLString& name) {
  if (named(name, "Logging:ValueRes")) {
    return &valueResolution;
  }
  return named(name, "Logging:Deadband") ? &deadband : nullptr;
}

std::optional<std::string>* BenchPropertySet::stringSlot(const tarn::DLLString& name) {
  return named(name, "Logging:LogFormat") ? &logFormat : nullptr;
}

variable::TypeHandle BenchPropertySet::dataType() { return type; }

void BenchPropertySet::getString(const tarn::DLLString& name, tarn::DLLString* value) {
  // Has to be alive before the lookup: a throw allocates its exception inside the scope, and
  // unwinding then closes it.
  HostScope host;
  receive(2);
  const std::string& text = present(stringSlot(name));
  *value = tarn::DLLString(text.data(), text.size());
}

void BenchPropertySet::getDouble(const tarn::DLLString& name, double* value) {
  HostScope host;
  receive(1);
  *value = present(doubleSlot(name));
}

void BenchPropertySet::getBool(const tarn::DLLString& name, bool* value) {
  HostScope host;
  receive(1);
  *value = present(boolSlot(name));
}

bool BenchPropertySet::hasGroup(const tarn::DLLString& groupName) {
  receive(1);
  // Only this one name can be present; adding or removing a group flips the flag whichever group
  // is passed.
  return named(groupName, "Logging") && holdsLoggingGroup;
}

void BenchPropertySet::addGroup(variable::PropertyGroup* /*group*/) { holdsLoggingGroup = true; }

void BenchPropertySet::removeGroup(variable::PropertyGroup* /*group*/) {
  holdsLoggingGroup = false;
}

void BenchPropertySet::setString(const tarn::DLLString& name, const tarn::DLLString& value) {
  // Storing a long text may allocate, which the number and bool setters never do, so only this
  // setter opens a scope.
  HostScope host;
  receive(2);
  if (std::optional<std::string>* slot = stringSlot(name)) {
    slot->emplace(value.c_str(), value.length());
  }
}

void BenchPropertySet::setDouble(const tarn::DLLString& name, const double& value) {
  receive(1);
  if (std::optional<double>* slot = doubleSlot(name)) {
    *slot = value;
  }
}

void BenchPropertySet::setBool(const tarn::DLLString& name, const bool& value) {
  receive(1);
  if (std::optional<bool>* slot = boolSlot(name)) {
    *slot = value;
  }
}

}  // namespace zu::bench
