/*
 * Finds a scene's weather context by its class and normalises wind directions for readers.
 */
#include "Basis/oWeatherSceneContext.h"

#include <cmath>

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

void oCWeatherSceneContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCWeatherSceneContext)

oCWeatherSceneContext* oCWeatherSceneContext::Find(oIGameScene const& scene)
{
	return static_cast<oCWeatherSceneContext*>(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCWeatherSceneContext>()));
}

oCVec3 oCWeatherSceneContext::NormalizedDirection(oCVec3 const& d)
{
	float const squared = d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ;
	// The negated test also catches NaN, which fails every comparison. A direction of (0.001, 0,
	// 0) has squared length 1e-6 and comes back unchanged.
	if (!(squared > 3e-6f))
		return d;
	float const inv = 1.f / std::sqrt(squared);
	return oCVec3(d.m_fX * inv, d.m_fY * inv, d.m_fZ * inv);
}
