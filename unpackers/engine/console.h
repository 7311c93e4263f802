// Messages of the stand-ins. They go to standard output, except while the
// members' bytes are being printed there: then to standard error.
#pragma once
#include <string>

namespace unpack {

void Say(const std::string& text);
// From now on messages go to standard error (print mode).
void MessagesToError();

}  // namespace unpack
