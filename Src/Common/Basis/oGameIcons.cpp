/*
 * Defines editor icon paths, relative and under Editor/Icon, some of which the report categories
 * pick up in their start-up hook. The include matters: without the header's extern declarations
 * these const objects would have internal linkage and could not be linked from other files.
 */
#include "Basis/oGameIcons.h"

namespace oIcons
{
	oCTStr<char> const Texture("Editor/Icon/icon_texture_32.png", true, true);
	oCTStr<char> const VFx("Editor/Icon/icon_vfx.png", true, true);
	oCTStr<char> const Level("Editor/Icon/icon_level_32.png", true, true);
	oCTStr<char> const Cinematic("Editor/Icon/cine-go.png", true, true);
	oCTStr<char> const Localization("Editor/Icon/icon_localization_32.png", true, true);
	oCTStr<char> const Sound("Editor/Icon/speaker-yellow.png", true, true);
	oCTStr<char> const Geometry("Editor/Icon/icon_geometry.png", true, true);
	oCTStr<char> const OmniLight("Editor/Icon/icon_omnilight.png", true, true);
	oCTStr<char> const Camera("Editor/Icon/icon_camera_32.png", true, true);
	oCTStr<char> const DebugDraw("Editor/Icon/debug-draw-32.png", true, true);
} // namespace oIcons
