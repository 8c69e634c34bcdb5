// A page module of its own, with other widget classes than the Logging page's
// but the same contract: a spin box for "Other:Count" and a line edit for
// "Other:Note", both written on every save. What the preview sees of it, it
// sees only through the contract and Qt.
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "boundary/GetInterface.h"
#include "boundary/PageInterfaceId.h"
#include "boundary/RefCountedImplementation.h"
#include "boundary/RefCountedThreadSafePolicy.h"
#include "host/NotFound.h"

namespace {

using zu::tarn::DLLString;
using zu::tarn::DLLVector;
using zu::tarn::DLLWString;
using zu::variable::VariablePropertySet;
using zu::variable::dialog::PageHostWidget;
using zu::variable::dialog::QtPage;

constexpr double kDefaultCount = 3.0;

class SpinBoxPage final
    : public zu::tarn::RefCountedImplementation<QtPage, zu::tarn::RefCountedThreadSafePolicy> {
 public:
  const DLLWString* title() override {
    static const DLLWString text(ZU_WIDE("Counter"));
    return &text;
  }
  const DLLVector<DLLWString>* groupNames() override {
    static const DLLVector<DLLWString> none;
    return &none;
  }
  const DLLVector<DLLWString>* secondaryGroupNames() override { return groupNames(); }

  void createWidgets(PageHostWidget* container) override {
    count = new QSpinBox();
    note = new QLineEdit();
    auto* form = new QFormLayout(container);
    form->addRow(QStringLiteral("Count"), count);
    form->addRow(QStringLiteral("Note"), note);
  }

  void load(VariablePropertySet* propertySet) override {
    double stored = kDefaultCount;
    DLLString text;
    try {
      propertySet->getDouble(DLLString("Other:Count"), &stored);
    } catch (const zu::tarn::exception::NotFound&) {
    }
    try {
      propertySet->getString(DLLString("Other:Note"), &text);
    } catch (const zu::tarn::exception::NotFound&) {
    }
    count->setValue(static_cast<int>(stored));
    note->setText(QString::fromLatin1(text.c_str(), static_cast<int>(text.length())));
  }

  void save(VariablePropertySet* propertySet, bool) override {
    propertySet->setDouble(DLLString("Other:Count"), static_cast<double>(count->value()));
    const QByteArray text = note->text().toLatin1();
    propertySet->setString(DLLString("Other:Note"),
                           DLLString(text.constData(), static_cast<std::size_t>(text.size())));
  }

  bool isValid() override { return true; }
  bool help() override { return false; }
  bool hasHelp() override { return false; }

 private:
  QSpinBox* count = nullptr;
  QLineEdit* note = nullptr;
};

}  // namespace

extern "C" ZU_EXPORT QtPage* GetInterface(const zu::tarn::WideChar* id) {
  if (!zu::variable::dialog::isPageInterfaceId(id)) {
    return nullptr;
  }
  return new SpinBoxPage();
}
