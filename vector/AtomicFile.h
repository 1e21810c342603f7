#pragma once

#include "vector/VectorialTypes.h"

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

// The target of a write cannot be opened. what() is the exact message, "Unable to open file
// "<name>""; Reason() tells why, as the system puts it, for callers that show more.
class EvFileOpenError : public EvVectorialError {
public:
  EvFileOpenError(const std::string& AFileName, int AErrno);
  std::string Reason() const;

private:
  int FErrno;
};

// Writes a file so that an existing file of that name is replaced only once the new content
// is complete: the text goes to a temporary file in the same folder, which Commit flushes to
// disk and renames over the target. Destroying an uncommitted TAtomicFile removes the
// temporary file and leaves the target as it was. A symbolic link is followed, so the file
// it points to is replaced; an existing file keeps its permissions. A target that exists and
// is not a regular file (a device, a pipe) is written directly.
class TAtomicFile {
public:
  // Throws EvVectorialError "Unable to open file "<AFileName>"" when the target is a folder,
  // is read-only, or its folder does not admit a new file.
  explicit TAtomicFile(std::string AFileName);
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  ~TAtomicFile();

  std::ostream& Stream() { return FStream; }

  // Flushes, closes and moves the new file over the target. Throws EvVectorialError
  // "Unable to write file "<name>": <reason>" when any step fails; the target is then unchanged.
  void Commit();

private:
  class TFdBuffer;

  [[noreturn]] void FailWrite(int AErrno);

  std::string FFileName;   // as given, for messages
  std::string FTargetPath; // the link's target when the name is a symbolic link
  std::string FTempPath;
  int FFd = -1;
  std::unique_ptr<TFdBuffer> FBuffer;
  std::ostream FStream;
  bool FCommitted = false;
};
