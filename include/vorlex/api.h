/* What every public header needs. */
#ifndef VORLEX_API_H
#define VORLEX_API_H

#include <stdint.h>

/* Leads the declaration of each exported function and table, and of nothing else. */
#ifdef __cplusplus
#define VORLEX_API extern "C" __attribute__((visibility("default")))
#else
#define VORLEX_API extern __attribute__((visibility("default")))
#endif

#endif
