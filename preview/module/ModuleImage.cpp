#include "preview/module/ModuleImage.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "preview/disk/PreviewError.h"

#if __has_include(<elf.h>)
#include <elf.h>
#define LOGGING_PREVIEW_HAS_ELF 1
#endif

namespace zu::preview {

#ifdef LOGGING_PREVIEW_HAS_ELF

namespace {

// The file's layout as this process would load it.
#if UINTPTR_MAX > 0xffffffffu
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
using SectionHeader = Elf64_Shdr;
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
using SectionHeader = Elf32_Shdr;
constexpr unsigned char kNativeClass = ELFCLASS32;
#endif
constexpr unsigned char kNativeData = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

[[noreturn]] void moduleFailure(const QString& message) {
  throw PreviewError(message, PreviewError::kModuleStatus);
}

// The bytes of a module file, checked as the loader will use them.
class Image {
 public:
  Image(const QString& path, QByteArray bytes) : path(path), bytes(std::move(bytes)) {}

  void check() const {
    const Header header = headerOrFail();
    requireRange(header.e_phoff, std::uint64_t{header.e_phnum} * header.e_phentsize,
                 QStringLiteral("its program headers"));
    requireRange(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize,
                 QStringLiteral("its section headers"));
    for (std::size_t index = 0; index < header.e_phnum; ++index) {
      ProgramHeader segment;
      std::memcpy(&segment, bytes.constData() + header.e_phoff + index * sizeof segment,
                  sizeof segment);
      requireRange(segment.p_offset, segment.p_filesz, QStringLiteral("segment %1").arg(index));
      // The loader maps the file's part over the memory's; more of it would
      // land on whatever follows.
      if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) {
        fail(QStringLiteral("segment %1 holds more bytes in the file than in memory").arg(index));
      }
    }
  }

 private:
  [[noreturn]] void fail(const QString& fault) const {
    moduleFailure(
        QStringLiteral("cannot load the module %1: truncated or corrupt: %2").arg(path, fault));
  }

  Header headerOrFail() const {
    if (size() < sizeof(Header)) {
      fail(QStringLiteral("%1 bytes, too short for an ELF header").arg(size()));
    }
    Header header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
      fail(QStringLiteral("not an ELF file"));
    }
    if (header.e_ident[EI_CLASS] != kNativeClass || header.e_ident[EI_DATA] != kNativeData) {
      fail(QStringLiteral("an ELF file for another word size or byte order"));
    }
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader)) {
      fail(QStringLiteral("its program header table is malformed"));
    }
    if (header.e_shnum != 0 && header.e_shentsize != sizeof(SectionHeader)) {
      fail(QStringLiteral("its section header table is malformed"));
    }
    return header;
  }

  // Offset and length within the file, compared and told without overflow:
  // their sum may wrap past 2^64 to within the file.
  void requireRange(std::uint64_t offset, std::uint64_t length, const QString& what) const {
    if (offset > size() || length > size() - offset) {
      fail(QStringLiteral("%1: %2 bytes from byte %3, past the end of the file's %4 bytes")
               .arg(what)
               .arg(length)
               .arg(offset)
               .arg(size()));
    }
  }

  std::uint64_t size() const { return static_cast<std::uint64_t>(bytes.size()); }

  const QString& path;
  const QByteArray bytes;
};

[[noreturn]] void failUnreadable(const QString& path, const QFile& file) {
  moduleFailure(QStringLiteral("cannot load the module %1: %2").arg(path, file.errorString()));
}

}  // namespace

void ModuleImage::check(const QString& path) {
  // The loader would block on a FIFO and read a device without end.
  if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
    moduleFailure(QStringLiteral("cannot load the module %1: not a regular file").arg(path));
  }
  // QLibrary adds the suffix to a name without one, as --module's default is.
  const QString name = QFileInfo(path).isFile() ? path : path + QStringLiteral(".so");
  // Where there is no such file the loader would try names of its own
  // (lib<name>.so), which nothing here has checked.
  if (!QFileInfo(name).isFile()) {
    moduleFailure(QStringLiteral("cannot load the module %1: No such file or directory").arg(path));
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    failUnreadable(name, file);
  }
  // Mapped rather than read: the headers may sit anywhere in the file, and
  // only the pages they are on are touched.
  const qint64 size = qMin<qint64>(file.size(), INT_MAX);
  const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
  if (size > 0 && mapped == nullptr) {
    failUnreadable(name, file);
  }
  Image(name,
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), static_cast<int>(size)))
      .check();
}

#else

void ModuleImage::check(const QString&) {}

#endif

}  // namespace zu::preview
