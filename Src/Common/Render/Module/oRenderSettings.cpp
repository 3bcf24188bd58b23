#include "Render/oRenderSettings.h"

oCRenderSettings& oCRenderSettings::_Grab()
{
	static oCRenderSettings settings;
	return settings;
}
