/* The exported tables whose names carry no prefix. No other public header includes this one, so that the names stay
 * free for callers that do not ask for them. */
#ifndef VORLEX_QIMGP_TABLES_H
#define VORLEX_QIMGP_TABLES_H

#include "vorlex/api.h"

/* The step of a linear enlargement, in 64ths, across a run of n outputs; longer runs take the last entry. */
VORLEX_API const int32_t scale[34];

/* The constants of SMPTE ST 2084. */
VORLEX_API const double m1;
VORLEX_API const double m2;
VORLEX_API const double c1;
VORLEX_API const double c2;
VORLEX_API const double c3;

#endif
