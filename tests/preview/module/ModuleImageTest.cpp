// The check of a module file before the loader maps it: the header's fields
// the loader trusts, each spoilt on its own in a copy of the real module, and
// where the preview looks for its module by default.
#include <elf.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <ostream>

#include "preview/disk/PreviewError.h"
#include "preview/module/ModuleImage.h"
#include "preview/module/PageModule.h"

namespace {

using zu::preview::ModuleImage;
using zu::preview::PageModule;
using zu::preview::PreviewError;

QByteArray moduleBytes() {
  QFile module(LOGGING_MODULE_PATH);
  EXPECT_TRUE(module.open(QIODevice::ReadOnly));
  return module.readAll();
}

Elf64_Ehdr& headerOf(QByteArray& bytes) { return *reinterpret_cast<Elf64_Ehdr*>(bytes.data()); }

// The first program header, a loaded segment.
Elf64_Phdr& firstSegmentOf(QByteArray& bytes) {
  return *reinterpret_cast<Elf64_Phdr*>(bytes.data() + headerOf(bytes).e_phoff);
}

// 2^64 - 8: an offset or a length that, added to a small one, wraps past 2^64
// to a few bytes, well within the file.
constexpr std::uint64_t kWraps = ~std::uint64_t{7};

// The module as a copy with one change; fault: the end of the message after
// "truncated or corrupt: ", with %1 for the copy's size, or null where the
// copy is sound.
struct ImageCase {
  const char* label;
  std::function<void(QByteArray&)> change;
  const char* fault;
};

void PrintTo(const ImageCase& row, std::ostream* out) { *out << row.label; }

class ModuleImageTest : public ::testing::TestWithParam<ImageCase> {
 protected:
  // Writes the changed copy to name in a folder of its own; gives its path.
  QString copy(const QString& name) {
    QByteArray bytes = moduleBytes();
    GetParam().change(bytes);
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    size = bytes.size();
    return path;
  }

  // What the check of path says, with the copy at written.
  void expectVerdict(const QString& path, const QString& written) {
    try {
      ModuleImage::check(path);
      EXPECT_EQ(GetParam().fault, nullptr) << "accepted";
    } catch (const PreviewError& failure) {
      ASSERT_NE(GetParam().fault, nullptr) << failure.message().toStdString();
      EXPECT_EQ(failure.exitStatus(), PreviewError::kModuleStatus);
      QString fault = QString::fromUtf8(GetParam().fault);
      if (fault.contains(QLatin1String("%1"))) {
        fault = fault.arg(size);
      }
      EXPECT_EQ(failure.message().toStdString(),
                QStringLiteral("cannot load the module %1: truncated or corrupt: %2")
                    .arg(written, fault)
                    .toStdString());
    }
  }

