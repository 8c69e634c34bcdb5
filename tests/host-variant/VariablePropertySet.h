#pragma once

#include <QtGlobal>

#include "boundary/DLLString.h"
#include "host/PropertyGroup.h"
#include "host/TypeHandle.h"
#include "platform/Visibility.h"

namespace zu::variable {

// A variable's property set as a host's own header may declare it, with
// operations the page never calls ahead of and between the ones it calls.
// They fail loudly.
class ZU_SHARED_TYPE VariablePropertySet {
 public:
  virtual const char* variableName() { qFatal("VariablePropertySet::variableName called"); }
  virtual TypeHandle dataType() = 0;
  virtual void getString(const tarn::DLLString& name, tarn::DLLString* value) = 0;
  virtual void getDouble(const tarn::DLLString& name, double* value) = 0;
  virtual void getInt(const tarn::DLLString&, int*) {
    qFatal("VariablePropertySet::getInt called");
  }
  virtual void getBool(const tarn::DLLString& name, bool* value) = 0;
  virtual int groupCount() { qFatal("VariablePropertySet::groupCount called"); }
  virtual bool hasGroup(const tarn::DLLString& groupName) = 0;
  virtual void addGroup(PropertyGroup* group) = 0;
  virtual void removeGroup(PropertyGroup* group) = 0;
  virtual void setInt(const tarn::DLLString&, const int&) {
    qFatal("VariablePropertySet::setInt called");
  }
  virtual void setString(const tarn::DLLString& name, const tarn::DLLString& value) = 0;
  virtual void setDouble(const tarn::DLLString& name, const double& value) = 0;
  virtual void setBool(const tarn::DLLString& name, const bool& value) = 0;

 protected:
  ~VariablePropertySet() = default;
};

}  // namespace zu::variable
