/*
 * Keeps the file's text together with a map of edits against it, and makes from both the bytes
 * that a save writes. put() turns a variable into edits of the stored text; save() hands the
 * output file one callback that builds and checks the new text, and another that takes in a file
 * changed by someone else. Edits fit only the text they were made for, so whatever replaces the
 * stored text must also empty the map or make its edits anew. Watchers are told once the map is up
 * to date.
 */
#include "preview/session/VariablesSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "preview/changes/RecordDifference.h"
#include "preview/disk/FileAccess.h"
#include "preview/disk/FileName.h"
#include "preview/disk/PreviewError.h"
#include "preview/text/VariableMerge.h"
#include "preview/text/VariableRecord.h"
#include "preview/text/VariablesReader.h"

namespace zu::preview {

namespace {

// The output is the variables file where both name one file, however spelt:
// a link, another path, the same one.
bool sameFile(const QString& output, const std::optional<FileState>& read) {
  struct stat status {};
  // stat follows symbolic links, so a link to the file yields the file's own device and inode. An
  // empty output, a file that was absent when read and a failing stat all count as another file.
  if (output.isEmpty() || !read || !read->exists ||
      ::stat(FileName::encode(output).constData(), &status) != 0) {
    return false;
  }
  return status.st_dev == read->device && status.st_ino == read->inode;
}

// An entry put without any listed changes is pending but not the user's, since any_of over an
// empty list is false.
bool hasUserChange(const VariablesSession::Pending& entry) {
  return std::any_of(entry.changes.begin(), entry.changes.end(),
                     [](const PropertyChange& change) { return !change.byPage; });
}

// The variables named alike, in the same order.
bool sameList(const VariablesText& one, const VariablesText& other) {
  // Pending changes are keyed by index alone, so order matters as much as the names: index 3 must
  // mean the same variable in both texts.
  if (one.count() != other.count()) {
    return false;
  }
  for (std::size_t index = 0; index < one.count(); ++index) {
    if (one.name(index) != other.name(index)) {
      return false;
    }
  }
  return true;
}

// A change carried onto their version unchanged is still told as the dialog
// told it: the editor's caption and values as it showed them.
std::vector<PropertyChange> toldAsBefore(std::vector<PropertyChange> carried,
                                         const std::vector<PropertyChange>& earlier) {
  for (PropertyChange& change : carried) {
    const auto same = std::find_if(earlier.begin(), earlier.end(),
                                   [&](const PropertyChange& told) { return told.sameAs(change); });
    // A change that matches none of the earlier ones keeps the texts it was just made with.
    if (same != earlier.end()) {
      change.editor = same->editor;
      change.caption = same->caption;
      change.shownBefore = same->shownBefore;
      change.shownAfter = same->shownAfter;
    }
  }
  return carried;
}

// Thrown while the new text is still being checked, before takeSaved() could run, so the pending
// changes stay in the map.
[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
  throw PreviewError(QStringLiteral("%1: cannot write: %2; nothing written").arg(path, why),
                     PreviewError::kFileStatus);
}

}  // namespace

// The initializers of inPlace and output read members set before them, so the class must go on
// declaring settings, inPlace and output in that order. The output gets the state read only when
// it is the variables file itself; any other output starts without one.
VariablesSession::VariablesSession(const PageModule& module, VariablesText text,
                                   Settings runSettings)
    : settings(std::move(runSettings)),
      stored(std::move(text)),
      inPlace(sameFile(settings.outputPath, settings.variablesRead)),
      output(settings.outputPath, inPlace ? settings.variablesRead : std::nullopt) {
  makeServices(module, stored.header());
}

VariablesSession::VariablesSession(const PageModule& module, QByteArray bytes, QString origin,
                                   Settings runSettings, const Visit& visit)
    : settings(std::move(runSettings)),
      inPlace(sameFile(settings.outputPath, settings.variablesRead)),
      output(settings.outputPath, inPlace ? settings.variablesRead : std::nullopt) {
  // Without a visitor nobody needs the services until the whole text is read. With one they must
  // be made as soon as the header is known, because services() dereferences an optional that is
  // empty until then.
  if (!visit) {
    stored.read(std::move(bytes), std::move(origin), {});
    makeServices(module, stored.header());
    return;
  }
  stored.read(
      std::move(bytes), std::move(origin),
      VariablesText::Visit{
          [this, &module](const VariablesReader::Header& header) { makeServices(module, header); },
          [this, &visit](std::size_t index, const VariableRecord& variable) {
            // Runs while the constructor is still at work, so the visitor may rely on the services
            // but not on variables after this index.
            visit(*this, static_cast<int>(index), variable);
          }});
}

void VariablesSession::makeServices(const PageModule& module,
                                    const VariablesReader::Header& header) {
  pageServices.emplace(module, header.dataTypes, header.enumerations, settings.managerTool);
}

VariableRecord VariablesSession::storedVariable(int index) const {
  return stored.variable(place(index));
}

VariableRecord VariablesSession::writtenVariable(int index) const {
  const Pending* entry = pending(index);
  // Reads the stored text with the entry's edits laid over it, so the answer is what the text says
  // and not the record once given to put().
  return entry != nullptr ? stored.variable(place(index), entry->edits) : storedVariable(index);
}

void VariablesSession::put(int index, const VariableRecord& written,
                           std::shared_ptr<const VariableRecord> atLoad,
                           std::vector<PropertyChange> changes) {
  // Edits are made against the stored text, not against an earlier pending change, so a new put()
  // replaces the last one. With 5 stored, putting 7 adds an entry and tells the watcher, putting 8
  // replaces it silently, and putting 5 again leaves no edits, erases the entry and tells the
  // watcher.
  SourceEdits edits = stored.editsTo(place(index), written);
  const bool was = isPending(index);
  // A change its edits cannot write stays pending, and is never saved.
  const bool readsBack = stored.readsBack(place(index), edits, written);
  if (edits.empty() && readsBack) {
    changed.erase(index);
  } else {
    changed.insert_or_assign(
        index, Pending{std::move(edits), std::move(atLoad), std::move(changes), readsBack});
  }
  if (was != isPending(index)) {
    tell(index);
  }
}

// The pointer goes into the map: putting other variables leaves it valid, but erasing this entry,
// a save or taking in a newer file ends it.
const VariablesSession::Pending* VariablesSession::pending(int index) const {
  const auto found = changed.find(index);
  return found == changed.end() ? nullptr : &found->second;
}

std::vector<PropertyChange> VariablesSession::changes() const {
  std::vector<PropertyChange> all;
  // The map is sorted by index, which gives the order of the variables.
  for (const auto& [index, entry] : changed) {
    all.insert(all.end(), entry.changes.begin(), entry.changes.end());
  }
  return all;
}

bool VariablesSession::anyByUser() const {
  return std::any_of(changed.begin(), changed.end(),
                     [](const auto& entry) { return hasUserChange(entry.second); });
}

bool VariablesSession::byUser(int index) const {
  const Pending* entry = pending(index);
  return entry != nullptr && hasUserChange(*entry);
}

void VariablesSession::tell(int index) const {
  if (pendingWatch) {
    pendingWatch(index);
  }
}

VariablesText::Edits VariablesSession::allEdits() const {
  VariablesText::Edits edits;
  for (const auto& [index, entry] : changed) {
    edits.emplace(place(index), entry.edits);
  }
  return edits;
}

QByteArray VariablesSession::textToWrite() const { return stored.edited(allEdits()); }

VariablesSession::Saved VariablesSession::save() {
  // Cleared first because an empty text after a refused write is the sign, further down, that
  // takeInTheirs() gave no reason of its own.
  refusalText.clear();
  if (settings.outputPath.isEmpty()) {
    takeSaved(textToWrite());
    return Saved::InMemory;
  }
  std::optional<QByteArray> written;
  const bool saved = output.write(
      [&]() -> std::optional<QByteArray> {
        // Kept outside the callback so that the session can adopt the very bytes that were
        // checked, even where the output holds them already and the callback gives none to write.
        written = checkedText();
        return written && !outputHolds(*written) ? written : std::nullopt;
      },
      [this](const FileState& now) {
        // A file removed meanwhile has nothing to carry the changes onto: as
        // for another output, the next save writes them in its place.
        return inPlace && now.exists ? takeInTheirs() : now;
      });
  if (!saved) {
    // Still empty for an output that is another file, or for the variables file removed meanwhile;
    // the next save then goes ahead over whatever is there.
    if (refusalText.isEmpty()) {
      refusalText = output.changedMessage() + QStringLiteral(". Apply or OK again writes over it.");
    }
    return Saved::Refused;
  }
  // The text is built here only if the write succeeded without asking for it.
  takeSaved(written ? *std::move(written) : textToWrite());
  return Saved::ToFile;
}

// Each changed variable's text was read back as it was made: one that reads
// otherwise than meant is never written, nor a whole text that is not the
// file's with exactly those texts in it, nor one too large for the next read
// to take.
std::optional<QByteArray> VariablesSession::checkedText() const {
  const bool faithful = std::all_of(changed.begin(), changed.end(),
                                    [](const auto& entry) { return entry.second.readsBack; });
  const VariablesText::Edits edits = allEdits();
  QByteArray text = stored.edited(edits);
  if (!faithful || !stored.isEdited(text, edits)) {
    cannotWrite(settings.outputPath,
                QStringLiteral("the text made does not read back as the settings to save"));
  }
  // A text of exactly the limit passes. The limit is in bytes and the message gives it in MiB:
  // 67108864 would be told as 64.
  if (text.size() > FileAccess::kSizeLimit) {
    cannotWrite(settings.outputPath,
                QStringLiteral("the text made, of %1 bytes, is larger than the limit of %2 MiB "
                               "that a read takes")
                    .arg(QString::number(text.size()),
                         QString::number(FileAccess::kSizeLimit / (1024 * 1024))));
  }
  return text;
}

// The file as it was read holds the text exactly where nothing is pending.
// Another file holds it where it has its bytes, or reads as the same
// settings in a layout of its own: either is left as it is, bytes and time.
bool VariablesSession::outputHolds(const QByteArray& text) const {
  if (inPlace) {
    return changed.empty();
  }
  try {
    // The comparison of bytes comes first, as it spares parsing both texts when they are equal.
    if (FileAccess::holdsExactly(settings.outputPath, text)) {
      return true;
    }
    const QByteArray theirs = FileAccess::readRegular(settings.outputPath, FileAccess::kSizeLimit);
    // Parsed from the text about to be written, since the stored one still lacks the pending
    // edits.
    const VariablesText mine(text, stored.origin());
    return VariablesReader::readsAs(
        theirs, mine.header(),
        [&mine](std::size_t index, const VariableRecord& variable, const JsonNode&) {
          return variable.sameAs(mine.variable(index));
        });
  } catch (const PreviewError&) {
    // An output that cannot be read or parsed counts as not holding the text, so the save goes on
    // to write it.
    return false;
  }
}

void VariablesSession::takeSaved(QByteArray text) {
  // The edits must be gathered while the map is still full. It is emptied before anyone is told,
  // so a watcher that asks isPending() gets false, and one that calls put() does not disturb the
  // loop, which runs over the old map.
  stored.takeEdited(std::move(text), allEdits());
  const std::map<int, Pending> saved = std::exchange(changed, {});
  for (const auto& entry : saved) {
    tell(entry.first);
  }
}

FileState VariablesSession::takeInTheirs() {
  FileState read;
  // The bytes and their state come from one read. Reading and parsing come before any change to
  // the session, so a failure here leaves the stored text and the pending changes alone.
  const QByteArray bytes =
      FileAccess::readRegular(settings.outputPath, FileAccess::kSizeLimit, &read);
  VariablesText theirs(bytes, stored.origin());
  const QString changedThere = output.changedMessage();
  if (!pageServices->types.sameAs(theirs.header().dataTypes) ||
      theirs.header().enumerations != stored.header().enumerations || !sameList(theirs, stored)) {
    // The pages' services and the dialog's list are the file's as read.
    refusalText = changedThere + QStringLiteral(
                                     ": its data types, enumerations or list of variables are not "
                                     "the ones the preview read. Open it again to change it.");
    // Their text was not taken in, so the state seen earlier is given back instead of the one just
    // read, and the file still counts as changed.
    return output.seenState();
  }
  QStringList conflicts;
  // Must run before the stored text is replaced, as it reads both the old values and the pending
  // ones from it.
  carryOnto(theirs, conflicts);
  stored = std::move(theirs);
  refusalText = conflicts.isEmpty()
                    ? changedThere + QStringLiteral(
                                         ". The changes are now made on it as it stands: "
                                         "Apply or OK again writes them.")
                    : changedThere + QStringLiteral(
                                         ". Changed there too: %1. Apply or OK again writes "
                                         "these changes over it.")
                                         .arg(conflicts.join(QStringLiteral(", ")));
  return read;
}

// Each pending change onto theirs, setting by setting; a change that their
// version already holds is no longer pending.
void VariablesSession::carryOnto(const VariablesText& theirs, QStringList& conflicts) {
  std::map<int, Pending> carried;
  for (auto& [index, entry] : changed) {
    const VariableRecord base = storedVariable(index);
    const VariableRecord mine = stored.variable(place(index), entry.edits);
    const VariableRecord theirsNow = theirs.variable(place(index));
    // Three versions meet here: the one both sides started from, the pending one and theirs. With
    // 5 at the start, 7 pending and 9 in theirs, the setting is reported as a conflict and the
    // pending 7 is what the next save writes.
    const VariableMerge merge = VariableMerge::of(base, mine, theirsNow);
    for (const QString& setting : merge.conflicts) {
      conflicts << QStringLiteral("%1 %2").arg(mine.name, setting);
    }
    // The entry's old edits belong to the old text, so the merged variable needs edits made
    // against theirs.
    SourceEdits edits = theirs.editsTo(place(index), merge.merged);
    if (edits.empty()) {
      continue;
    }
    // The difference starts from their version, so the values before the change are those now in
    // the file. The old list is still read here for its wording, and only then replaced.
    entry.changes = toldAsBefore(
        entry.atLoad ? RecordDifference::between(theirsNow, *entry.atLoad, merge.merged)
                     : RecordDifference::between(theirsNow, merge.merged),
        entry.changes);
    entry.readsBack = theirs.readsBack(place(index), edits, merge.merged);
    entry.edits = std::move(edits);
    carried.emplace(index, std::move(entry));
  }
  // Entries moved into the new map are left hollow in the old one, so only its keys are used from
  // here on.
  const std::map<int, Pending> before = std::exchange(changed, std::move(carried));
  for (const auto& entry : before) {
    if (!isPending(entry.first)) {
      tell(entry.first);
    }
  }
}

}  // namespace zu::preview
