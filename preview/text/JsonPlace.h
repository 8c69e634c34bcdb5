#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

namespace zu::preview {

// A place in a JSON text, as messages name it (JsonReader::memberPlace), kept
// as its last step and the place that step is taken from. Nothing is made of
// it until a message names it: a plant's file has millions of places, and
// they are named only when something there is wrong. A place refers to the
// place it is in and to its key's bytes, which must outlive it.
class JsonPlace {
 public:
  // The top level.
  JsonPlace() = default;

  // The member of that key (decoded UTF-8): .key, or key alone at the top level.
  JsonPlace member(std::string_view key) const { return JsonPlace(this, Step::Member, key, 0); }
  // The member of a map of names of the file's own choosing: ["key"].
  JsonPlace keyed(std::string_view key) const { return JsonPlace(this, Step::Keyed, key, 0); }
  JsonPlace element(std::size_t index) const { return JsonPlace(this, Step::Element, {}, index); }

  // Empty at the top level.
  QString text() const;

 private:
  enum class Step { Member, Keyed, Element };

  JsonPlace(const JsonPlace* in, Step step, std::string_view key, std::size_t index)
      : in(in), step(step), key(key), index(index) {}

  const JsonPlace* in = nullptr;
  Step step = Step::Member;
  std::string_view key;
  std::size_t index = 0;
};

}  // namespace zu::preview
