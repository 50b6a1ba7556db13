/*
 * Defines the shared run state: zero times and a 1000 ms limit.
 */
#include "Unit1/unit1.h"

double CandidateRunTime = 0;
double ReferenceRunTime = 0;
int32_t TimeLimit = 1000;
TRunFacts LastRunFacts;
