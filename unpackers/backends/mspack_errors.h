// libmspack's error codes as the reason shown in a message.
#pragma once

namespace unpack {

const char* MspackErrorText(int error);

}  // namespace unpack
