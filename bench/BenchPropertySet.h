#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/VariablePropertySet.h"

namespace zu::bench {

// A lean property set of one variable: the logging properties in plain fields,
// found by comparing the name, so that a call costs what a real host's lookup
// costs at least and records nothing. An empty optional is an absent property.
// Whatever the set allocates (the text it hands back from getString, the
// exception for an absent property) is counted as the host's.
class BenchPropertySet : public variable::VariablePropertySet {
 public:
  explicit BenchPropertySet(variable::TypeHandle type = variable::TypeHandle{0});

  // The boundary strings (names and string values) handed to any set so far.
  static std::int64_t stringsReceived() noexcept;

  variable::TypeHandle type;
  bool holdsLoggingGroup = true;
  std::optional<bool> logData = true;
  std::optional<bool> logEvents = true;
  std::optional<double> valueResolution = 0.01;
  std::optional<double> deadband = 0.01;
  std::optional<std::string> logFormat;

  variable::TypeHandle dataType() override;
  void getString(const tarn::DLLString& name, tarn::DLLString* value) override;
  void getDouble(const tarn::DLLString& name, double* value) override;
  void getBool(const tarn::DLLString& name, bool* value) override;
  bool hasGroup(const tarn::DLLString& groupName) override;
  void addGroup(variable::PropertyGroup* group) override;
  void removeGroup(variable::PropertyGroup* group) override;
  void setString(const tarn::DLLString& name, const tarn::DLLString& value) override;
  void setDouble(const tarn::DLLString& name, const double& value) override;
  void setBool(const tarn::DLLString& name, const bool& value) override;

 private:
  std::optional<bool>* boolSlot(const tarn::DLLString& name);
  std::optional<double>* doubleSlot(const tarn::DLLString& name);
  std::optional<std::string>* stringSlot(const tarn::DLLString& name);
};

}  // namespace zu::bench
