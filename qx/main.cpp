// QX: identifies archives from their contents and unpacks them with the
// matching outside unpacker.
#include "dos/session/process.h"
#include "qx/driver/driver.h"

int main(int argc, char** argv) {
  dos::Startup(argc, argv, dos::HostArguments::kDosNames);
  RunQx();
}
