#include "vector/AtomicFile.h"

#include "vector/VectorialTypes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ResolveTarget(const std::string& AFileName) {
  std::error_code Error;
  if (std::filesystem::is_symlink(AFileName, Error)) {
    const std::filesystem::path Resolved = std::filesystem::weakly_canonical(AFileName, Error);
    if (!Error) {
      return Resolved.string();
    }
  }
  return AFileName;
}

mode_t NewFileMode() {
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  return 0666 & ~Mask;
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
  if (Exists && !S_ISREG(Existing.st_mode)) {
    // A device or a pipe has no content to protect and cannot be replaced: write to it.
    FFd = ::open(FTargetPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (FFd < 0) {
      throw EvFileOpenError(FFileName, errno);
    }
    FBuffer = std::make_unique<TFdBuffer>(FFd);
    FStream.rdbuf(FBuffer.get());
    return;
  }
  const std::filesystem::path Target(FTargetPath);
  const std::filesystem::path Folder = Target.has_parent_path() ? Target.parent_path() : ".";
  // A hidden name beside the target, so the final rename stays within one file system.
  std::string TempName = ".";
  TempName.append(Target.filename().string()).append(".XXXXXX");
  std::string Pattern = (Folder / TempName).string();
  FFd = ::mkstemp(Pattern.data());
  if (FFd < 0) {
    throw EvFileOpenError(FFileName, errno);
  }
  FTempPath = Pattern;
  ::fchmod(FFd, Exists ? (Existing.st_mode & 07777) : NewFileMode());
  FBuffer = std::make_unique<TFdBuffer>(FFd);
  FStream.rdbuf(FBuffer.get());
}

TAtomicFile::~TAtomicFile() {
  if (FFd >= 0) {
    ::close(FFd);
  }
  if (!FCommitted && !FTempPath.empty()) {
    ::unlink(FTempPath.c_str());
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
  const bool Replacing = !FTempPath.empty();
  if (Replacing && ::fsync(FFd) != 0) {
    FailWrite(errno);
  }
  const int Fd = FFd;
  FFd = -1;
  if (::close(Fd) != 0) {
    FailWrite(errno);
  }
  if (Replacing && ::rename(FTempPath.c_str(), FTargetPath.c_str()) != 0) {
    FailWrite(errno);
  }
  FCommitted = true;
}
