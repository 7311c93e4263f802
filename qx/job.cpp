// The run-wide records of QX.
#include "qx/job.h"

Options options;
Job job;
StartupValues startup;
