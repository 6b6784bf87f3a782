// Applying edits, default images, reset and the migration of the older layout.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::applyNewOkiroSettings(bool isFull)
{
    Q_UNUSED(isFull)
}

void oKiro::applyNewOkiroSettings()
{
}

void oKiro::applyNewPdmSettings()
{
}

void oKiro::persistPdmSettings(bool isForced)
{
    Q_UNUSED(isForced)
}

void oKiro::loadDefaultAllSettings()
{
}

void oKiro::loadDefaultExtraSettings()
{
}

bool oKiro::transferOldExtraSettings()
{
    return false;
}

void oKiro::loadDefaultSkinsSettings()
{
}

void oKiro::loadDefaultPdmSettings(bool isForceReset)
{
    Q_UNUSED(isForceReset)
}

void oKiro::resetOkiroSettings()
{
}
