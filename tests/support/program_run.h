// One run of a built program (or a host one) as the end-to-end tests start
// it: its arguments, working directory, environment, standard input and
// what it writes; the test waits for its end.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
  std::string program;               // host path; a bare name with searchPath
  std::vector<std::string> args;     // argv[1] onwards
  bool searchPath = false;           // program looked up along PATH
  std::string dir;                   // working directory; "" keeps the test's
  std::optional<std::string> input;  // standard input: these bytes, from a file;
                                     // none: the null device
  bool inheritInput = false;         // standard input stays the test's own (input unset)
  bool clearEnv = false;             // start from an empty environment
  std::vector<std::string> unset;    // variables taken out first
  std::string pidVariable;           // set to the program's process id (it keeps it over exec)
  std::vector<std::string> set;      // "NAME=value", set after the removals and the id
  enum class Out {
    kFile,
    kPipe,
    kNull,
    kInherit
  } out = Out::kFile;  // where standard output
                       // goes: a regular file or a pipe, read back, the null device
                       // or the test's own
  enum class Err {
    kInherit,
    kWithOut,
    kApart
  } err = Err::kInherit;  // standard error:
                          // the test's, into the output, or read back on its own
  // Where the input and the output are kept during the run: these host
  // files (left in place afterwards), else temporary ones, removed.
  std::string inputFile, outputFile, errorFile;
  bool ownSession = false;  // a session of its own: no controlling terminal
  // For a test that talks to the program while it runs (Start): descriptors
  // the program takes as its standard input, output and error, and a
  // pseudo-terminal's device that becomes its controlling terminal (with
  // ownSession) and every standard handle no descriptor (nor, for standard
  // input, input) is given for.
  int inFd = -1, outFd = -1, errFd = -1;
  std::string terminal;
  std::vector<int> closeInChild;                    // the test's own ends of those pipes and terminals
  std::vector<int> defaultSignals, ignoredSignals;  // dispositions set in the program
  bool dieWithTest = false;                         // killed when the test process dies
  bool noCoreFile = false;                          // a fault or SIGQUIT leaves no core file
  long fileSizeLimit = 0;                           // bytes a file may grow to (0: no limit); writes past fail
};

struct ProgramEnd {
  bool exited = false;  // ended by exit with code; else by signal
  int code = -1;
  int signal = 0;
  std::string out, err;
  bool started = true;  // false when the child could not be set up (directory, files)
  // The exit code, or base + the signal number when a signal ended it.
  int CodeOr(int base) const { return exited ? code : base + signal; }
};

ProgramEnd Run(const ProgramRun& run);

// Starts the program and returns its process id at once (-1 when fork
// failed), for a test that talks to it, signals it or waits for it itself.
// Its input and output go to the files the run names (inputFile with
// input, outputFile, errorFile): nothing is read back or removed.
int Start(const ProgramRun& run);

// How a process ended, from its waitpid status.
ProgramEnd EndOf(int status);

}  // namespace testsupport
