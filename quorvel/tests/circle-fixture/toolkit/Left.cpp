#include "toolkit/Left.h"
#include "toolkit/Right.h"
