#include "panes/StringPane.h"

#include <QByteArray>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStringList>

#include "boundary/DLLString.h"
#include "host/NotFound.h"
#include "host/VariablePropertyEnum.h"
#include "panes/LabeledEditor.h"

namespace zu::variable::dialog::plugins {

namespace {

// The catalog's list of formats, or null where the catalog has no such
// enumeration: the pane then offers no choice rather than fail.
const tarn::DLLVector<tarn::DLLWString>* formatChoices(DialogHost* dialogHost) {
  PropertyGroup* group = dialogHost->propertyCatalog()->group(ZU_WIDE("Logging"));
  if (group == nullptr) {
    return nullptr;
  }
  auto* enumeration =
      dynamic_cast<VariablePropertyEnum*>(group->property(ZU_WIDE("Logging:LogFormat")));
  return enumeration != nullptr ? enumeration->values() : nullptr;
}

// The catalog's 16-bit values become item texts as they are, up to the
// terminating zero; no decoding, so a leading byte order mark stays too.
QString itemText(const tarn::DLLWString& value) {
  return QString(reinterpret_cast<const QChar*>(value.c_str()), -1);
}

// The stored format is 8-bit text, Latin-1 in both directions so that a value
// saved from an item matches that item again on the next load.
QString fromStored(const char* text) { return QString::fromLatin1(text); }

}  // namespace

StringPane::StringPane(DialogHost* dialogHost, QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()) {
  auto* outer = new QHBoxLayout();
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setAlignment(Qt::AlignTop);
  outer->addLayout(makeLabeledEditor(QObject::tr("Logging Format"), &formatComboBox), 0);
  outer->addStretch(1);
  setLayout(outer);
  addChoices(dialogHost);
}

void StringPane::addChoices(DialogHost* dialogHost) {
  const tarn::DLLVector<tarn::DLLWString>* choices = formatChoices(dialogHost);
  if (choices == nullptr) {
    return;
  }
  // All at once: the combo box then takes one insertion into its model rather
  // than one for each item, each of them telling the combo box and its layout;
  // the items are the same, without user data, and the first becomes current.
  QStringList texts;
  texts.reserve(static_cast<int>(choices->end - choices->begin));
  for (const tarn::DLLWString* choice = choices->begin; choice != choices->end; ++choice) {
    texts.append(itemText(*choice));
  }
  formatComboBox->addItems(texts);
}

void StringPane::load(VariablePropertySet* propertySet) {
  try {
    tarn::DLLString value;
    propertySet->getString(tarn::DLLString("Logging:LogFormat"), &value);
    const int index = formatComboBox->findText(fromStored(value.c_str()),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
      formatComboBox->setCurrentIndex(index);
    }
  } catch (const tarn::exception::NotFound&) {
  }
}

void StringPane::save(VariablePropertySet* propertySet) {
  const QByteArray text = formatComboBox->currentText().toLatin1();
  propertySet->setString(tarn::DLLString("Logging:LogFormat"), tarn::DLLString(text.constData()));
}

}  // namespace zu::variable::dialog::plugins
