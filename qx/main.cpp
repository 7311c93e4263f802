// QX: identifies archives from their contents and unpacks them with the
// matching outside unpacker.
#include "dos/exec/startup.h"
#include "qx/driver/driver.h"

int main(int argc, char** argv) {
  dos::Startup(argc, argv, dos::HostArguments::kDosNames);
  RunQx();
}
