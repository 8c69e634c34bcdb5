#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace zu::preview {

// One difference between a variable as stored and as a save would write it:
// a property (by name), the data type ("data type") or a group ("group"), with
// the values as ValueText gives them. No before: it would be added; no after:
// it would be removed.
struct PropertyChange {
  QString variable;
  QString subject;
  std::optional<QString> before;
  std::optional<QString> after;
  // Made by the page on its own: a save right after load would already write it.
  bool byPage = false;
  // The subject is a property's name, not "data type" or "group".
  bool ofProperty = false;
  // Where the host has seen which of the page's editors writes the property:
  // that editor, its caption, and the values as it showed them at load and
  // shows them now. Empty where it cannot tell. Each has its initializer, so
  // that a change is made with its first fields alone.
  QPointer<QWidget> editor{};
  QString caption{};
  QString shownBefore{};
  QString shownAfter{};

  // "Tank.Level: Logging:Deadband 0.7 -> 0.7000000000000001", or with "added
  // VALUE" or "removed VALUE" in place of the arrow.
  QString line() const;
  // The part after the subject: "0.7 -> 0.7000000000000001", "added true", ...
  QString transition() const;

  // Alike in everything but who made them.
  bool sameAs(const PropertyChange& other) const {
    return variable == other.variable && subject == other.subject && before == other.before &&
           after == other.after;
  }
};

}  // namespace zu::preview
