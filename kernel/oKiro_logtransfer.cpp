// Downloading a log file from the dash.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::initLogTransfer()
{
}

void oKiro::logDataTimeout()
{
}
