// DEVEX: lists, tests and extracts VEX archives.
#include "dos/exec/startup.h"
#include "dos/files/terminate.h"
#include "vex/driver.h"

int main(int argc, char** argv) {
  dos::Startup(argc, argv, dos::HostArguments::kDosNames);
  dos::Terminate(static_cast<dos::u8>(vex::RunDevex()));
}
