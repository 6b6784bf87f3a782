#include "Catalogues.h"
