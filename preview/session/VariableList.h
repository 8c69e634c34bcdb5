#pragma once

#include <QString>

namespace zu::preview {

// The variables as a list of them reads them: by their place, each with its
// name and whether a change of it is pending.
class VariableList {
 public:
  virtual int count() const = 0;
  virtual QString name(int index) const = 0;
  virtual bool isPending(int index) const = 0;

 protected:
  ~VariableList() = default;
};

}  // namespace zu::preview
