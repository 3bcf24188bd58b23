/*
 * Mixes the fog start, end and colour already on the camera with the modifier's own by weight, or
 * turns the fog off.
 */
#include "CinematicGame/Camera/oFogCameraModifier.h"

#include "Reflection/oMetaClass.h"

void oCFogCameraModifier::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCFogCameraModifier)

void oCFogCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	if (!m_bEnabled)
	{
		camera.SetFog(false, camera.GetFogStart(), camera.GetFogEnd());
		return;
	}
	oCColor colour;
	colour.Lerp(camera.GetFogColor(), m_oFogColor, weight);
	camera.SetFogColor(colour);
	// At weight 0.25, a camera start of 100 and a range minimum of 20 give 80.
	camera.SetFog(true, camera.GetFogStart() * (1.f - weight) + m_oFogRange.m_fMin * weight,
		camera.GetFogEnd() * (1.f - weight) + m_oFogRange.m_fMax * weight);
}
