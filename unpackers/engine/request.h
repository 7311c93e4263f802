// What one command line asks for, whichever program's syntax it was in.
#pragma once
#include <string>
#include <vector>

namespace unpack {

enum class Action { kExtract, kList, kTest, kPrint };

// What happens to a file that exists already.
enum class Existing {
  kKeep,     // left alone, the member is skipped (the default)
  kReplace,  // replaced
  kUpdate,   // replaced only by a newer member; missing files are extracted
};

struct Request {
  Action action = Action::kExtract;
  bool withPaths = true;
  Existing existing = Existing::kKeep;
  std::string password;               // empty: none given
  std::string archive;                // DOS name as the line gave it
  std::string target;                 // directory to extract into; empty: current
  std::vector<std::string> specs;     // file specifications; empty: every member
  std::vector<std::string> excluded;  // members matching one of these are left out
  std::string outputName;             // a one-file format: the name to write it under
                                      // (EXPAND's destination file); empty: the stored one
};

// The outcome of a run, worst first; the personality turns it into its exit code.
enum class Outcome {
  kUsage,        // the line could not be understood
  kNoArchive,    // the archive file is missing or unreadable
  kBadArchive,   // not an archive of this kind, or its headers are broken
  kBadPassword,  // encrypted members and no or a wrong password
  kCheckFailed,  // a member's data is damaged (CRC) or its method unknown
  kWriteFailed,  // an output file could not be written
  kNoMatch,      // no member matched the file specifications
  kSkipped,      // members were left out (existing files kept, links, unsafe names)
  kOk,
};

}  // namespace unpack
