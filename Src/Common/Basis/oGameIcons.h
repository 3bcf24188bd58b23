#pragma once
// Paths of the editor icons named by the game-object model. Editor data only:
// nothing at run time depends on them.

#include "Reflection/oMetaCategory.h"

namespace oIcons
{
	extern oCTStr<char> const Texture;
	extern oCTStr<char> const VFx;
	extern oCTStr<char> const Level;
	extern oCTStr<char> const Cinematic;
	extern oCTStr<char> const Localization;
	extern oCTStr<char> const Sound;
	extern oCTStr<char> const Geometry;
	extern oCTStr<char> const OmniLight;
	extern oCTStr<char> const Camera;
	extern oCTStr<char> const DebugDraw;
} // namespace oIcons
