#include "preview/text/VariablesPatch.h"

#include <QStringList>
#include <cmath>

#include "preview/disk/PreviewError.h"
#include "preview/text/HostText.h"
#include "preview/text/JsonNode.h"
#include "preview/text/SourceEdits.h"
#include "preview/text/ValueText.h"

namespace zu::preview {

namespace {

QByteArray quoted(const QString& text) { return ValueText::quoted(text).toUtf8(); }

// A value in the preview's own form: shortest round-trip doubles, and the
// tagged texts of non-finite ones, which JSON cannot hold.
QByteArray valueText(const PropertyValue& value) {
  if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
    return "{\"double\": \"" + ValueText::ofDouble(*number).toUtf8() + "\"}";
  }
  return ValueText::of(value).toUtf8();
}

QByteArray textsText(const QStringList& texts) {
  QByteArrayList items;
  for (const QString& text : texts) {
    items << quoted(text);
  }
  return '[' + items.join(", ") + ']';
}

QByteArray memberText(const std::string& name, const QByteArray& colon,
                      const PropertyValue& value) {
  return quoted(fromEightBit(name)) + colon + valueText(value);
}

QByteArray propertiesText(const PropertyValues& properties) {
  QByteArrayList members;
  for (const auto& [name, value] : properties) {
    members << memberText(name, ": ", value);
  }
  return '{' + members.join(", ") + '}';
}

// How the members of one object of the source are laid out.
class Layout {
 public:
  Layout(const QByteArray& source, const JsonNode& object) : source(source), object(object) {}

  // Before the first member.
  QByteArray lead() const { return between(object.begin + 1, first().keyBegin); }
  // Between member index - 1 and member index.
  QByteArray gapBefore(std::size_t index) const {
    return between(object.children[index - 1].end, object.children[index].keyBegin);
  }
  // After the last member.
  QByteArray trail() const { return between(object.children.back().end, object.end - 1); }
  // Between a key and its value.
  QByteArray colon() const {
    return object.children.empty() ? QByteArray(": ") : between(first().keyEnd, first().begin);
  }
  // Before a member added at the end: as between the last two members; after
  // a lone member, a new line where it stands on a line of its own.
  QByteArray separator() const {
    const std::size_t count = object.children.size();
    if (count >= 2) {
      return gapBefore(count - 1);
    }
    const QByteArray before = count == 1 ? lead() : QByteArray();
    return before.contains('\n') ? ',' + before : QByteArray(", ");
  }
  // The member's text as it stands, its value as given.
  QByteArray memberWith(std::size_t index, const QByteArray& value) const {
    const JsonNode& member = object.children[index];
    return between(member.keyBegin, member.begin) + value;
  }
  QByteArray valueOf(std::size_t index) const {
    const JsonNode& member = object.children[index];
    return between(member.begin, member.end);
  }

 private:
  const JsonNode& first() const { return object.children.front(); }
  QByteArray between(std::size_t begin, std::size_t end) const {
    return source.mid(static_cast<qsizetype>(begin), static_cast<qsizetype>(end - begin));
  }

  const QByteArray& source;
  const JsonNode& object;
};

std::string nameOf(const JsonNode& member) { return toEightBit(JsonNode::textOf(member.key)); }

// Writes the edits of one variable.
class VariableEdit {
 public:
  VariableEdit(const QByteArray& source, SourceEdits& edits) : source(source), edits(edits) {}

  void make(const JsonNode& node, const VariableRecord& was, const VariableRecord& now) {
    if (now.dataType != was.dataType) {
      replace(*node.member("dataType"), quoted(now.dataType));
    }
    if (now.groups != was.groups) {
      putMember(node, "groups", textsText(now.groups));
    }
    if (!VariableRecord::sameValues(was.properties, now.properties)) {
      if (const JsonNode* properties = node.member("properties")) {
        editProperties(*properties, was.properties, now.properties);
      } else {
        putMember(node, "properties", propertiesText(now.properties));
      }
    }
  }

 private:
  void replace(const JsonNode& value, QByteArray text) {
    edits.replace(value.begin, value.end, std::move(text));
  }

  // Replaces the member's value, or adds the member at the object's end.
  void putMember(const JsonNode& object, const char* key, QByteArray value) {
    if (const JsonNode* member = object.member(key)) {
      replace(*member, std::move(value));
      return;
    }
    const Layout layout(source, object);
    edits.insert(object.children.back().end,
                 layout.separator() + quoted(key) + layout.colon() + value);
  }

  void editProperties(const JsonNode& object, const PropertyValues& was,
                      const PropertyValues& now) {
    bool sameNames = was.size() == now.size();
    for (const auto& entry : now) {
      sameNames = sameNames && was.count(entry.first) == 1;
    }
    if (!sameNames) {
      edits.replace(object.begin + 1, object.end - 1, rebuiltMembers(object, was, now));
      return;
    }
    for (const JsonNode& member : object.children) {
      const std::string name = nameOf(member);
      if (!VariableRecord::sameValue(was.at(name), now.at(name))) {
        replace(member, valueText(now.at(name)));
      }
    }
  }

  // The members the object keeps, each as it stands but for a changed value,
  // with the layout before each kept; then the new ones.
  QByteArray rebuiltMembers(const JsonNode& object, const PropertyValues& was,
                            const PropertyValues& now) const {
    const Layout layout(source, object);
    QByteArray text;
    bool first = true;
    for (std::size_t index = 0; index < object.children.size(); ++index) {
      const std::string name = nameOf(object.children[index]);
      const auto kept = now.find(name);
      if (kept == now.end()) {
        continue;
      }
      text += first ? layout.lead() : layout.gapBefore(index);
      text += layout.memberWith(index, VariableRecord::sameValue(was.at(name), kept->second)
                                           ? layout.valueOf(index)
                                           : valueText(kept->second));
      first = false;
    }
    for (const auto& [name, value] : now) {
      if (was.count(name) == 0) {
        if (!first) {
          text += layout.separator();
        } else if (!object.children.empty()) {
          text += layout.lead();
        }
        text += memberText(name, layout.colon(), value);
        first = false;
      }
    }
    if (!first && !object.children.empty()) {
      text += layout.trail();
    }
    return text;
  }

  const QByteArray& source;
  SourceEdits& edits;
};

}  // namespace

void VariablesPatch::edit(const QByteArray& source, const JsonNode& node, const VariableRecord& was,
                          const VariableRecord& now, SourceEdits& edits) {
  VariableEdit(source, edits).make(node, was, now);
}

}  // namespace zu::preview
