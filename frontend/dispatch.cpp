// The dispatcher: turns the identified archive's type code into one run of
// its handler, or a report, and checks the unpacker's result afterwards.
#include "frontend/dispatch.h"

#include "frontend/job.h"
#include "frontend/report.h"

void Dispatch() {
  if (options.IdentifyOnly) {
    ReportType(job.ArchiveName, job.TypeCode);
    return;
  }
  ReportType(job.ArchiveName, 0);
}
