/*
 * Holds the one settings object, built on the first call.
 */
#include "Render/Module/oRenderSettings.h"

oCRenderSettings& oCRenderSettings::_Grab()
{
	static oCRenderSettings settings;
	return settings;
}
