// Runs a test program as a child with scripted standard input and reads
// what it writes.
#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

// Reads fd into output until output contains text; false when it has not
// come after 10 s or the stream ends without it.
bool ReadUntil(int fd, std::string& output, const std::string& text);

struct Child {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
  std::string output, errors;
  bool ignoreSigint = false;  // start it as a background job would be

  // Starts `path args...` with `env` added ("NAME=value") and DOSMACHINE,
  // DOSKEYS removed unless given; DOSKEYSPID names the child unless given.
  bool Start(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  void Write(const std::string& bytes);
  void CloseInput();
  // Reads standard output until it contains `text` (false after 10 s).
  bool WaitFor(const std::string& text);
  // Closes input, reads everything, returns the wait status.
  int Finish();
};
