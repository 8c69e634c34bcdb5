#pragma once

#include "boundary/DLLVector.h"
#include "boundary/DLLWString.h"
#include "boundary/RefCountedInterface.h"
#include "host/VariablePropertySet.h"

namespace zu::variable::dialog {

// A page of the host's variable-properties dialog. The host calls the
// operations by their place in the dispatch table: their order is the contract.
class Page : public tarn::RefCountedInterface<Page> {
 public:
  virtual const tarn::DLLWString* title() = 0;
  virtual const tarn::DLLVector<tarn::DLLWString>* groupNames() = 0;
  virtual const tarn::DLLVector<tarn::DLLWString>* secondaryGroupNames() = 0;
  virtual void load(VariablePropertySet* propertySet) = 0;
  virtual void save(VariablePropertySet* propertySet, bool enabled) = 0;
  virtual bool isValid() = 0;
  virtual bool help() = 0;
  virtual bool hasHelp() = 0;

 protected:
  ~Page() = default;
};

}  // namespace zu::variable::dialog
