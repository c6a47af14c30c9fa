// A platform header that reaches up into app/: the layer check must refuse it.
#include "platform/Other.h"
#include "app/High.h"
