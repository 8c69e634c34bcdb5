/*
 * Compares documents part by part and leaves source out, so one built by hand can equal one parsed
 * from text.
 */
#include "tests/preview/support/VariablesDocument.h"

#include <algorithm>

namespace zu::testing {

using preview::DataTypeTable;

namespace {

bool sameVariable(const VariableRecord& one, const VariableRecord& other) {
  return one.sameAs(other);
}

}  // namespace

bool VariablesDocument::sameAs(const VariablesDocument& other) const {
  return sameDataTypes(dataTypes, other.dataTypes) && enumerations == other.enumerations &&
         sameVariables(variables, other.variables);
}

bool VariablesDocument::sameDataTypes(const std::vector<DataTypeInfo>& one,
                                      const std::vector<DataTypeInfo>& other) {
  return DataTypeTable(one).sameAs(other);
}

bool VariablesDocument::sameVariables(const std::vector<VariableRecord>& one,
                                      const std::vector<VariableRecord>& other) {
  // Records are paired by position, so order counts. This form of equal also compares the lengths,
  // so a list never equals a longer one that starts with it.
  return std::equal(one.begin(), one.end(), other.begin(), other.end(), sameVariable);
}

}  // namespace zu::testing
