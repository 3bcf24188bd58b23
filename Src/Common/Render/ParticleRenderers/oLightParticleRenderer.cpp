/*
 * Turns the first lit particles of a tank into omni lights parented to the holder's node.
 * RenderToSceneGraph does the placing: it grows the pool m_aLights to the number needed, fills it
 * from the front in slot order and detaches what is left over. Update, Stop and the destructor
 * empty the pool through ClearAll. The settings class supplies the budget, the intensities and the
 * range factors, and serializes them by minor version.
 */
#include "Render/ParticleRenderers/oLightParticleRenderer.h"

#include <algorithm>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Render/Scene/oLight.h"

void oC3dLightParticleRendererSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Light"));
	meta.SetIcon(oIcons::OmniLight);
}
oREGISTER_CLASS(oC3dLightParticleRendererSettings)

void oC3dLightParticleRenderer::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dLightParticleRenderer)

oIMetaClass const* oC3dLightParticleRendererSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dLightParticleRenderer>::MetaClass();
}

bool oC3dLightParticleRendererSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	if (!oI3dParticleRendererSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
		return false;
	// Data of minor 0 holds one more bool ahead of the intensities; it is read and thrown away so
	// that the floats after it line up.
	if (!s.IsSaving() && minor == 0)
	{
		bool dropped = false;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (!s.Serialize(m_fDiffuseIntensity, nullptr) || !s.Serialize(m_fAmbientIntensity, nullptr) || !s.Serialize(m_fRangeFactor, nullptr) ||
		!s.Serialize(m_fMinDistanceRatio, nullptr) || !s.Serialize(m_iMaxLights, nullptr))
		return false;
	// The flag comes last in the stream, so data of minor 0 ends before it and the field keeps the
	// value it had.
	return minor < 1 || s.Serialize(m_bLightFlag, nullptr);
}

// A negative count means the full cap, not zero: -1 gives 64, 10 gives 10 and 100 gives 64.
unsigned oC3dLightParticleRendererSettings::GetLightBudget() const
{
	return m_iMaxLights < 0 ? c_uMaxLightsCap : std::min(unsigned(m_iMaxLights), c_uMaxLightsCap);
}

bool oC3dLightParticleRendererSettings::CheckSettings(oCTString<char>& report) const
{
	if (m_iMaxLights >= 0 && unsigned(m_iMaxLights) <= c_uMaxLightsCap)
		return true;
	report.AddPrint("a light renderer's budget of %d lights is held to %u", m_iMaxLights, c_uMaxLightsCap);
	return false;
}

// --- runtime -----------------------------------------------------------------------------------

oC3dLightParticleRenderer::~oC3dLightParticleRenderer() { ClearAll(); }

void oC3dLightParticleRenderer::ClearAll()
{
	for (oC3dOmniLight* light : m_aLights)
	{
		// Detached before it is deleted, so that the parent node does not keep a child that is
		// gone.
		light->DetachFromParent();
		oDelete(light);
	}
	m_aLights.Clear();
}

// A stop that is not immediate keeps the lights; they go once Update finds the tank empty.
void oC3dLightParticleRenderer::Stop(bool immediate)
{
	if (immediate)
		ClearAll();
}

void oC3dLightParticleRenderer::Update(oCParticleTank const& tank, oSTime const&)
{
	if (tank.GetParticleCount() == 0)
		ClearAll();
}

bool oC3dLightParticleRenderer::Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject&) { return false; }

bool oC3dLightParticleRenderer::RenderToSceneGraph(oCPartHolder3dObject& holder)
{
	oC3dLightParticleRendererSettings const* settings = static_cast<oC3dLightParticleRendererSettings const*>(GetSettings());
	oI3dGraphNode* node = holder.GetNode();
	if (!settings || !node)
		return true;
	oCParticleTank const& tank = holder.GetTank();
	// Five particles with a budget of three need three lights; two particles with the same budget
	// need two.
	unsigned const needed = std::min(tank.GetParticleCount(), settings->GetLightBudget());
	while (m_aLights.GetLength() < needed)
	{
		oC3dOmniLight* light = oNew<oC3dOmniLight>();
		// With a failed allocation the frame makes do with the lights it has; the loop below is
		// bounded by the pool's length for this reason.
		if (!light)
			break;
		m_aLights.AddCopy(light);
	}
	unsigned used = 0;
	unsigned const slots = tank.GetSlotCount();
	// All slots may have to be walked, since unlit particles use up no light. The pool can be
	// longer than needed after a busier frame, hence both limits on used.
	for (unsigned i = 0; i < slots && used < m_aLights.GetLength() && used < needed; ++i)
	{
		oCParticleTankSprite const& p = tank.GetParticle(i);
		float const width = p.m_v2HalfSize.m_fX * p.m_v2SizeFactor.m_fX;
		oCColor const& c = p.m_oColor;
		// The tests are written as negated comparisons so that a NaN width or life is skipped too.
		if (!(width > 0.f) || !(p.m_fLife > 0.f) || !(c.m_fR > 0.f || c.m_fG > 0.f || c.m_fB > 0.f))
			continue;
		oC3dOmniLight& light = *m_aLights[used++];
		if (light.GetParent() != node)
			node->ReattachChild(light);
		if (!(light.GetTranslation() == p.m_v3Pos))
			light.SetTranslation(p.m_v3Pos);
		// A half width of 0.25 with a size factor of 1 and a range factor of 4 gives a range of 1;
		// a minimum distance ratio of 0.2 then puts the minimum distance at 0.2.
		float const range = width * settings->m_fRangeFactor;
		light.m_fDiffuseIntensity = settings->m_fDiffuseIntensity;
		light.m_fAmbientIntensity = settings->m_fAmbientIntensity;
		light.m_cColor = c;
		light.m_fDistMax = range;
		light.m_fRange = range;
		light.m_fDistMin = range * settings->m_fMinDistanceRatio;
		light.m_eRenderPipeline = oSLightRenderPipeline::Deferred;
	}
	// Spare lights leave the scene but stay in the pool, so a later frame can attach them again
	// without allocating.
	for (unsigned i = used; i < m_aLights.GetLength(); ++i)
		if (m_aLights[i]->GetParent())
			m_aLights[i]->DetachFromParent();
	return true;
}

void oC3dLightParticleRenderer::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode&) const
{
	// A light without a parent is a spare one and has no place in the scene to draw.
	for (oC3dOmniLight const* light : m_aLights)
		if (light->GetParent())
			renderer.DrawSphereCircle(light->GetWorldPosition(), light->m_fDistMax, oCImDrawOpt::DefaultValues);
}
