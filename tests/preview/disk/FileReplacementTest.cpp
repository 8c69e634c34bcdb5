// A save puts its bytes in the file's place without losing anything: not an
// edit made at any moment before the rename, not a second preview's save, not
// what the file carried beyond its bytes, not the file of a name that is not
// UTF-8 or near the length limit.
#include <dirent.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "preview/disk/BesideNames.h"
#include "preview/disk/FileAccess.h"
#include "preview/disk/FileName.h"
#include "preview/disk/FileReplacement.h"
#include "preview/disk/OutputFile.h"
#include "preview/disk/PreviewError.h"
#include "tests/preview/support/ChildRun.h"
#include "tests/preview/support/HeldLock.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"
#include "tests/process/GroupedProcess.h"

namespace {

using ::testing::HasSubstr;
using zu::preview::BesideNames;
using zu::preview::FileAccess;
using zu::preview::FileName;
using zu::preview::FileReplacement;
using zu::preview::FileState;
using zu::preview::OutputFile;
using zu::preview::PreviewError;
using zu::testing::ChildEnd;
using zu::testing::editedDocument;
using zu::testing::GroupedProcess;
using zu::testing::HeldLock;
using zu::testing::kNobody;
using zu::testing::runInChild;
using zu::testing::statusOf;
using zu::testing::theirVersion;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;

// Takes the path as bytes and opens it with the system call, so no conversion from QString can
// lead to another file. A file that cannot be opened gives an empty array, just as an empty file
// does.
QByteArray bytesOf(const QByteArray& path) {
  QFile raw;
  const int handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  // AutoCloseHandle hands the descriptor to raw, which closes it when it goes out of scope.
  if (handle < 0 || !raw.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    return QByteArray();
  }
  return raw.readAll();
}

// Truncates and rewrites a file that is there, which keeps its inode, or makes a new one. A failed
// ASSERT here ends this helper and marks the test failed, but the calling test runs on.
void writeBytes(const QByteArray& path, const QByteArray& bytes) {
  const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(handle, 0) << std::strerror(errno);
  ASSERT_EQ(::write(handle, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
  ::close(handle);
}

// The names in the folder, as the system has them.
QList<QByteArray> entriesOf(const QString& folder) {
  QList<QByteArray> names;
  DIR* entries = ::opendir(QFile::encodeName(folder).constData());
  // A folder that cannot be opened leaves entries null, which ends the loop at once and gives an
  // empty list.
  while (const dirent* entry = entries ? ::readdir(entries) : nullptr) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") {
      names.append(name);
    }
  }
  if (entries != nullptr) {
    ::closedir(entries);
  }
  // readdir gives names in no set order; sorted, two listings of the same folder compare equal.
  std::sort(names.begin(), names.end());
  return names;
}

// What someone else does to the file while the save has the new one ready
// beside it, under the lock; gives what the file then holds, or nothing.
struct MeanwhileCase {
  const char* label;
  // Runs inside OutputFile::write through setBeforeReplace. An empty optional means that the file
  // is gone afterwards, which is not the same as a file left with no bytes.
  std::function<std::optional<QByteArray>(const VariablesFixture&)> change;
};

void PrintTo(const MeanwhileCase& meanwhile, std::ostream* out) { *out << meanwhile.label; }

class EditBeforeRenameTest : public ::testing::TestWithParam<MeanwhileCase> {};

// A change by someone else is no exception here: write() returns false, their version stays in
// place, and the save clears away what it had made.
TEST_P(EditBeforeRenameTest, NeverWrittenOverAndNothingLeftBeside) {
  VariablesFixture file;
  OutputFile output(file.path());
  std::optional<QByteArray> theirs;
  // theirs is filled in only when the hook runs. Were the hook never called, theirs would stay
  // empty and the test would fail below, since the file would still exist.
  output.setBeforeReplace([&] { theirs = GetParam().change(file); });

  EXPECT_FALSE(output.write(VariablesFile::textOf(editedDocument(file))));

  if (theirs) {
    EXPECT_EQ(file.current(), *theirs);
  } else {
    EXPECT_FALSE(QFile::exists(file.path()));
  }
  // Hidden files are listed too. The lock file and the temporary must both be gone, so the list
  // holds the file alone, or nothing where it was removed.
  EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files | QDir::Hidden),
            theirs ? QStringList{"variables.json"} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditBeforeRenameTest,
    ::testing::Values(MeanwhileCase{"WrittenInPlaceToTheSameSize",
                                    [](const VariablesFixture& file) {
                                      // Written in place, the file keeps its inode number, and
                                      // with the size unchanged neither of the two tells that it
                                      // was edited.
                                      const QByteArray bytes = theirVersion(file);
                                      writeBytes(QFile::encodeName(file.path()), bytes);
                                      return std::optional<QByteArray>(bytes);
                                    }},
                      MeanwhileCase{"WrittenInPlaceLongerWithItsTimeSetBack",
                                    [](const VariablesFixture& file) {
                                      const QByteArray path = QFile::encodeName(file.path());
                                      // The times have to be taken before the write, which sets a
                                      // new modification time.
                                      const struct stat read = statusOf(file.path());
                                      const QByteArray bytes = theirVersion(file) + "\n\n";
                                      writeBytes(path, bytes);
                                      // Puts back the access and modification times the file had
                                      // before the edit. The size still gives this edit away, as
                                      // two line ends were added.
                                      const timespec times[2] = {read.st_atim, read.st_mtim};
                                      ::utimensat(AT_FDCWD, path.constData(), times, 0);
                                      return std::optional<QByteArray>(bytes);
                                    }},
                      // As rsync --inplace -t and cp -p leave a file.
                      MeanwhileCase{"WrittenInPlaceToTheSameSizeWithItsTimeSetBack",
                                    [](const VariablesFixture& file) {
                                      const QByteArray path = QFile::encodeName(file.path());
                                      const struct stat read = statusOf(file.path());
                                      const QByteArray bytes = theirVersion(file);
                                      writeBytes(path, bytes);
                                      // Inode, size and modification time are now all as they
                                      // were. The change time cannot be set by utimensat and moves
                                      // on with the call, so a check has to look at that or at the
                                      // bytes.
                                      const timespec times[2] = {read.st_atim, read.st_mtim};
                                      ::utimensat(AT_FDCWD, path.constData(), times, 0);
                                      return std::optional<QByteArray>(bytes);
                                    }},
                      MeanwhileCase{"ReplacedByRename",
                                    [](const VariablesFixture& file) {
                                      // The new version is made under another name and renamed
                                      // over the file, so the path then leads to another inode.
                                      // The rename also takes theirs.json away, so the folder
                                      // still holds one name.
                                      const QByteArray other =
                                          QFile::encodeName(file.folder() + "/theirs.json");
                                      writeBytes(other, theirVersion(file));
                                      ::rename(other.constData(),
                                               QFile::encodeName(file.path()).constData());
                                      return std::optional<QByteArray>(theirVersion(file));
                                    }},
                      MeanwhileCase{"Removed",
                                    [](const VariablesFixture& file) {
                                      // Nothing is left to compare with, and the save must not
                                      // bring the file back.
                                      QFile::remove(file.path());
                                      return std::optional<QByteArray>();
                                    }}),
    [](const ::testing::TestParamInfo<MeanwhileCase>& info) {
      return std::string(info.param.label);
    });

