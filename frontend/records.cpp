// The run-wide records of QX.
#include "frontend/job.h"

Options options;
Job job;
StartupValues startup;
