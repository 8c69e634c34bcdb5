#pragma once

#include "bench/BenchDialogHost.h"
#include "bench/BenchPropertySet.h"

namespace zu::bench {

// Two variables of one data type that differ in every logging setting, handed
// out in turn, so that each load changes every widget it touches. The formats
// are choices of the host's enumeration: `choice` and the one before it.
class TwoVariables {
 public:
  TwoVariables(int kind, std::size_t choice) : first(typeOf(kind)), second(typeOf(kind)) {
    first.logData = true;
    first.logEvents = false;
    first.valueResolution = 0.5;
    first.deadband = 0.25;
    first.logFormat = BenchDialogHost::choiceText(choice);
    second.logData = false;
    second.logEvents = true;
    second.valueResolution = 0.001;
    second.deadband = 0.75;
    second.logFormat = BenchDialogHost::choiceText(choice - 1);
  }

  BenchPropertySet* next() {
    useFirst = !useFirst;
    return useFirst ? &first : &second;
  }

 private:
  static variable::TypeHandle typeOf(int kind) {
    return variable::TypeHandle{static_cast<std::uint32_t>(kind)};
  }

  BenchPropertySet first;
  BenchPropertySet second;
  bool useFirst = false;
};

}  // namespace zu::bench
