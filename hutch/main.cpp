// HUTCH: staging directory helper of the repack batch file.
#include "common/paths.h"
#include "dos/exec/startup.h"
#include "dos/files/terminate.h"
#include "hutch/hutch.h"

int main(int argc, char** argv) {
  dos::Startup(argc, argv, dos::HostArguments::kDosNames);
  dos::Terminate(RunHutch(ReadCommandTail()));
}