// With no file to compare against, the state to hold to is that nothing was there. A file that
// turns up at the path before the rename counts as a change, and write() returns false.
TEST(FileReplacementTest, FileMadeBeforeTheRenameWhereThereWasNoneIsKept) {
  VariablesFixture file;
  const QString path = file.folder() + "/new.json";
  OutputFile output(path);
  // The hook makes the file after write() has begun, so a check made only at the start of the save
  // would miss it.
  output.setBeforeReplace([&] { writeBytes(QFile::encodeName(path), "theirs"); });
  EXPECT_FALSE(output.write(VariablesFile::textOf(editedDocument(file))));
  EXPECT_EQ(bytesOf(QFile::encodeName(path)), "theirs");
}

// The state compared is that of the file as it was read, not as the save
// first looks at it.
TEST(FileReplacementTest, EditBetweenTheReadAndTheFirstLookIsSeen) {
  // The order matters: the state is taken with the read, then the file is edited, and only then is
  // OutputFile made with the earlier state. Without that argument the edited file could pass for
  // the one that was read, and the edit would be written over.
  VariablesFixture file;
  FileState read;
  FileAccess::readRegular(file.path(), FileAccess::kSizeLimit, &read);
  writeBytes(QFile::encodeName(file.path()), theirVersion(file));
  OutputFile output(file.path(), read);
  EXPECT_FALSE(output.write(VariablesFile::textOf(editedDocument(file))));
  EXPECT_EQ(file.current(), theirVersion(file));
}

// The second save runs inside the first one's hook, so in the same process and while the first
// holds the lock. A lock owned by the process as a whole, as fcntl's record locks are, would not
// refuse it.
TEST(FileReplacementTest, SecondSaveWhileTheFirstHoldsTheLockIsRefusedAndTheFirstWrites) {
  VariablesFixture file;
  OutputFile first(file.path());
  OutputFile second(file.path());
  const VariablesDocument document = editedDocument(file);
  std::string refusal;
  first.setBeforeReplace([&] {
    // The refusal is caught within the hook, or it would unwind through first.write() and end the
    // first save. If the second save were let through, refusal would stay empty and the match
    // below would fail.
    try {
      second.write(VariablesFile::textOf(VariablesFile::parse(theirVersion(file), file.path())));
    } catch (const PreviewError& failure) {
      refusal = failure.what();
    }
  });

  EXPECT_TRUE(first.write(VariablesFile::textOf(document)));

  // The process id in the message is that of the lock's holder, here this very process, as both
  // saves run in it.
  EXPECT_THAT(refusal,
              HasSubstr((file.path() + ": another preview is saving it (" + file.path() +
                         ".lock, process " + QString::number(::getpid()) + "); nothing written")
                            .toStdString()));
  // The file holds the first save's document, so the refused one changed nothing, and the first
  // was not disturbed by the attempt.
  EXPECT_TRUE(VariablesFile::read(file.path()).sameAs(document));
  EXPECT_FALSE(QFile::exists(file.path() + ".lock")) << "the lock file is left";
}

TEST(FileReplacementTest, LockFileOfARunThatEndedDoesNotBlock) {
  VariablesFixture file;
  // The number is larger than Linux gives any process. The file is there but nobody holds a lock
  // on it, and its mere presence must not stop a save.
  writeBytes(QFile::encodeName(file.path() + ".lock"), "999999999\n");
  OutputFile output(file.path());
  EXPECT_TRUE(output.write(VariablesFile::textOf(editedDocument(file))));
  EXPECT_FALSE(QFile::exists(file.path() + ".lock"));
}

// What a file of the lock's name may hold when a preview left it: its
// holder's process id, or nothing where it was killed before writing it.
struct LockFileCase {
  const char* name;
  QByteArray bytes;
  // True where the save goes ahead and the file is gone at its end; false where the save throws
  // and leaves the file's bytes as they were.
  bool takenOver;
};

void PrintTo(const LockFileCase& lockCase, std::ostream* out) { *out << lockCase.name; }

class LockFileLookAlikeTest : public ::testing::TestWithParam<LockFileCase> {};

// A file of the lock's name that is no preview's lock, such as a variables
// file of that name, is neither emptied nor removed: the save stops.
TEST_P(LockFileLookAlikeTest, OnlyAPreviewsLockFileIsTakenOver) {
  // Both outcomes are checked in one body: a save that returns must belong to a row with takenOver
  // true, and one that throws to a row with it false, so a row cannot pass by the wrong way out.
  VariablesFixture file;
  const QByteArray lockPath = QFile::encodeName(file.path() + ".lock");
  writeBytes(lockPath, GetParam().bytes);
  OutputFile output(file.path());
  try {
    EXPECT_TRUE(output.write(VariablesFile::textOf(editedDocument(file))));
    EXPECT_TRUE(GetParam().takenOver) << "a file that is no lock was taken as one";
    EXPECT_FALSE(QFile::exists(file.path() + ".lock"));
  } catch (const PreviewError& failure) {
    EXPECT_FALSE(GetParam().takenOver) << failure.what();
    EXPECT_EQ(failure.message(), file.path() + ": cannot write: " + file.path() +
                                     ".lock is there and is no preview's lock file; it is kept "
                                     "and nothing written");
    // A refusal must come before anything is written: neither the file at the lock's name nor the
    // variables file may have changed.
    EXPECT_EQ(bytesOf(lockPath), GetParam().bytes);
    EXPECT_EQ(file.current(), file.original());
  }
}

