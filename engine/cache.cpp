#include "cache.h"

void clearCache() {}