  QTemporaryDir dir;
  qsizetype size = 0;
};

TEST_P(ModuleImageTest, NamedWithItsSuffix) {
  const QString path = copy("module.so");
  expectVerdict(path, path);
}

// QLibrary adds ".so" to a name without a suffix: the file it would load is
// the one checked.
TEST_P(ModuleImageTest, NamedWithoutTheSuffixTheLoaderAdds) {
  const QString path = copy("module.so");
  expectVerdict(dir.filePath("module"), path);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ModuleImageTest,
    ::testing::Values(
        ImageCase{"Sound", [](QByteArray&) {}, nullptr},
        ImageCase{"OneByteShortOfAHeader", [](QByteArray& bytes) { bytes.truncate(63); },
                  "63 bytes, too short for an ELF header"},
        ImageCase{"OtherByteOrder",
                  [](QByteArray& bytes) {
                    headerOf(bytes).e_ident[EI_DATA] =
                        headerOf(bytes).e_ident[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
                  },
                  "an ELF file for another word size or byte order"},
        ImageCase{"OtherWordSize",
                  [](QByteArray& bytes) { headerOf(bytes).e_ident[EI_CLASS] = ELFCLASS32; },
                  "an ELF file for another word size or byte order"},
        ImageCase{"NoProgramHeaders", [](QByteArray& bytes) { headerOf(bytes).e_phnum = 0; },
                  "its program header table is malformed"},
        ImageCase{"ProgramHeaderOfAnotherSize",
                  [](QByteArray& bytes) { headerOf(bytes).e_phentsize += 8; },
                  "its program header table is malformed"},
        ImageCase{"SectionHeaderOfAnotherSize",
                  [](QByteArray& bytes) { headerOf(bytes).e_shentsize += 8; },
                  "its section header table is malformed"},
        // An offset or a length whose sum with the other wraps past 2^64
        // lands within the file: refused all the same, and nothing read there.
        ImageCase{"ProgramHeadersWrapPastTheEnd",
                  [](QByteArray& bytes) {
                    headerOf(bytes).e_phoff = kWraps;
                    headerOf(bytes).e_phnum = 1;
                  },
                  "its program headers: 56 bytes from byte 18446744073709551608, past the end "
                  "of the file's %1 bytes"},
        ImageCase{"SectionHeadersWrapPastTheEnd",
                  [](QByteArray& bytes) {
                    headerOf(bytes).e_shoff = kWraps;
                    headerOf(bytes).e_shnum = 1;
                  },
                  "its section headers: 64 bytes from byte 18446744073709551608, past the end "
                  "of the file's %1 bytes"},
        ImageCase{"SegmentOffsetWrapsPastTheEnd",
                  [](QByteArray& bytes) {
                    firstSegmentOf(bytes).p_offset = kWraps;
                    firstSegmentOf(bytes).p_filesz = 16;
                  },
                  "segment 0: 16 bytes from byte 18446744073709551608, past the end of the "
                  "file's %1 bytes"},
        ImageCase{"SegmentLengthWrapsPastTheEnd",
                  [](QByteArray& bytes) {
                    firstSegmentOf(bytes).p_offset = 16;
                    firstSegmentOf(bytes).p_filesz = kWraps;
                    firstSegmentOf(bytes).p_memsz = kWraps;
                  },
                  "segment 0: 18446744073709551608 bytes from byte 16, past the end of the "
                  "file's %1 bytes"},
        // Section headers are for linkers and debuggers; a stripped file may
        // have none, and the loader needs none.
        ImageCase{"NoSectionHeaders",
                  [](QByteArray& bytes) {
                    Elf64_Ehdr& header = headerOf(bytes);
                    header.e_shoff = 0;
                    header.e_shnum = 0;
                    header.e_shentsize = 0;
                    header.e_shstrndx = SHN_UNDEF;
                  },
                  nullptr}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.label); });

// In the build tree the module lies beside the program.
TEST(PageModuleTest, DefaultIsTheModuleBesideTheProgram) {
  ASSERT_EQ(QFileInfo(LOGGING_MODULE_PATH).absolutePath(),
            QFileInfo(QCoreApplication::applicationFilePath()).absolutePath())
      << "the test is not beside the module";
  EXPECT_EQ(QFileInfo(PageModule::defaultPath()).canonicalFilePath(),
            QFileInfo(LOGGING_MODULE_PATH).canonicalFilePath());
}

// A module named without a folder is the file of that name in the current
// folder, the one the image check read, not one the loader's search path finds.
TEST(PageModuleTest, NameWithoutAFolderIsTheFileInTheCurrentFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::copy(LOGGING_MODULE_PATH, dir.filePath("copied.so")));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  try {
    const PageModule module(QStringLiteral("copied.so"));
    EXPECT_EQ(module.title(), QStringLiteral("Logging"));
    EXPECT_EQ(QFileInfo(module.fileName()).canonicalFilePath(),
              QFileInfo(dir.filePath("copied.so")).canonicalFilePath());
  } catch (const PreviewError& failure) {
    ADD_FAILURE() << failure.message().toStdString();
  }
  QDir::setCurrent(before);
}

// The loader would try other names of its own for a file that is not there
// (lib<name>.so), which no check has read: a module that is not there is
// refused as that.
TEST(PageModuleTest, ModuleThatIsNotThereIsRefusedAndNoOtherNameTried) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile other(dir.filePath("libmissing.so"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write(moduleBytes().left(2000));
  other.close();
  const QString path = dir.filePath("missing.so");
  try {
    const PageModule module(path);
    ADD_FAILURE() << "loaded " << module.fileName().toStdString();
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.exitStatus(), PreviewError::kModuleStatus);
    EXPECT_EQ(failure.message().toStdString(),
              ("cannot load the module " + path + ": No such file or directory").toStdString());
  }
}

}  // namespace