// What counts is the form of the content, not whether such a process exists: up to 20 digits with
// or without a line end, or nothing at all. Twenty nines with a line end are taken as a lock, 21
// nines are not, and two lines of digits are not either.
INSTANTIATE_TEST_SUITE_P(
    Files, LockFileLookAlikeTest,
    ::testing::Values(LockFileCase{"Empty", "", true}, LockFileCase{"ProcessId", "4242\n", true},
                      LockFileCase{"ProcessIdWithoutLineEnd", "4242", true},
                      LockFileCase{"VariablesText", "{\"dataTypes\": [], \"variables\": []}\n",
                                   false},
                      LockFileCase{"Words", "do not remove\n", false},
                      LockFileCase{"TwoNumbers", "42\n43\n", false},
                      LockFileCase{"NumberTooLongForAProcessId", QByteArray(30, '7'), false},
                      LockFileCase{"LongestProcessIdWithLineEnd", QByteArray(20, '9') + '\n', true},
                      LockFileCase{"OneDigitPastTheLongestProcessId", QByteArray(21, '9'), false}),
    [](const ::testing::TestParamInfo<LockFileCase>& info) { return info.param.name; });

// A link at the lock's name is never followed, and the message says what is
// there rather than the system's words for a circle of links.
TEST(FileReplacementTest, LinkAtTheLocksNameIsRefusedAsALinkAndItsTargetKept) {
  VariablesFixture file;
  // The target is a real file with known text, so a save that followed the link and emptied or
  // wrote it would show.
  const QByteArray target = QFile::encodeName(file.folder() + "/other.txt");
  writeBytes(target, "keep me\n");
  ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(file.path() + ".lock").constData()), 0);
  OutputFile output(file.path());
  try {
    output.write(VariablesFile::textOf(editedDocument(file)));
    // Reached when write() returns at all, whether true or false: here a refusal has to be an
    // exception. The tests below use the same pattern.
    ADD_FAILURE() << "written through a link at the lock's name";
  } catch (const PreviewError& failure) {
    // The whole message is compared, since the system's own text for a link that was not followed,
    // "Too many levels of symbolic links", would mislead the user.
    EXPECT_EQ(failure.message().toStdString(),
              (file.path() + ": cannot write: cannot make the lock file " + file.path() +
               ".lock: a link is there, which no lock file is")
                  .toStdString());
  }
  EXPECT_EQ(bytesOf(target), "keep me\n");
  EXPECT_EQ(file.current(), file.original());
}

TEST(FileReplacementTest, LockHeldElsewhereRefusesWithTheLockFileNamed) {
  VariablesFixture file;
  const HeldLock lock(file.path());
  // Without the lock held, the save would rightly go through and the failure would point to the
  // wrong place.
  ASSERT_TRUE(lock.held());
  OutputFile output(file.path());
  try {
    output.write(VariablesFile::textOf(editedDocument(file)));
    ADD_FAILURE() << "written while another held the lock";
  } catch (const PreviewError& failure) {
    EXPECT_THAT(failure.message().toStdString(),
                HasSubstr(("another preview is saving it (" + lock.lockPath()).toStdString()));
    // The refusal also carries the status the program is to end with, which is checked here beside
    // the text.
    EXPECT_EQ(failure.exitStatus(), 1);
  }
  EXPECT_EQ(file.current(), file.original());
}

TEST(FileReplacementTest, TemporaryOfAKilledRunIsRemovedAndOthersKept) {
  VariablesFixture file;
  // A temporary is named after its file, then a dot, eight lower-case hex digits and ".part". This
  // one fits variables.json, so the next save of that file clears it away.
  const QStringList leftovers{"variables.json.0badcafe.part"};
  // Each of these misses the pattern in one way: no digits, upper-case digits, another file's
  // name, and something after ".part". Removing one of them would delete a file that no save of
  // variables.json made.
  const QStringList others{"variables.json.part", "variables.json.0BADCAFE.part",
                           "other.json.0badcafe.part", "variables.json.0badcafe.part.keep"};
  for (const QString& name : leftovers + others) {
    writeBytes(QFile::encodeName(file.folder() + "/" + name), "left");
  }
  OutputFile output(file.path());
  EXPECT_TRUE(output.write(VariablesFile::textOf(editedDocument(file))));
  QStringList expected = others + QStringList{"variables.json"};
  // entryList gives the names in sorted order, so the expected list has to be sorted as well.
  expected.sort();
  EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files), expected);
}

// Only a regular file can be a run's temporary: a link of such a name is
// someone's own, and stays.
TEST(FileReplacementTest, LinkOfATemporarysNameIsKept) {
  VariablesFixture file;
  const QString link = file.folder() + "/variables.json.0badcafe.part";
  // The link leads to a name that does not exist. It matches a temporary's name exactly, so only
  // its type can keep it from being removed.
  ASSERT_EQ(::symlink("elsewhere.json", QFile::encodeName(link).constData()), 0);
  OutputFile output(file.path());
  EXPECT_TRUE(output.write(VariablesFile::textOf(editedDocument(file))));
  // QFile::exists follows links and would say false for this one even if it were still there.
  // symLinkTarget reads the link itself and gives the target as an absolute path.
  EXPECT_EQ(QFile::symLinkTarget(link), file.folder() + "/elsewhere.json");
}

// A rename gives one name a new inode and leaves the other on the old one, so the two would
// silently become separate files with different text. The save therefore refuses a file whose link
// count is above one.
TEST(FileReplacementTest, FileOfTwoNamesIsRefusedAndBothStayOneFile) {
  VariablesFixture file;
  const QString other = file.folder() + "/other-name.json";
  ASSERT_EQ(
      ::link(QFile::encodeName(file.path()).constData(), QFile::encodeName(other).constData()), 0);
  OutputFile output(file.path());
  try {
    output.write(VariablesFile::textOf(editedDocument(file)));
    ADD_FAILURE() << "a file of two names replaced";
  } catch (const PreviewError& failure) {
    EXPECT_THAT(
        failure.message().toStdString(),
        HasSubstr((file.path() + ": cannot write: it has 2 names (hard links)").toStdString()));
  }
  const struct stat one = statusOf(file.path());
  const struct stat two = statusOf(other);
  // Equal inode numbers show that the two names still lead to one file; equal bytes alone would
  // not.
  EXPECT_EQ(one.st_ino, two.st_ino);
  EXPECT_EQ(file.current(), file.original());
}

// Gives the raw value of an extended attribute, following links. A missing attribute, an empty one
// and a value longer than 4096 bytes all give an empty array, so a test that needs the attribute
// has to check first that it is not empty.
QByteArray attribute(const QString& path, const char* name) {
  QByteArray value(4096, '\0');
  const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(),
                                  static_cast<size_t>(value.size()));
  return size < 0 ? QByteArray() : value.left(static_cast<int>(size));
}

