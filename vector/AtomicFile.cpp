#include "vector/AtomicFile.h"

#include "vector/VectorialTypes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why the symbolic link ALink is not to be followed, or nothing when it may be: it and the folder
// holding it must belong to the user running the program or to root, and the folder must not be
// writable by group or others, so that no other user can have put it there.
std::optional<std::string> DistrustOfLink(const std::filesystem::path& ALink) {
  const uid_t User = ::geteuid();
  struct stat Link {};
  if (::lstat(ALink.c_str(), &Link) != 0) {
    return std::nullopt; // gone meanwhile: nothing is followed
  }
  if (Link.st_uid != User && Link.st_uid != 0) {
    return "it belongs to another user";
  }
  const std::filesystem::path Folder = ALink.has_parent_path() ? ALink.parent_path() : ".";
  struct stat Holder {};
  if (::stat(Folder.c_str(), &Holder) != 0) {
    return "its folder cannot be examined";
  }
  if ((Holder.st_uid != User && Holder.st_uid != 0) ||
      (Holder.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "other users can write its folder \"" + Folder.string() + "\"";
  }
  return std::nullopt;
}

// The path a write of AFileName lands on: the name itself, or, when it is a symbolic link, the
// file at the end of its chain of links, which need not exist yet (a link to a file still to be
// made). Relative links are taken from the folder of the link that holds them. A chain that
// loops or runs longer than the system allows is left to the name itself, whose opening then
// fails with the system's reason. Throws EvUntrustedLinkError at a link of the chain that is not
// to be followed (DistrustOfLink).
std::string ResolveTarget(const std::string& AFileName) {
  constexpr int MostLinks = 40; // as the system follows them
  std::filesystem::path Path(AFileName);
  std::error_code Error;
  for (int Hop = 0; Hop < MostLinks; ++Hop) {
    if (!std::filesystem::is_symlink(Path, Error)) {
      return Hop == 0 ? AFileName : Path.string();
    }
    if (const std::optional<std::string> Why = DistrustOfLink(Path)) {
      throw EvUntrustedLinkError(
          "Refusing to write through the symbolic link \"" + Path.string() + "\"" +
          (Hop == 0 ? "" : " (which \"" + AFileName + "\" leads to)") + ": " + *Why);
    }
    const std::filesystem::path Next = std::filesystem::read_symlink(Path, Error);
    if (Error) {
      return AFileName;
    }
    Path = Next.is_absolute() ? Next : Path.parent_path() / Next;
  }
  return AFileName;
}

mode_t NewFileMode() {
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  return 0666 & ~Mask;
}

// What follows the hidden target name in a temporary file's name; mkstemp fills the Xs.
constexpr std::string_view TempSuffix = ".ralvane-";
constexpr std::size_t TempRandom = 6;

// The start of the names of ATarget's temporary files in AFolder: "." and the target's name, cut
// short (at the start of a UTF-8 character) so that a whole name fits the folder's longest.
std::string TempPrefix(const std::filesystem::path& AFolder, const std::string& ATargetName) {
  long NameMax = ::pathconf(AFolder.c_str(), _PC_NAME_MAX);
  if (NameMax <= 0) {
    NameMax = NAME_MAX;
  }
  const std::size_t Extra = 1 + TempSuffix.size() + TempRandom;
  std::size_t Keep = std::min(ATargetName.size(), static_cast<std::size_t>(NameMax) > Extra
                                                      ? static_cast<std::size_t>(NameMax) - Extra
                                                      : std::size_t{0});
  while (Keep > 0 && Keep < ATargetName.size() &&
         (static_cast<unsigned char>(ATargetName[Keep]) & 0xc0) == 0x80) {
    --Keep;
  }
  return "." + ATargetName.substr(0, Keep) + std::string(TempSuffix);
}

// Locks a descriptor for as long as it stays open; ANonBlocking: fails at once when held.
bool Lock(int AFd, bool ANonBlocking) {
  for (;;) {
    if (::flock(AFd, LOCK_EX | (ANonBlocking ? LOCK_NB : 0)) == 0) {
      return true;
    }
    if (errno != EINTR) {
      return false;
    }
  }
}

// True when APath names the very file open on AFd.
bool NamesFile(const std::string& APath, int AFd) {
  struct stat Named {};
  struct stat Open {};
  return ::lstat(APath.c_str(), &Named) == 0 && ::fstat(AFd, &Open) == 0 &&
         Named.st_dev == Open.st_dev && Named.st_ino == Open.st_ino;
}

// Removes the temporary files of earlier writes of the same target that were left behind (the
// writer was killed): those of this user that no running writer holds locked.
void RemoveLeftovers(const std::filesystem::path& AFolder, const std::string& APrefix) {
  DIR* Folder = ::opendir(AFolder.c_str());
  if (Folder == nullptr) {
    return;
  }
  while (const dirent* Entry = ::readdir(Folder)) {
    const std::string_view Name(Entry->d_name);
    if (Name.size() != APrefix.size() + TempRandom || !Name.starts_with(APrefix)) {
      continue;
    }
    const std::string Path = (AFolder / std::string(Name)).string();
    int Fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
      Fd = ::open(Path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (Fd < 0) {
      continue;
    }
    struct stat Status {};
    if (::fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode) && Status.st_uid == ::geteuid() &&
        Lock(Fd, true) && NamesFile(Path, Fd)) {
      ::unlink(Path.c_str());
    }
    ::close(Fd);
  }
  ::closedir(Folder);
}

// Creates and locks a new temporary file named APrefix plus six random characters in AFolder;
// returns its descriptor and sets APath, or returns -1 with errno set.
int CreateTemporary(const std::filesystem::path& AFolder, const std::string& APrefix,
                    std::string& APath) {
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    std::string Pattern = (AFolder / (APrefix + std::string(TempRandom, 'X'))).string();
    const int Fd = ::mkostemp(Pattern.data(), O_CLOEXEC);
    if (Fd < 0) {
      return -1;
    }
    // Between its creation and the lock another writer's RemoveLeftovers may have taken the new
    // file for a leftover; then it is made again.
    if (Lock(Fd, false) && NamesFile(Pattern, Fd)) {
      APath = Pattern;
      return Fd;
    }
    ::close(Fd);
  }
  errno = EEXIST;
  return -1;
}

} // namespace

