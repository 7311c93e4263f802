// The stand-in unpackers: one program that answers to the DOS unpacker
// names QX runs (UNZIP.EXE, PKUNZIP.EXE, RAR.EXE, LHA.EXE, UNTGZ.EXE ...).
// The name it was started under picks the personality: the command-line
// family it reads and the reader behind it.
#include <clocale>

#include "dos/exec/startup.h"
#include "dos/files/terminate.h"
#include "dos/session/process.h"
#include "unpackers/engine/console.h"
#include "unpackers/engine/engine.h"
#include "unpackers/personalities.h"

int main(int argc, char** argv) {
  dos::Startup(argc, argv);
  // libarchive converts stored names by the locale: with UTF-8 it hands out
  // every name in UTF-8, which the backend turns into code page 437.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
  const unpack::Personality* p = unpack::FindPersonality(argc > 0 ? argv[0] : "");
  if (!p) {
    unpack::Say("Stand-in unpacker: start me as one of " + unpack::PersonalityNames() + "\r\n");
    dos::Terminate(1);
  }
  unpack::Request request;
  std::string error;
  if (!p->parse(unpack::SplitTail(dos::CommandTail()), request, error)) {
    unpack::Say(std::string(p->name) + ": " + error + "\r\n");
    dos::Terminate(unpack::ExitCodeOf(*p, unpack::Outcome::kUsage));
  }
  // An extraction line whose standard output is the printer (QX's /P line
  // of LHA, UNTGZ, LZOP and VEX ends in " >PRN") prints the members: no
  // file is written for a print request.
  if (request.action == unpack::Action::kExtract && dos::StandardOutputIsPrinter())
    request.action = unpack::Action::kPrint;
  std::unique_ptr<unpack::Backend> backend = p->makeBackend();
  std::uint8_t code = unpack::ExitCodeOf(*p, unpack::RunRequest(request, *backend, p->kind));
  backend.reset();  // a backend's private directory goes before the program ends
  dos::Terminate(code);
}
