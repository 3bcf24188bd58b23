/*
 * Fallback values sit in locals, the ini file overwrites the ones it names, and the same locals
 * then feed both the camera setters and the returned struct, so the two agree.
 */
#pragma once
// The first level's lens, fog and clear colour, read from
// "Levels/First/Courtyard.view.ini" under the archive root onto a camera
// (defaults where the file or a key is missing); the values read are returned.

#include "Basis/oCamera.h"
#include "Files/oConfigFile.h"
#include "Resource/oArchive.h"

struct oSTestCourtyardView
{
	// Filled by position in the return below: reordering these floats would still compile but swap
	// their values.
	float m_fNear, m_fFar, m_fFogStart, m_fFogEnd;
	float m_afFog[3], m_afClear[3];
};

inline oSTestCourtyardView oTestApplyCourtyardView(oCCamera& camera)
{
	oCConfigFile view;
	oCTString<char> path(g_oArchiveManager.GetRootDirectory());
	// Appended with no separator, so the root directory has to end in one already.
	path += "Levels/First/Courtyard.view.ini";
	float fov = 50.f, nearZ = 0.3f, farZ = 80.f, fogStart = 0.f, fogEnd = 0.f;
	float fog[3] = {1.f, 1.f, 1.f}, clear[3] = {0.f, 0.f, 0.f};
	if (view.Open(path))
	{
		oCTStrLiteral<char> const cameraSection("Camera"), fogSection("Fog");
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("FovY"), fov);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("Near"), nearZ);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("Far"), farZ);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("ClearR"), clear[0]);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("ClearG"), clear[1]);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("ClearB"), clear[2]);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("Start"), fogStart);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("End"), fogEnd);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("R"), fog[0]);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("G"), fog[1]);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("B"), fog[2]);
	}
	camera.SetHeightFovInDegree(fov);
	camera.SetNear(nearZ);
	camera.SetFar(farZ);
	camera.SetClearColor(oCColor(clear[0], clear[1], clear[2], 1.f));
	// Fog is on only for a non-empty range: 10 to 40 enables it, while the 0 to 0 fallback or a
	// reversed pair turns it off.
	camera.SetFog(fogEnd > fogStart, fogStart, fogEnd);
	camera.SetFogColor(oCColor(fog[0], fog[1], fog[2], 1.f));
	// The field of view is not handed back, and the fog range is returned even when fog is off.
	return {nearZ, farZ, fogStart, fogEnd, {fog[0], fog[1], fog[2]}, {clear[0], clear[1], clear[2]}};
}
