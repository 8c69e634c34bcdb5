#pragma once

#include "host/HostEnvironment.h"
#include "preview/text/DataTypeTable.h"

namespace zu::preview {

// The context of the dialog and the classification of data types from the
// variables file. A handle the table does not know is kind 0, not custom only.
class PreviewEnvironment : public variable::dialog::HostEnvironment {
 public:
  PreviewEnvironment(const DataTypeTable& types, bool managerTool)
      : types(types), managerTool(managerTool) {}

  bool inManagerTool() override { return managerTool; }
  void dataTypeKind(variable::TypeHandle type, int* kind, bool* customOnly, int flags) override;

 private:
  const DataTypeTable& types;
  bool managerTool;
};

}  // namespace zu::preview