// The save puts a new inode in place, which starts with none of the old one's attributes: whatever
// is to last has to be copied over to it.
TEST(FileReplacementTest, UserAttributeAndAccessControlListAreKept) {
  VariablesFixture file;
  const QByteArray path = QFile::encodeName(file.path());
  // The length 7 covers "plant 7" without its closing zero, so the value read back compares equal
  // to the same literal.
  if (::setxattr(path.constData(), "user.origin", "plant 7", 7, 0) != 0) {
    GTEST_SKIP() << "this file system refuses user attributes: " << std::strerror(errno);
  }
  const QString setfacl = QStandardPaths::findExecutable("setfacl");
  if (setfacl.isEmpty()) {
    GTEST_SKIP() << "no setfacl (Debian's acl) to give the file an ACL";
  }
  ASSERT_EQ(GroupedProcess::execute(setfacl, {"-m", "u:nobody:rw,g:nogroup:r", file.path()}), 0);
  // The ACL is taken as the system stores it and compared byte for byte after the save, with no
  // need to parse what getfacl would print.
  const QByteArray acl = attribute(file.path(), "system.posix_acl_access");
  // Were the ACL missing here, the comparison at the end would set two empty arrays side by side
  // and prove nothing.
  ASSERT_FALSE(acl.isEmpty());

  OutputFile output(file.path());
  ASSERT_TRUE(output.write(VariablesFile::textOf(editedDocument(file))));

  // The text must have changed, or the attributes would be there merely because the file was never
  // replaced.
  EXPECT_NE(file.current(), file.original());
  EXPECT_EQ(attribute(file.path(), "user.origin"), "plant 7");
  EXPECT_EQ(attribute(file.path(), "system.posix_acl_access"), acl);
}

// A folder's default ACL gives each new file an access ACL; the file saved
// keeps the old file's access, so it gets none where the old one had none.
TEST(FileReplacementTest, FolderDefaultAclGivesTheSavedFileNoAclTheOldOneLacked) {
  VariablesFixture file;
  const QString setfacl = QStandardPaths::findExecutable("setfacl");
  if (setfacl.isEmpty()) {
    GTEST_SKIP() << "no setfacl (Debian's acl) to give the folder a default ACL";
  }
  // The -d option sets the folder's default entries, which pass to files made in it from now on.
  // The variables file is already there and gets none.
  if (GroupedProcess::execute(setfacl, {"-d", "-m", "u:nobody:rw", file.folder()}) != 0) {
    GTEST_SKIP() << "this file system refuses ACLs";
  }
  // This is the starting point the test rests on: the old file has no ACL, so one found after the
  // save can only have come from the folder.
  ASSERT_TRUE(attribute(file.path(), "system.posix_acl_access").isEmpty());

  OutputFile output(file.path());
  ASSERT_TRUE(output.write(VariablesFile::textOf(editedDocument(file))));

  EXPECT_NE(file.current(), file.original());
  EXPECT_TRUE(attribute(file.path(), "system.posix_acl_access").isEmpty())
      << "the folder's default ACL let nobody write the saved file";
}

struct LinkCase {
  const char* label;
  // The text goes into the link as it stands, and the system resolves it from the folder the link
  // is in, not from the test's working folder.
  const char* target;  // relative to the link's folder
  const char* reason;
};

void PrintTo(const LinkCase& link, std::ostream* out) { *out << link.label; }

class BadLinkTest : public ::testing::TestWithParam<LinkCase> {};

