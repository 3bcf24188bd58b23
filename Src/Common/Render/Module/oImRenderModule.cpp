/*
 * Holds the animated debug spheres between frames and draws them on request. Spheres arrive
 * through Grab or through a function pointer of oCImRenderer that is filled in here, so callers of
 * that pointer need not know this module. Update ages and drops spheres, while Draw only reads
 * them and can run several times per frame, once for each view.
 */
#include "Render/Module/oImRenderModule.h"

#include "Math/Geometry/oImRenderer.h"
#include "Threading/oScheduler.h"

#include <algorithm>

static oCImRenderModule g_oImRenderModule;

oCImRenderModule& oCImRenderModule::Grab() { return g_oImRenderModule; }

static void oImRenderModuleAddSphere(oCVec3 const& start, oCVec3 const& end, float startRadius, float endRadius,
	float duration, oCColor const& colour)
{
	oCImRenderModule::Grab().AddAnimatedSphere(start, end, startRadius, endRadius, duration, colour);
}
// The comma expression stores the function pointer as a side effect of initialising this bool. The
// module is defined higher up in the same file, so it is already constructed by then.
[[maybe_unused]] static bool const s_bImRenderModuleInstalled =
	(oCImRenderer::ms_pfAddAnimatedSphere = &oImRenderModuleAddSphere, true);

void oCImRenderModule::AddAnimatedSphere(oCVec3 const& start, oCVec3 const& end, float startRadius, float endRadius,
	float duration, oCColor const& colour)
{
	oCImRenderAnimatedSphere& sphere = m_aAnimatedSpheres.Add();
	sphere = oCImRenderAnimatedSphere{start, end, startRadius, endRadius, duration, 0.f, colour};
}

void oCImRenderModule::Update(oSTime const& time)
{
	// One compacting pass: removing one by one would move the tail each time.
	unsigned kept = 0;
	unsigned const count = m_aAnimatedSpheres.GetLength();
	oCImRenderAnimatedSphere* spheres = m_aAnimatedSpheres.GetData();
	// Survivors slide down over expired entries. With A, B, C and B expired, A stays at 0, C is
	// copied to 1 and the length becomes 2.
	for (unsigned i = 0; i < count; ++i)
	{
		spheres[i].m_fElapsed += time.m_fDelta;
		if (spheres[i].m_fElapsed > spheres[i].m_fDuration)
			continue;
		if (kept != i)
			spheres[kept] = spheres[i];
		++kept;
	}
	if (kept != count)
		m_aAnimatedSpheres.SetLength(kept);
}

void oCImRenderModule::Draw(oCImRenderer const& renderer) const
{
	for (oCImRenderAnimatedSphere const& s : m_aAnimatedSpheres)
	{
		// A duration of 0 or less would divide by zero: the sphere is at its end.
		float const f = s.m_fDuration > 0.f ? std::clamp(s.m_fElapsed / s.m_fDuration, 0.f, 1.f) : 1.f;
		// Linear blend of position and radius: 0.5 s into a 2 s life f is 0.25, so radii 0.1 to
		// 0.5 give 0.2.
		renderer.DrawSphere(s.m_v3Start * (1.f - f) + s.m_v3End * f, s.m_fStartRadius * (1.f - f) + s.m_fEndRadius * f,
			oCImDrawOpt(s.m_oColor));
	}
}

void oCImRenderModule::DrawDebugPass(oCImRenderer const& renderer) const
{
	Draw(renderer);
	m_o3dDrawSignal.Call(renderer);
	renderer.Fetch();
}
