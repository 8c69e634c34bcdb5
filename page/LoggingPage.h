#pragma once

#include <QString>

#include "boundary/RefCountedImplementation.h"
#include "boundary/RefCountedThreadSafePolicy.h"
#include "host/DialogHost.h"
#include "host/EventListener.h"
#include "host/QtPage.h"
#include "host/TypeHandle.h"

class QCheckBox;
class QGroupBox;
class QStackedWidget;
class QVBoxLayout;

namespace zu::variable::dialog::plugins {

class Pane;

// The "Logging" page of the variable-properties dialog. The host holds it by
// its count and calls it through QtPage; the host's event source calls it
// through EventListener. The widgets it points to belong to the host's
// container, never to the page.
class LoggingPage : public tarn::RefCountedImplementation<QtPage, tarn::RefCountedThreadSafePolicy>,
                    public EventListener {
 public:
  LoggingPage() = default;

  const tarn::DLLWString* title() override;
  const tarn::DLLVector<tarn::DLLWString>* groupNames() override;
  const tarn::DLLVector<tarn::DLLWString>* secondaryGroupNames() override;
  void load(VariablePropertySet* propertySet) override;
  void save(VariablePropertySet* propertySet, bool enabled) override;
  bool isValid() override;
  bool help() override;
  bool hasHelp() override;
  void createWidgets(PageHostWidget* container) override;

  void handleEvent(DialogEvent* event) override;

 private:
  // A column holding one new check box with the given text, stored in *checkBox.
  static QVBoxLayout* makeCheckBoxColumn(const QString& text, QCheckBox** checkBox);
  // Frees a tree whose building failed before it reached the container.
  void discardUnattachedTree(QVBoxLayout* pageLayout, QVBoxLayout* groupLayout);
  // True once createWidgets has installed the whole tree in the container.
  bool hasWidgets() const;
  Pane* currentPane() const;
  // The outer index, 0 (custom pane) or 1 (group box), that the data type calls for.
  int desiredStackIndex(TypeHandle type);

  QStackedWidget* paneStack = nullptr;
  QStackedWidget* typedPaneStack = nullptr;
  QCheckBox* logEventsCheckBox = nullptr;
  QGroupBox* logDataGroupBox = nullptr;
  DialogHost* dialogHost = nullptr;
};

}  // namespace zu::variable::dialog::plugins