// The save is asked to write to the link itself. It must neither make the file the link names nor
// put a regular file where the link is.
TEST_P(BadLinkTest, RefusedClearlyAndNothingMade) {
  VariablesFixture file;
  const QString link = file.folder() + "/out.json";
  ASSERT_EQ(::symlink(GetParam().target, QFile::encodeName(link).constData()), 0);
  const QStringList before =
      QDir(file.folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
  OutputFile output(link);
  try {
    output.write(VariablesFile::textOf(editedDocument(file)));
    ADD_FAILURE() << "written through " << GetParam().target;
  } catch (const PreviewError& failure) {
    // The message names the path as the user gave it, the link, and not where the link leads.
    EXPECT_EQ(failure.message(), link + ": cannot write: " + GetParam().reason);
  }
  EXPECT_EQ(QDir(file.folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
}

// The first link names a file that does not exist, and missing.json must not come into being. The
// second names itself, so following it never ends and the system's own reason is shown.
INSTANTIATE_TEST_SUITE_P(
    Links, BadLinkTest,
    ::testing::Values(LinkCase{"LeadingNowhere", "missing.json", "a link that leads nowhere"},
                      LinkCase{"InACircle", "out.json", "Too many levels of symbolic links"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.label); });

// A name as the system has it: which file it names and what the save leaves
// beside it.
struct NameCase {
  const char* label;
  QByteArray name;
};

void PrintTo(const NameCase& name, std::ostream* out) { *out << name.label; }

class FileNameSaveTest : public ::testing::TestWithParam<NameCase> {};

// Takes one name the whole way: bytes to shown text through decode, then a read and a save by that
// text, with the result looked up by the original bytes.
TEST_P(FileNameSaveTest, TheFileOfThatNameIsReadAndWrittenAndNoOtherAppears) {
  VariablesFixture file;
  const QByteArray path = QFile::encodeName(file.folder()) + '/' + GetParam().name;
  // The file is made through the raw path, without FileName, so a wrong decoding makes the read
  // below fail rather than agree with itself.
  writeBytes(path, file.original());
  // With the fixture's own file gone, the folder holds one entry, and a second spelling of the
  // name would stand out.
  ASSERT_EQ(QFile::remove(file.path()), true);
  const QList<QByteArray> before = entriesOf(file.folder());
  const QString shown = FileName::decode(path);
  FileState read;
  VariablesDocument document = VariablesFile::read(shown, &read);
  // The document has to differ from what is on disk, or a save that did nothing would pass the
  // comparison at the end.
  document.variables[0].properties["Logging:ValueRes"] = 0.5;

  OutputFile output(shown, read);
  EXPECT_TRUE(output.write(VariablesFile::textOf(document)));

  // The same listing as before means no second file under a changed name, and no lock file or
  // temporary left behind.
  EXPECT_EQ(entriesOf(file.folder()), before);
  EXPECT_TRUE(VariablesFile::parse(bytesOf(path), shown).sameAs(document));
}

// The last two names are exactly 255 bytes: 250 + 5, and 125 characters of two bytes each + 5.
// Adding ".lock" would make 260, so the names beside them have to be shortened, and in the last
// row without cutting a character in half.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameSaveTest,
    ::testing::Values(NameCase{"Latin1NotUtf8", QByteArray("caf\xe9.json")},
                      NameCase{"StrayContinuationByte", QByteArray("a\x80z.json")},
                      NameCase{"OfTheLimitOf255Bytes", QByteArray(250, 'n') + ".json"},
                      NameCase{"OfTheLimitInTwoByteCharacters",
                               QByteArray("\xc3\xa9").repeated(125) + "x.jsn"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(FileReplacementTest, NamePastTheLimitIsTheSystemsReason) {
  VariablesFixture file;
  // At 256 bytes the name is one past the limit of 255. No file can have it, so the save gives the
  // system's reason and does not shorten the name itself.
  const QString path = file.folder() + "/" + QString(256, 'n');
  OutputFile output(path);
  try {
    output.write(VariablesFile::textOf(editedDocument(file)));
    ADD_FAILURE() << "written under a name past the limit";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.message(), path + ": cannot write: File name too long");
  }
}

struct BytesCase {
  const char* label;
  QByteArray bytes;
};

void PrintTo(const BytesCase& bytes, std::ostream* out) { *out << bytes.label; }

class FileNameTest : public ::testing::TestWithParam<BytesCase> {};

// The round trip must hold for any bytes, valid or not, since a name that comes back changed would
// lead to another file or to none.
TEST_P(FileNameTest, BytesComeBackAsTheyWere) {
  const QString name = FileName::decode(GetParam().bytes);
  EXPECT_EQ(FileName::encode(name), GetParam().bytes);
  // fromUtf8 puts a replacement character where bytes are invalid, so only valid UTF-8 survives
  // the trip through it unchanged. For such input decode must agree with Qt's own reading.
  if (QString::fromUtf8(GetParam().bytes).toUtf8() == GetParam().bytes) {
    EXPECT_EQ(name, QString::fromUtf8(GetParam().bytes)) << "valid UTF-8 read otherwise";
  }
}

// The second row holds characters of two, three and four bytes. In "ab\xe2\x82" a three-byte
// character lacks its last byte, so both of its bytes must be kept as they are.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FileNameTest,
    ::testing::Values(BytesCase{"Ascii", "plain.json"},
                      BytesCase{"Utf8OfEveryLength", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
                      BytesCase{"Latin1Byte", "caf\xe9"},
                      BytesCase{"StrayContinuation", "\x80\xbf"},
                      BytesCase{"CutSequenceAtTheEnd", "ab\xe2\x82"},
                      BytesCase{"OverlongSlash", "\xc0\xaf"},
                      BytesCase{"EncodedSurrogate", "\xed\xa0\x80"},
                      BytesCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80"},
                      BytesCase{"InvalidLeadBytes", "\xf8\xfe\xff"}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.label); });

// A name whose lock or temporary reaches the limit exactly is not shortened:
// its lock is "<name>.lock", where another preview and the messages look.
TEST(BesideNamesEdgeTest, NameThatJustFitsKeepsItsOwnLockAndTemporaryNames) {
  // ".lock" takes 5 bytes, so a name of 250 makes 255, the longest that fits.
  const QByteArray forLock(255 - 5, 'a');
  EXPECT_EQ(BesideNames::lock(forLock), forLock + ".lock");
  // A dot, eight hex digits and ".part" take 14 bytes, so a name of 241 makes 255.
  const QByteArray forPart(255 - 14, 'b');
  EXPECT_EQ(BesideNames::temporary(forPart, 0xdeadbeef), forPart + ".deadbeef.part");
}

struct LongNameCase {
  const char* label;
  QByteArray name;
};

void PrintTo(const LongNameCase& name, std::ostream* out) { *out << name.label; }

// Names for which the plain endings may not fit. A shortened name still has to belong to one file,
// or two files would share a lock or clear away each other's temporaries.
class BesideNamesTest : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(BesideNamesTest, LockAndTemporaryFitTheLimitAndAreTheNamesOwn) {
  const QByteArray& name = GetParam().name;
  // The sibling has the same length and differs in its last byte alone. Names shortened by merely
  // cutting off the end would come out the same for both.
  QByteArray sibling = name;
  sibling[sibling.size() - 1] = sibling.endsWith('a') ? 'b' : 'a';
  const QByteArray lock = BesideNames::lock(name);
  const QByteArray part = BesideNames::temporary(name, 0xdeadbeef);

  EXPECT_LE(lock.size(), 255);
  EXPECT_LE(part.size(), 255);
  EXPECT_TRUE(lock.endsWith(".lock"));
  EXPECT_TRUE(part.endsWith(".deadbeef.part"));
  EXPECT_TRUE(BesideNames::isTemporary(part, name));
  // A save of the sibling must not see this temporary as its own leftover and remove it.
  EXPECT_FALSE(BesideNames::isTemporary(part, sibling));
  // A swapped-out version may be someone's edit, so it has an ending of its own. Were it taken for
  // a temporary, the next save would delete it.
  const QByteArray swapped = BesideNames::swapped(name, 0xdeadbeef);
  EXPECT_LE(swapped.size(), 255);
  EXPECT_TRUE(swapped.endsWith(".deadbeef.swap"));
  EXPECT_TRUE(BesideNames::isSwapped(swapped, name));
  EXPECT_FALSE(BesideNames::isSwapped(swapped, sibling));
  EXPECT_FALSE(BesideNames::isTemporary(swapped, name)) << "a swapped version taken as a temporary";
  EXPECT_NE(BesideNames::lock(sibling), lock);
  // QString's round trip is unchanged for valid UTF-8 only. The lock's name must be valid exactly
  // when the file's name is, which fails if shortening stops in the middle of a character.
  EXPECT_EQ(QString::fromUtf8(name).toUtf8() == name, QString::fromUtf8(lock).toUtf8() == lock)
      << "a UTF-8 name cut inside a character";
}

// Their lengths are 6, 251, 255 and 253 bytes. At 251 the lock's name would be 256, one too long,
// so this is the shortest name that needs shortening for the lock. In the last row, 84 characters
// of three bytes are likely to be split by a cut at a fixed byte.
INSTANTIATE_TEST_SUITE_P(
    Names, BesideNamesTest,
    ::testing::Values(LongNameCase{"Short", "v.json"},
                      LongNameCase{"OneByteShortOfRoomForTheLock", QByteArray(250, 'v') + "a"},
                      LongNameCase{"OfTheLimit", QByteArray(254, 'v') + "a"},
                      LongNameCase{"OfTheLimitInThreeByteCharacters",
                                   QByteArray("\xe2\x82\xac").repeated(84) + "a"}),
    [](const ::testing::TestParamInfo<LongNameCase>& info) {
      return std::string(info.param.label);
    });

// Every spelling of a folder's name names no file to replace, one that ends
// in a slash too, which leaves no name within the folder.
class FolderAsTheOutputTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FolderAsTheOutputTest, RefusedAsNoRegularFile) {
  VariablesFixture file;
  const QString folder = file.folder() + "/sub";
  ASSERT_TRUE(QDir().mkdir(folder));
  // The spelling is joined on as it is, so the save sees ".../sub/" or ".../sub/." and has to see
  // through it. The message must repeat the path in the same spelling.
  const QString output = folder + GetParam();
  OutputFile saving(output);
  try {
    saving.write(VariablesFile::textOf(editedDocument(file)));
    ADD_FAILURE() << "written to " << output.toStdString();
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.message().toStdString(),
              (output + ": cannot write: not a regular file").toStdString());
  }
  // With a trailing slash the name within the folder is empty, and a lock file or temporary named
  // after it would land inside the folder.
  EXPECT_TRUE(QDir(folder).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Spellings, FolderAsTheOutputTest, ::testing::Values("", "/", "/.", "//"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Made a std::string so that the comparisons below look at the text; on
                           // the bare pointers == would compare addresses. The slashes become
                           // words because a GoogleTest name may hold only letters, digits and
                           // underscores.
                           const std::string spelling = info.param;
                           return spelling.empty()   ? std::string("Plain")
                                  : spelling == "/"  ? std::string("TrailingSlash")
                                  : spelling == "/." ? std::string("Dot")
                                                     : std::string("TwoSlashes");
                         });

// The entries of the fixture's folder other than the file and its lock.
QList<QByteArray> besideTheFile(const VariablesFixture& file) {
  // While a save runs, its lock file is there, and a killed run leaves it. Taking both known names
  // out leaves what the save itself made or kept: a temporary or a swapped-out version.
  QList<QByteArray> names = entriesOf(file.folder());
  names.removeAll("variables.json");
  names.removeAll("variables.json.lock");
  return names;
}

// The bytes for FileReplacement::commit, which the tests below call directly to reach moments that
// OutputFile's single hook does not offer.
QByteArray savedText(const VariablesFixture& file) {
  return VariablesFile::toJson(editedDocument(file));
}

// What someone else does to the file the save has just put in place, while
// the save is about to put back the version that changed before; gives what
// they leave.
struct SecondEditCase {
  const char* label;
  // Runs at the moment Exchanged, when the saved text is already under the file's name, and
  // returns the bytes it leaves there.
  std::function<QByteArray(const VariablesFixture&)> edit;
};

void PrintTo(const SecondEditCase& edit, std::ostream* out) { *out << edit.label; }

class SecondEditDuringTheUndoTest : public ::testing::TestWithParam<SecondEditCase> {};

// In order: the first edit lands after the check, the exchange puts the saved text in place and
// brings that edit out, the second edit hits the saved text, and the undo exchanges again. The
// first edit is then back under the file's name, and the second is beside it, where the message
// says.
TEST_P(SecondEditDuringTheUndoTest, NeitherEditIsLostAndTheSecondIsNamed) {
  VariablesFixture file;
  const QByteArray first = theirVersion(file);
  QByteArray second;
  FileReplacement replacement(file.path());
  // At Checked the file has already been compared with the state given to commit, so this edit can
  // only be found after the exchange.
  replacement.setAt(FileReplacement::Moment::Checked,
                    [&] { writeBytes(QFile::encodeName(file.path()), first); });
  replacement.setAt(FileReplacement::Moment::Exchanged, [&] { second = GetParam().edit(file); });
  try {
    // current() is evaluated before commit begins, so it is the state from before both edits.
    replacement.commit(savedText(file), replacement.current());
    ADD_FAILURE() << "the undo told nothing of the second edit";
  } catch (const PreviewError& failure) {
    const QList<QByteArray> kept = besideTheFile(file);
    // An ASSERT, because kept[0] below needs an entry. Exactly one also means that the temporary
    // is not left as a second one.
    ASSERT_EQ(kept.size(), 1) << failure.what();
    EXPECT_THAT(failure.what(), HasSubstr((file.folder() + '/' + kept[0]).toStdString()));
    EXPECT_EQ(bytesOf(QFile::encodeName(file.folder()) + '/' + kept[0]), second);
  }
  // The undo completed in spite of the second edit: the first is back under the file's own name.
  EXPECT_EQ(file.current(), first);
}

// A rename leaves another inode in place of the saved file, while a write in place keeps the saved
// file's inode and changes its content. The undo has to notice both.
INSTANTIATE_TEST_SUITE_P(
    Edits, SecondEditDuringTheUndoTest,
    ::testing::Values(SecondEditCase{"ReplacedByRename",
                                     [](const VariablesFixture& file) {
                                       const QByteArray other =
                                           QFile::encodeName(file.folder() + "/theirs.json");
                                       writeBytes(other, "second edit\n");
                                       ::rename(other.constData(),
                                                QFile::encodeName(file.path()).constData());
                                       return QByteArray("second edit\n");
                                     }},
                      SecondEditCase{"WrittenInPlace",
                                     [](const VariablesFixture& file) {
                                       writeBytes(QFile::encodeName(file.path()), "second edit\n");
                                       return QByteArray("second edit\n");
                                     }}),
    [](const ::testing::TestParamInfo<SecondEditCase>& info) {
      return std::string(info.param.label);
    });

// Killed between the exchanges, a run leaves the version it swapped out, here
// another's edit, beside the file: the next run keeps it and says where.
TEST(FileReplacementTest, VersionSwappedOutByARunKilledBetweenTheExchangesIsKeptAndNamed) {
  VariablesFixture file;
  // Taken before the child starts, so that parent and child mean the same bytes.
  const QByteArray theirs = theirVersion(file);
  const ChildEnd killed = runInChild([&] {
    FileReplacement replacement(file.path());
    replacement.setAt(FileReplacement::Moment::Checked,
                      [&] { writeBytes(QFile::encodeName(file.path()), theirs); });
    // SIGKILL cannot be caught and runs no destructors, so nothing is tidied: the lock file and
    // the swapped-out version stay on disk as after a real kill.
    replacement.setAt(FileReplacement::Moment::Exchanged, [] { ::raise(SIGKILL); });
    replacement.commit(savedText(file), replacement.current());
    return QStringLiteral("not killed");
  });
  // If the child ended in another way, what it said explains why; "not killed" means that commit
  // never reached the moment Exchanged.
  ASSERT_EQ(killed.signal, SIGKILL) << killed.said.toStdString();
  const QList<QByteArray> left = besideTheFile(file);
  // besideTheFile passes over the lock file the killed run left, so the one entry is the version
  // swapped out.
  ASSERT_EQ(left.size(), 1);
  const QString kept = file.folder() + '/' + QString::fromUtf8(left[0]);

  OutputFile output(file.path());
  try {
    // The lock file of the dead run does not stop this save, but the swapped-out version does: the
    // save throws and names it instead of removing it as a leftover.
    output.write(VariablesFile::textOf(editedDocument(file)));
    ADD_FAILURE() << "saved, and the version swapped out removed";
  } catch (const PreviewError& failure) {
    EXPECT_THAT(failure.what(), HasSubstr(kept.toStdString()));
  }
  EXPECT_EQ(bytesOf(QFile::encodeName(kept)), theirs);
}

// Another user who opens the temporary while the text is written into it
// reads nothing of a file they may not read.
TEST(FileReplacementTest, TemporaryIsTheOwnersAloneUntilItsTextIsIn) {
  VariablesFixture file;
  ASSERT_EQ(::chmod(QFile::encodeName(file.path()).constData(), 0640), 0);
  // With a mask of 022 a file made with the usual mode 0666 would be 0644 and open to all for
  // reading. So 0600 below has to come from the save itself and not from a strict mask of the one
  // running the test.
  const mode_t mask = ::umask(022);
  // A value that cannot pass: if the hook never runs, or finds other than one file, the comparison
  // with 0600 fails.
  mode_t whileWritten = 07777;
  {
    FileReplacement replacement(file.path());
    replacement.setAt(FileReplacement::Moment::TemporaryMade, [&] {
      // The lock file is left out of this list, so the single entry is the temporary.
      const QList<QByteArray> made = besideTheFile(file);
      if (made.size() == 1) {
        whileWritten = statusOf(file.folder() + '/' + made[0]).st_mode & 07777;
      }
    });
    EXPECT_TRUE(replacement.commit(savedText(file), replacement.current()));
  }
  ::umask(mask);
  EXPECT_EQ(whileWritten, 0600u);
  // The old file's mode is given to the new one once the text is in, so the narrow mode does not
  // last past the save.
  EXPECT_EQ(statusOf(file.path()).st_mode & 07777, 0640u);
}

// The effective user is the one whose rights the system checks. Without root the tests below
// cannot give files away or run a save as nobody.
bool isRoot() { return ::geteuid() == 0; }

// A folder that anyone may write to, for a run as nobody.
void openToAll(const VariablesFixture& file) {
  // Mode 0777 has no sticky bit, so nobody may rename over and remove files here that root owns.
  // That leaves the file's own mode as the thing that must stop the save.
  ASSERT_EQ(::chmod(QFile::encodeName(file.folder()).constData(), 0777), 0);
}

// Saves in a child process, since a process that gives up root for another user cannot take it
// back for the tests that follow. Gives "saved", the message of a changed file, what the child
// said of a failure, or "timed out", so one comparison covers each way the save can end.
QString saveInChild(const VariablesFixture& file, std::optional<uid_t> user,
                    int timeoutMs = 20000) {
  // Read in the parent, with its rights, so the child needs no read of the file before its save
  // begins.
  const VariablesDocument document = editedDocument(file);
  const ChildEnd run = runInChild(
      [&] {
        OutputFile output(file.path());
        return output.write(VariablesFile::textOf(document)) ? QStringLiteral("saved")
                                                             : output.changedMessage();
      },
      timeoutMs, user);
  return run.timedOut ? QStringLiteral("timed out") : run.said;
}

// In a folder anyone may write to, a file its user may not write is not
// replaced by one of theirs, as editors refuse it.
TEST(FileReplacementTest, FileTheUserMayNotWriteIsRefusedInAFolderAnyoneMayWrite) {
  if (!isRoot()) {
    GTEST_SKIP() << "needs root, to save as another user";
  }
  VariablesFixture file;
  openToAll(file);
  // Root still owns the file, so mode 0644 lets nobody read it but not write it. The folder would
  // allow the rename, and the system would not stop it.
  ASSERT_EQ(::chmod(QFile::encodeName(file.path()).constData(), 0644), 0);

  EXPECT_EQ(saveInChild(file, kNobody).toStdString(),
            (file.path() + ": cannot write: Permission denied").toStdString());

  // A replacement would belong to nobody, so the owner still being root shows that the file was
  // not exchanged.
  EXPECT_EQ(statusOf(file.path()).st_uid, 0u);
  EXPECT_EQ(file.current(), file.original());
  EXPECT_EQ(besideTheFile(file), QList<QByteArray>());
}

// What another user leaves at the lock's name that no lock file is.
struct LockNameCase {
  const char* label;
  // Makes the entry at the given path and returns 0 on success, as mkfifo and mknod do.
  std::function<int(const QByteArray&)> make;
  const char* said;
};

void PrintTo(const LockNameCase& lockName, std::ostream* out) { *out << lockName.label; }

class NoRegularFileAtTheLocksNameTest : public ::testing::TestWithParam<LockNameCase> {};

TEST_P(NoRegularFileAtTheLocksNameTest, RefusedAtOnceAndKept) {
  if (!isRoot()) {
    GTEST_SKIP() << "needs root, to make a device and to save as another user";
  }
  VariablesFixture file;
  openToAll(file);
  // The file belongs to the user who saves it, so that the entry at the lock's name is the one
  // reason left for a refusal.
  ASSERT_EQ(::chown(QFile::encodeName(file.path()).constData(), kNobody, kNobody), 0);
  const QString lock = file.path() + ".lock";
  const QByteArray lockPath = QFile::encodeName(lock);
  ASSERT_EQ(GetParam().make(lockPath), 0) << std::strerror(errno);
  // Noted before the save, to tell afterwards whether the entry was replaced by another kind.
  const mode_t type = statusOf(lock).st_mode & S_IFMT;

  // Opening a FIFO for writing waits until someone reads from it. A save that did so would hang,
  // and after 10 seconds this compares "timed out" with the message and fails.
  EXPECT_EQ(saveInChild(file, kNobody, 10000).toStdString(),
            (file.path() + ": cannot write: cannot make the lock file " + lock + ": " +
             GetParam().said + " is there, which no lock file is")
                .toStdString());

  struct stat left {};
  // lstat looks at the entry itself without opening it, as reading a FIFO here could block the
  // test.
  EXPECT_EQ(::lstat(lockPath.constData(), &left), 0) << "removed";
  EXPECT_EQ(left.st_mode & S_IFMT, type);
  EXPECT_EQ(file.current(), file.original());
}

// mkfifo needs no special right, but making a device node does, which is why the test is run as
// root.
INSTANTIATE_TEST_SUITE_P(Entries, NoRegularFileAtTheLocksNameTest,
                         ::testing::Values(LockNameCase{"Fifo",
                                                        [](const QByteArray& path) {
                                                          return ::mkfifo(path.constData(), 0644);
                                                        },
                                                        "a FIFO"},
                                           LockNameCase{"CharacterDevice",
                                                        [](const QByteArray& path) {
                                                          return ::mknod(path.constData(),
                                                                         S_IFCHR | 0666,
                                                                         makedev(1, 3));
                                                        },
                                                        "a device"}),
                         [](const ::testing::TestParamInfo<LockNameCase>& info) {
                           return std::string(info.param.label);
                         });

// A capability as setcap sets it: version 2, cap_net_bind_service permitted.
const QByteArray kCapability(
    "\x00\x00\x00\x02\x00\x04\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00",
    20);

TEST(FileReplacementTest, SetIdBitsAndCapabilityAreKept) {
  VariablesFixture file;
  const QByteArray path = QFile::encodeName(file.path());
  // 06755 is set-user-id 04000 and set-group-id 02000 on top of 0755.
  ASSERT_EQ(::chmod(path.constData(), 06755), 0);
  if (::setxattr(path.constData(), "security.capability", kCapability.constData(),
                 static_cast<size_t>(kCapability.size()), 0) != 0) {
    GTEST_SKIP() << "cannot give the file a capability: " << std::strerror(errno);
  }
  FileReplacement replacement(file.path());
  // The system drops a file's capability when the file is written, so it must be given to the new
  // file after the text, not before.
  ASSERT_TRUE(replacement.commit(savedText(file), replacement.current()));
  EXPECT_EQ(statusOf(file.path()).st_mode & 07777, 06755u);
  // The value holds zero bytes, so hex makes a difference readable.
  EXPECT_EQ(attribute(file.path(), "security.capability").toHex(), kCapability.toHex());
}

// The system clears the set-id bits of a file its owner writes, unless they
// are set after the text.
TEST(FileReplacementTest, SetIdBitsOfTheUsersOwnFileAreKept) {
  if (!isRoot()) {
    GTEST_SKIP() << "needs root, to save as another user";
  }
  VariablesFixture file;
  openToAll(file);
  const QByteArray path = QFile::encodeName(file.path());
  // chown comes before chmod because the system clears the set-id bits of an executable file when
  // its owner changes; the other way round the test would start without them.
  ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(path.constData(), 06755), 0);

  // Saved as nobody on purpose: a write by root leaves the bits alone, so a save by root would not
  // show a wrong order.
  EXPECT_EQ(saveInChild(file, kNobody), "saved");

  EXPECT_EQ(statusOf(file.path()).st_mode & 07777, 06755u);
  EXPECT_EQ(statusOf(file.path()).st_uid, kNobody);
}

// A set-group-id bit names the file's group, which a user outside it cannot
// give the new file: the save stops rather than name another group.
TEST(FileReplacementTest, SetIdBitsThatCannotBeKeptStopTheSave) {
  if (!isRoot()) {
    GTEST_SKIP() << "needs root, to save as another user";
  }
  VariablesFixture file;
  openToAll(file);
  const QByteArray path = QFile::encodeName(file.path());
  // The owner is nobody but the group is root's, which a process outside that group cannot give to
  // a file it makes.
  ASSERT_EQ(::chown(path.constData(), kNobody, 0), 0);
  ASSERT_EQ(::chmod(path.constData(), 02775), 0);

  // The mode in the message is octal, as chmod takes it: 02775 appears as 2775.
  EXPECT_EQ(saveInChild(file, kNobody).toStdString(),
            (file.path() +
             ": cannot write: its set-id bits (mode 2775) cannot be kept with its owner and "
             "group; nothing written")
                .toStdString());

  EXPECT_EQ(statusOf(file.path()).st_gid, 0u);
  EXPECT_EQ(statusOf(file.path()).st_mode & 07777, 02775u);
  EXPECT_EQ(file.current(), file.original());
  // The refusal leaves no temporary behind, even though the bits and the group are a matter of the
  // new file.
  EXPECT_EQ(besideTheFile(file), QList<QByteArray>());
}

// Nothing made in an append-only folder can be removed again, but by root:
// not the temporary, not the lock file.
TEST(FileReplacementTest, AppendOnlyFolderIsRefusedBeforeAnythingIsMade) {
  const QString chattr = QStandardPaths::findExecutable("chattr");
  if (!isRoot() || chattr.isEmpty()) {
    GTEST_SKIP() << "needs root and chattr, to make a folder append-only";
  }
  VariablesFixture file;
  const QList<QByteArray> before = entriesOf(file.folder());
  if (QProcess::execute(chattr, {"+a", file.folder()}) != 0) {
    GTEST_SKIP() << "this file system has no append-only folders";
  }
  // Its destructor takes the flag away however the test ends. Declared after the fixture, it is
  // destroyed before it, so the folder can be changed again by the time the fixture goes.
  struct Restore {
    QString chattr;
    QString folder;
    ~Restore() { QProcess::execute(chattr, {"-a", folder}); }
  } const restore{chattr, file.folder()};
  OutputFile output(file.path());
  try {
    output.write(VariablesFile::textOf(editedDocument(file)));
    ADD_FAILURE() << "written in an append-only folder";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.message(), file.path() +
                                     ": cannot write: the folder is append-only, so that "
                                     "nothing made in it could be removed; nothing written");
  }
  // No new entry at all, not even the lock file: the folder has to be checked before the lock is
  // made, since neither could be removed again.
  EXPECT_EQ(entriesOf(file.folder()), before);
  EXPECT_EQ(file.current(), file.original());
}

}  // namespace
