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
  std::error_code error;
  if (std::filesystem::is_symlink(AFileName, error)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(AFileName, error);
    if (!error) {
      return resolved.string();
    }
  }
  return AFileName;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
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
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    const bool written = WriteAll(pbase(), pending);
    setp(FData.data(), FData.data() + FData.size());
    return written;
  }

  bool WriteAll(const char* AData, std::size_t ACount) {
    while (ACount > 0) {
      const ssize_t written = ::write(FFd, AData, ACount);
      if (written < 0) {
        if (errno == EINTR) {
          continue;
        }
        FErrno = errno;
        return false;
      }
      AData += written;
      ACount -= static_cast<std::size_t>(written);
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
  struct stat existing {};
  const bool exists = ::stat(FTargetPath.c_str(), &existing) == 0;
  if (FFileName.empty()) {
    throw EvFileOpenError(FFileName, ENOENT);
  }
  if (exists && S_ISDIR(existing.st_mode)) {
    throw EvFileOpenError(FFileName, EISDIR);
  }
  if (exists && ::access(FTargetPath.c_str(), W_OK) != 0) {
    throw EvFileOpenError(FFileName, errno);
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device or a pipe has no content to protect and cannot be replaced: write to it.
    FFd = ::open(FTargetPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (FFd < 0) {
      throw EvFileOpenError(FFileName, errno);
    }
    FBuffer = std::make_unique<TFdBuffer>(FFd);
    FStream.rdbuf(FBuffer.get());
    return;
  }
  const std::filesystem::path target(FTargetPath);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // A hidden name beside the target, so the final rename stays within one file system.
  std::string tempName = ".";
  tempName.append(target.filename().string()).append(".XXXXXX");
  std::string pattern = (folder / tempName).string();
  FFd = ::mkstemp(pattern.data());
  if (FFd < 0) {
    throw EvFileOpenError(FFileName, errno);
  }
  FTempPath = pattern;
  ::fchmod(FFd, exists ? (existing.st_mode & 07777) : NewFileMode());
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
  const bool replacing = !FTempPath.empty();
  if (replacing && ::fsync(FFd) != 0) {
    FailWrite(errno);
  }
  const int fd = FFd;
  FFd = -1;
  if (::close(fd) != 0) {
    FailWrite(errno);
  }
  if (replacing && ::rename(FTempPath.c_str(), FTargetPath.c_str()) != 0) {
    FailWrite(errno);
  }
  FCommitted = true;
}
