#ifndef ZRV_CHECK_H
#define ZRV_CHECK_H
// A fatal assertion that reports a given expression text, for checks whose
// report names the condition in other words than the code tests it.
#include "kernel/nlog.h"

#define ZRV_CHECK(exp, text) \
    do { if (!(exp)) n_assert_failed((text), __FILE__, __LINE__, nullptr); } while (0)

#endif
