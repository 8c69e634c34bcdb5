#pragma once

#include "boundary/DLLString.h"
#include "host/PropertyGroup.h"
#include "host/TypeHandle.h"
#include "platform/Visibility.h"

namespace zu::variable {

// The properties of one variable, lent to the page for one call. Typed reads
// find their default already in the value and raise
// zu::tarn::exception::NotFound, leaving it alone, when the property is absent.
class ZU_SHARED_TYPE VariablePropertySet {
 public:
  virtual TypeHandle dataType() = 0;
  virtual void getString(const tarn::DLLString& name, tarn::DLLString* value) = 0;
  virtual void getDouble(const tarn::DLLString& name, double* value) = 0;
  virtual void getBool(const tarn::DLLString& name, bool* value) = 0;
  virtual bool hasGroup(const tarn::DLLString& groupName) = 0;
  virtual void addGroup(PropertyGroup* group) = 0;
  virtual void removeGroup(PropertyGroup* group) = 0;
  virtual void setString(const tarn::DLLString& name, const tarn::DLLString& value) = 0;
  virtual void setDouble(const tarn::DLLString& name, const double& value) = 0;
  virtual void setBool(const tarn::DLLString& name, const bool& value) = 0;

 protected:
  ~VariablePropertySet() = default;
};

}  // namespace zu::variable
