#include "ModelSupport.h"
