// Messages of the stand-ins. They go to standard output, except while the
// members' bytes are being printed there: then to standard error.
#pragma once
#include <string>

namespace unpack {

void Say(const std::string& text);
// From now on messages go to standard error (print mode).
void MessagesToError();

// Asks for an archive's password on the keyboard, without echo, ended by
// Enter (Esc cancels). Only when someone can answer: the keys come from a
// terminal, or keys are waiting already (typed ahead or stuffed for us);
// never waits on a script or a pipe.
bool AskPassword(const std::string& archive, std::string& password);

}  // namespace unpack
