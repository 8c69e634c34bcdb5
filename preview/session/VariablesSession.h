#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "preview/changes/PropertyChange.h"
#include "preview/disk/FileState.h"
#include "preview/disk/OutputFile.h"
#include "preview/module/PageModule.h"
#include "preview/module/PageServices.h"
#include "preview/session/VariableList.h"
#include "preview/text/SourceEdits.h"
#include "preview/text/VariablesText.h"

namespace zu::preview {

// One run of the preview over a variables file, beneath the dialog and the
// runs without a window alike: the file's text, held once, the services its
// pages meet, made once, and each variable's pending change. The one save
// writes only those changes, onto the file as it stands at that moment: a
// variable is written as its change leaves it, and every other byte stays.
// Where someone else changed the file since the preview read it, the save
// writes nothing but takes the file in as it is now, with each pending change
// carried onto it setting by setting, and tells what the other writer changed
// of the same settings; the next save writes the changes onto that version.
class VariablesSession : public VariableList {
 public:
  struct Settings {
    // Where a save writes; empty: nowhere, the changes stay in memory.
    QString outputPath;
    bool managerTool = false;
    // The variables file and its state as the run read it: an output that is
    // the same file, however it is spelt, is seen as read.
    QString variablesPath = QString();
    std::optional<FileState> variablesRead = std::nullopt;
  };
  // One variable's change, kept only while it writes something.
  struct Pending {
    // Of the variable's text as stored (see VariablesText).
    SourceEdits edits;
    // What a save right after its page's first load wrote, where a dialog
    // tells the page's own changes from the user's.
    std::shared_ptr<const VariableRecord> atLoad;
    // The change in the dialog's terms, as its Changes view shows it.
    std::vector<PropertyChange> changes;
    // Its text reads back as the variable meant.
    bool readsBack = true;
  };
  enum class Saved { ToFile, InMemory, Refused };
  // Told whenever a variable gains or loses its pending change.
  using PendingWatch = std::function<void(int index)>;

  // Told of each variable as the session's read meets it, the session ready
  // for it: its services made, and the variables before it in place.
  using Visit =
      std::function<void(VariablesSession& session, int index, const VariableRecord& stored)>;

  VariablesSession(const PageModule& module, VariablesText text, Settings settings);
  // Reads the file's text through once, each variable visited as it is met
  // (VariablesText::read tells how).
  VariablesSession(const PageModule& module, QByteArray bytes, QString origin, Settings settings,
                   const Visit& visit);
  VariablesSession(const VariablesSession&) = delete;
  VariablesSession& operator=(const VariablesSession&) = delete;

  PageServices& services() { return *pageServices; }
  const VariablesText& text() const { return stored; }
  int count() const override { return static_cast<int>(stored.count()); }
  QString name(int index) const override { return stored.name(place(index)); }
  const QString& outputPath() const { return settings.outputPath; }
  // Whether the output is the variables file itself.
  bool savesInPlace() const { return inPlace; }

  // The variable as the file held it when last read or saved.
  VariableRecord storedVariable(int index) const;
  // The variable as its pending change leaves it; as stored where none is.
  VariableRecord writtenVariable(int index) const;

  // The variable is to be written as written: kept as pending where that
  // differs from the stored variable, forgotten otherwise.
  void put(int index, const VariableRecord& written,
           std::shared_ptr<const VariableRecord> atLoad = nullptr,
           std::vector<PropertyChange> changes = {});
  const Pending* pending(int index) const;
  const std::map<int, Pending>& allPending() const { return changed; }
  bool isPending(int index) const override { return pending(index) != nullptr; }
  bool anyPending() const { return !changed.empty(); }
  std::size_t pendingCount() const { return changed.size(); }
  // Every pending change in the dialog's terms, in the order of the variables.
  std::vector<PropertyChange> changes() const;
  // Whether a pending change is the user's rather than the page's own at
  // load: anywhere, or of one variable.
  bool anyByUser() const;
  bool byUser(int index) const;
  void watchPending(PendingWatch watch) { pendingWatch = std::move(watch); }

  // The text a save writes: the file's with every pending change made.
  QByteArray textToWrite() const;
  // Writes the pending changes. Refused where the file changed since the
  // preview read it: refusal() tells why. Raises PreviewError where the
  // file cannot be written, which leaves it and the pending changes as they
  // were.
  Saved save();
  QString refusal() const { return refusalText; }
  // The line that tells of a refused save without a word on what to do next.
  QString changedMessage() const { return output.changedMessage(); }
  // Runs under the lock, with the new file complete beside the old one, just
  // before it takes the old one's place: for tests of what happens then.
  void setBeforeReplace(std::function<void()> hook) { output.setBeforeReplace(std::move(hook)); }

 private:
  static std::size_t place(int index) { return static_cast<std::size_t>(index); }
  static OutputFile outputOf(const Settings& settings);
  void makeServices(const PageModule& module, const VariablesReader::Header& header);
  VariablesText::Edits allEdits() const;
  std::optional<QByteArray> checkedText() const;
  bool outputHolds(const QByteArray& text) const;
  void takeSaved(QByteArray text);
  // The file as it is now taken in, each pending change carried onto it;
  // gives the state of the version read.
  FileState takeInTheirs();
  void carryOnto(const VariablesText& theirs, QStringList& conflicts);
  void tell(int index) const;

  Settings settings;
  VariablesText stored;
  // Made once the file's data types and enumerations are known.
  std::optional<PageServices> pageServices;
  bool inPlace;
  OutputFile output;
  std::map<int, Pending> changed;
  PendingWatch pendingWatch;
  QString refusalText;
};

}  // namespace zu::preview
