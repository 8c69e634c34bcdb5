#pragma once

#include <QWidget>

class QCheckBox;
class QListView;

namespace zu::preview {

class FilterField;
class VariableFilter;
class VariableListModel;
class VariablesSession;

// The dialog's column of variables: the filter field, the toggles for the
// variables with changes pending and for the marks against the defaults, and
// the list of the session's variables with their marks. The list is a view of
// a model with rows all of one height: it asks for the data of only the rows
// in sight, and a mark repaints only its own row. The variable on show stays
// selected while the filter lists it, and nothing is selected while it does
// not; only a choice of the user's is told.
class VariableColumn : public QWidget {
  Q_OBJECT

 public:
  explicit VariableColumn(VariablesSession& session, QWidget* parent = nullptr);

  // The variable on show, selected in the list where it is listed.
  void showVariable(int index);
  bool marksDefaults() const;
  // Tab goes from the column's last widget to next.
  void placeInTabOrder(QWidget* next);
  QWidget* firstInTabOrder() const;

 signals:
  void variableChosen(int index);
  void marksDefaultsToggled(bool on);

 private:
  QWidget* buildFilter();
  void filterBy(const QString& text);
  void showPendingOnly(bool only);
  void markChanged(int index);
  void selectShownVariable();

  VariableListModel* rows = nullptr;
  VariableFilter* filter = nullptr;
  FilterField* filterField = nullptr;
  QCheckBox* pendingOnlyBox = nullptr;
  QCheckBox* markDefaultsBox = nullptr;
  QListView* list = nullptr;
  int shown = -1;
  // Set while the filter or a mark changes the list: the selection it moves
  // then is not the user's.
  bool listChanging = false;
};

}  // namespace zu::preview
