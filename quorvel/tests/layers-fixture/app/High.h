// An app header including the platform: allowed.
#include "platform/Low.h"