// A stream buffer writing to a file descriptor in large blocks.
class TAtomicFile::TFdBuffer : public std::streambuf {
public:
  explicit TFdBuffer(int AFd) : FFd(AFd), FData(1 << 20) {
    setp(FData.data(), FData.data() + FData.size());
  }

  int LastErrno() const { return FErrno; }

protected:
  int_type overflow(int_type ACh) override {
    if (!Drain()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(ACh, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ACh);
      pbump(1);
    }
    return traits_type::not_eof(ACh);
  }

  std::streamsize xsputn(const char* AData, std::streamsize ACount) override {
    if (ACount > epptr() - pptr()) {
      // Large pieces go straight to the file after what is buffered.
      if (!Drain() || !WriteAll(AData, static_cast<std::size_t>(ACount))) {
        return 0;
      }
      return ACount;
    }
    std::memcpy(pptr(), AData, static_cast<std::size_t>(ACount));
    pbump(static_cast<int>(ACount));
    return ACount;
  }

  int sync() override { return Drain() ? 0 : -1; }

private:
  bool Drain() {
    const std::size_t Pending = static_cast<std::size_t>(pptr() - pbase());
    const bool Written = WriteAll(pbase(), Pending);
    setp(FData.data(), FData.data() + FData.size());
    return Written;
  }

  bool WriteAll(const char* AData, std::size_t ACount) {
    while (ACount > 0) {
      const ssize_t Written = ::write(FFd, AData, ACount);
      if (Written < 0) {
        if (errno == EINTR) {
          continue;
        }
        FErrno = errno;
        return false;
      }
      AData += Written;
      ACount -= static_cast<std::size_t>(Written);
    }
    return true;
  }

  int FFd;
  std::vector<char> FData;
  int FErrno = 0;
};

void RefuseUntrustedLinks(const std::string& AFileName) {
  (void)ResolveTarget(AFileName);
}

