#include "toolkit/Right.h"
#include "toolkit/Left.h"
