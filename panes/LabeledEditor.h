#pragma once

#include <QLabel>
#include <QString>
#include <QVBoxLayout>

namespace zu::variable::dialog::plugins {

// A column of a caption standing directly over a new editor of class Editor,
// which is stored in *editor before it is added. The caller adds the column to
// its own layout with stretch 0.
template <typename Editor>
QVBoxLayout* makeLabeledEditor(const QString& caption, Editor** editor) {
  auto* column = new QVBoxLayout();
  column->setSpacing(0);
  column->addWidget(new QLabel(caption, nullptr, Qt::WindowFlags()), 0, Qt::Alignment());
  *editor = new Editor(nullptr);
  column->addWidget(*editor, 0, Qt::Alignment());
  return column;
}

}  // namespace zu::variable::dialog::plugins
