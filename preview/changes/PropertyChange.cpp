/*
 * Words a change for display, choosing the form by which of its two values is present.
 */
#include "preview/changes/PropertyChange.h"

namespace zu::preview {

QString PropertyChange::transition() const {
  if (!before) {
    return QStringLiteral("added %1").arg(after.value_or(QString()));
  }
  if (!after) {
    return QStringLiteral("removed %1").arg(*before);
  }
  // Both places are filled in one pass, so a "%2" within the first value stays as text.
  return QStringLiteral("%1 -> %2").arg(*before, *after);
}

QString PropertyChange::line() const {
  return QStringLiteral("%1: %2 %3").arg(variable, subject, transition());
}

}  // namespace zu::preview
