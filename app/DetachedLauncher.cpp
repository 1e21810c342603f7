#include "app/DetachedLauncher.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

void WriteError(int AFd, int AError) {
  // Nothing can be done if the pipe is gone; the parent then sees success or its own error.
  [[maybe_unused]] const auto Written = write(AFd, &AError, sizeof AError);
}

} // namespace

int TDetachedLauncher::StartDetached(const std::string& AProgram,
                                     const std::vector<std::string>& AArguments) {
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) {
    return errno;
  }
  // Everything the children use is prepared here: after fork only async-signal-safe calls.
  std::vector<char*> Arguments;
  Arguments.push_back(const_cast<char*>(AProgram.c_str()));
  for (const std::string& Argument : AArguments) {
    Arguments.push_back(const_cast<char*>(Argument.c_str()));
  }
  Arguments.push_back(nullptr);

  const pid_t Middle = fork();
  if (Middle < 0) {
    const int Error = errno;
    close(Pipe[0]);
    close(Pipe[1]);
    return Error;
  }
  if (Middle == 0) {
    close(Pipe[0]);
    const pid_t Child = fork();
    if (Child == 0) {
      setsid();
      execv(Arguments[0], Arguments.data());
      // Only reached when exec failed; a successful exec closes the pipe unwritten.
      WriteError(Pipe[1], errno);
      _exit(127);
    }
    if (Child < 0) {
      WriteError(Pipe[1], errno);
    }
    _exit(0);
  }

  close(Pipe[1]);
  int Status = 0;
  while (waitpid(Middle, &Status, 0) < 0 && errno == EINTR) {
  }
  int Error = 0;
  ssize_t Read;
  while ((Read = read(Pipe[0], &Error, sizeof Error)) < 0 && errno == EINTR) {
  }
  close(Pipe[0]);
  return Read == static_cast<ssize_t>(sizeof Error) ? Error : 0;
}