EvFileOpenError::EvFileOpenError(const std::string& AFileName, int AErrno)
    : EvVectorialError("Unable to open file \"" + AFileName + "\""), FErrno(AErrno) {}

std::string EvFileOpenError::Reason() const {
  return std::strerror(FErrno);
}

TAtomicFile::TAtomicFile(std::string AFileName)
    : FFileName(std::move(AFileName)), FTargetPath(ResolveTarget(FFileName)), FStream(nullptr) {
  struct stat Existing {};
  const bool Exists = ::stat(FTargetPath.c_str(), &Existing) == 0;
  if (FFileName.empty()) {
    throw EvFileOpenError(FFileName, ENOENT);
  }
  if (Exists && S_ISDIR(Existing.st_mode)) {
    throw EvFileOpenError(FFileName, EISDIR);
  }
  if (Exists && ::access(FTargetPath.c_str(), W_OK) != 0) {
    throw EvFileOpenError(FFileName, errno);
  }
  const auto WriteInPlace = [this] {
    // The target was resolved through its trusted links; a link found there now was put there
    // since, and is not followed.
    FFd = ::open(FTargetPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (FFd < 0) {
      throw EvFileOpenError(FFileName, errno);
    }
    FBuffer = std::make_unique<TFdBuffer>(FFd);
    FStream.rdbuf(FBuffer.get());
  };
  if (Exists && !S_ISREG(Existing.st_mode)) {
    // A device or a pipe has no content to protect and cannot be replaced: write to it.
    WriteInPlace();
    return;
  }
  const std::filesystem::path Target(FTargetPath);
  // Beside the target, so the final rename stays within one file system.
  const std::filesystem::path Folder = Target.has_parent_path() ? Target.parent_path() : ".";
  const std::string Prefix = TempPrefix(Folder, Target.filename().string());
  RemoveLeftovers(Folder, Prefix);
  FFd = CreateTemporary(Folder, Prefix, FTempPath);
  if (FFd < 0) {
    const int Error = errno;
    if ((Error == EACCES || Error == EPERM) && Exists) {
      // The folder takes no new file, but the file itself may be written.
      WriteInPlace();
      return;
    }
    throw EvFileOpenError(FFileName, Error);
  }
  ::fchmod(FFd, Exists ? (Existing.st_mode & 07777) : NewFileMode());
  FBuffer = std::make_unique<TFdBuffer>(FFd);
  FStream.rdbuf(FBuffer.get());
}

TAtomicFile::~TAtomicFile() {
  // The temporary file is removed while still locked, so no one else takes it meanwhile.
  if (!FCommitted && !FTempPath.empty()) {
    ::unlink(FTempPath.c_str());
  }
  if (FFd >= 0) {
    ::close(FFd);
  }
}

void TAtomicFile::FailWrite(int AErrno) {
  throw EvVectorialError("Unable to write file \"" + FFileName + "\": " + std::strerror(AErrno));
}

void TAtomicFile::Commit() {
  FStream.flush();
  if (!FStream) {
    FailWrite(FBuffer->LastErrno() != 0 ? FBuffer->LastErrno() : EIO);
  }
  struct stat Status {};
  const bool Regular = ::fstat(FFd, &Status) == 0 && S_ISREG(Status.st_mode);
  if (Regular && ::fsync(FFd) != 0) {
    FailWrite(errno);
  }
  if (FTempPath.empty()) {
    const int Fd = FFd;
    FFd = -1;
    if (::close(Fd) != 0) {
      FailWrite(errno);
    }
    FCommitted = true;
    return;
  }
  // Renamed while still open, so the lock holds until the temporary name is gone.
  if (::rename(FTempPath.c_str(), FTargetPath.c_str()) != 0) {
    FailWrite(errno);
  }
  FCommitted = true;
  const int Fd = FFd;
  FFd = -1;
  // The data are on disk already (fsync), so closing has nothing left to report.
  ::close(Fd);
  // And the new name too, once the folder is.
  const std::filesystem::path Target(FTargetPath);
  const int Folder = ::open(Target.has_parent_path() ? Target.parent_path().c_str() : ".",
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Folder >= 0) {
    ::fsync(Folder);
    ::close(Folder);
  }
}
