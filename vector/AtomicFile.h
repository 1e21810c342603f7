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

// A symbolic link at (or on the way to) a file to be written that another user may have planted:
// one owned by someone other than the user running the program (or root), or held by a folder
// that another user can write (owned by another user, or writable by group or others). Writing
// through it could replace a file the link's maker could not. what() names the link and says why.
class EvUntrustedLinkError : public EvVectorialError {
public:
  using EvVectorialError::EvVectorialError;
};

// Throws EvUntrustedLinkError when AFileName is a symbolic link, or leads through a chain of
// links to one, that is not to be followed (see EvUntrustedLinkError); nothing for a name that is
// no link, or whose links are all the user's own in folders only the user (or root) can write.
void RefuseUntrustedLinks(const std::string& AFileName);

// Writes a file so that an existing file of that name is replaced only once the new content
// is complete: the text goes to a temporary file in the same folder, which Commit flushes to
// disk and renames over the target. Destroying an uncommitted TAtomicFile removes the
// temporary file and leaves the target as it was. A symbolic link is followed, through a chain
// of links, so the file it points to is replaced, or made when the link dangles, and the link
// stays; but only a link the user (or root) made in a folder no other user can write: any other
// is refused before anything is written (EvUntrustedLinkError). An existing file keeps its
// permissions. A target that exists and
// is not a regular file (a device, a pipe) is written directly.
//
// The temporary file is named after the target, hidden and recognisable:
// ".<target's name>.ralvane-XXXXXX", the target's name shortened (at a character's start) so that
// the whole stays within the folder's longest file name. A process killed while writing leaves
// it behind, the target untouched; the next TAtomicFile of the same target removes such
// leftovers. Each writer holds a lock (flock) on its own temporary file until it is renamed or
// removed, and only files that no process holds are removed, so two writers of one target never
// take each other's file.
//
// A folder that admits no new file (no write permission) cannot take the temporary file: then a
// target that exists and can be written is written in place, as Qt's QSaveFile does with its
// direct-write fallback. Its old content is gone from the start, and a write that fails part-way
// leaves it incomplete; WritesInPlace tells.
class TAtomicFile {
public:
  // Throws EvFileOpenError "Unable to open file "<AFileName>"" (with the system's reason) when
  // the target is a folder, is read-only, or its folder does not admit a new file and the target
  // does not exist or cannot be written in place; EvUntrustedLinkError for a link not to follow.
  explicit TAtomicFile(std::string AFileName);
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  ~TAtomicFile();

  std::ostream& Stream() { return FStream; }

  // True when the target is written directly: a device or a pipe, or a regular file whose
  // folder admits no temporary file.
  bool WritesInPlace() const { return FTempPath.empty(); }

  // Flushes, syncs to disk, and moves the new file over the target (for a target written in
  // place: flushes, syncs and closes it). Throws EvVectorialError "Unable to write file
  // "<name>": <reason>" when any step fails; the target is then unchanged unless WritesInPlace.
  void Commit();

private:
  class TFdBuffer;

  [[noreturn]] void FailWrite(int AErrno);

  std::string FFileName;   // as given, for messages
  std::string FTargetPath; // the link's target when the name is a symbolic link
  std::string FTempPath;   // empty when writing in place
  int FFd = -1;
  std::unique_ptr<TFdBuffer> FBuffer;
  std::ostream FStream;
  bool FCommitted = false;
};
