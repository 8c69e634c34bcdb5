#pragma once

#include <cstddef>
#include <string>

#include "host/DialogHost.h"
#include "host/VariablePropertyEnum.h"

namespace zu::bench {

// A lean dialog host: one object answers for the dialog host, its catalog, the
// group "Logging", the enumeration "Logging:LogFormat", the environment and the
// event source, so that no call records or allocates anything. The data-type
// kind is the type handle's own value: TypeHandle{1} is numeric, {11} a string.
class BenchDialogHost : public variable::dialog::DialogHost,
                        public variable::PropertyCatalog,
                        public variable::PropertyGroup,
                        public variable::VariablePropertyEnum,
                        public variable::dialog::HostEnvironment,
                        public variable::dialog::EventSource {
 public:
  // The enumeration holds "Format 0" to "Format <choiceCount - 1>", the first
  // with a leading byte order mark, so that no stored format names it.
  explicit BenchDialogHost(std::size_t choiceCount = 4);
  BenchDialogHost(const BenchDialogHost&) = delete;
  BenchDialogHost& operator=(const BenchDialogHost&) = delete;
  ~BenchDialogHost() = default;

  // The 8-bit form of the choice at index, as a property set stores it (for
  // index 0 without the byte order mark).
  static std::string choiceText(std::size_t index);
  std::size_t choiceCount() const { return formats.size(); }
  variable::dialog::EventListener* listener() const { return lastListener; }

  variable::PropertyCatalog* propertyCatalog() override { return this; }
  variable::dialog::HostEnvironment* environment() override { return this; }
  variable::dialog::EventSource* eventSource() override { return this; }
  int showHelp(const char* topic, const char* helpFile) override;

  variable::PropertyGroup* group(const tarn::WideChar* name) override;
  variable::VariableProperty* property(const tarn::WideChar* name) override;
  const tarn::WideChar* name() override;
  const tarn::DLLVector<tarn::DLLWString>* values() override { return &formats; }

  bool inManagerTool() override { return false; }
  void dataTypeKind(variable::TypeHandle type, int* kind, bool* customOnly, int flags) override;

  void addListener(variable::dialog::EventListener* listener) override;

 private:
  tarn::DLLVector<tarn::DLLWString> formats;
  variable::dialog::EventListener* lastListener = nullptr;
};

}  // namespace zu::bench
