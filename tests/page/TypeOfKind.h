#pragma once

#include <ostream>

namespace zu::testing {

// The data type a page is shown for: its kind, and whether the type is one
// only a custom-kind page takes.
struct TypeOfKind {
  int kind;
  bool customOnly;
};

inline void PrintTo(const TypeOfKind& type, std::ostream* out) {
  *out << "kind " << type.kind << (type.customOnly ? " custom only" : "");
}

}  // namespace zu::testing
