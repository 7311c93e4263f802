// Hands the identified archive (job.ArchiveName, job.TypeCode) to its handler
// or reports it; reads options and job.
#pragma once

void Dispatch();
