/*
 * Particles of a scheduled effect are simulated in a private scene graph and painted as 2D quads
 * by a UI window. StartIfNeeded builds the effect from the settings, attaches it to the graph's
 * root and registers a desktop update; that update ticks the graph, and Draw reads the particle
 * tank. Visibility changes start and stop the whole chain. The description resolves a reference to
 * a settings object and hands its settings to the window it creates. The window keeps only a
 * pointer to them, so they must outlive its use of them.
 */
#include "Game/Ui/oUIVfxWindow.h"

#include <cmath>
#include <numbers>

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Particles/oBillboardParticleRenderer.h"
#include "Render/Particles/oVisualEffectParticle.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Render/Shaders/oShaderParam.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"

void oCUIVfxWindow::StaticConstructor(oCMetaClass&) {}
void oCUIVfxWindowDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("VFX Window");
	meta.SetIcon(oIcons::VFx);
}
oREGISTER_CLASS(oCUIVfxWindow)
oREGISTER_CLASS(oCUIVfxWindowDesc)

namespace
{
	// The first runtime of the kind, the particle effect's own included.
	struct oSFirstRuntimeOf : oIRsRuntimeTraverser
	{
		explicit oSFirstRuntimeOf(oIMetaClass const& kind) : m_rKind(kind) {}
		bool OnRuntime(oIRsRuntime& runtime) override
		{
			if (runtime.GetMetaClass() != nullptr && runtime.GetMetaClass()->IsKindOf(m_rKind))
				m_pFound = &runtime;
			return m_pFound == nullptr;
		}
		oIMetaClass const& m_rKind;
		oIRsRuntime* m_pFound = nullptr;
	};
} // namespace

// --- window ---------------------------------------------------------------------------------

oCUIVfxWindow::oCUIVfxWindow()
{
	m_oClientMargin = oCUIMargin();
	SetClip(false);
	m_oGraph.SetEditorMode();
}

oCUIVfxWindow::~oCUIVfxWindow()
{
	Destroy();
	StopNow();
	// The runtimes leave their settings before the effect and the graph go.
	m_oEffect.UnregisterFromSettings();
}

void oCUIVfxWindow::SetFxSettings(oCScheduledVfxSettings const* settings)
{
	m_pSettings = settings;
	StopNow();
}

void oCUIVfxWindow::StartIfNeeded()
{
	if (m_pSettings == nullptr)
		return;
	// Order matters: synchronizing rebuilds the runtimes and the timeline, and Start looks for its
	// scheduler through the node the effect is attached to, so it comes last. A stopped effect is
	// rebuilt at each start, which picks up changes made to the settings since.
	if (!m_oEffect.IsStarted())
	{
		m_pSettings->SynchronizeRuntime(m_oEffect);
		if (m_oEffect.GetPool().GetAttachNode() == nullptr)
			m_oEffect.Attach(m_oGraph.GrabRootNode());
		m_oEffect.Start(oSTime());
	}
	// Without a desktop the effect is started but nothing ticks the graph; a later call, finding
	// it started, only makes up for the registration.
	if (!m_bUpdateRegistered && GetDesktop() != nullptr)
	{
		RegisterForUpdate(&oCUIVfxWindow::_DesktopUpdate);
		m_bUpdateRegistered = oCUIWindow::IsRegisteredForUpdate();
	}
}

void oCUIVfxWindow::StopNow()
{
	// Each step checks its own state first, because destruction can come through here more than
	// once.
	if (m_oEffect.IsStarted())
		m_oEffect.Stop(true);
	if (m_oEffect.GetPool().GetAttachNode() != nullptr)
		m_oEffect.Detach();
	if (m_bUpdateRegistered)
		UnregisterForUpdate(&oCUIVfxWindow::_DesktopUpdate, nullptr);
	m_bUpdateRegistered = false;
}

void oCUIVfxWindow::SetLooping(bool loop)
{
	if (m_pSettings != nullptr)
		m_oEffect.m_bLoop = loop;
}

bool oCUIVfxWindow::IsLooping() const { return m_pSettings != nullptr && m_oEffect.m_bLoop; }

void oCUIVfxWindow::OnDestroying()
{
	StopNow();
	oCUIWindow::OnDestroying();
}

void oCUIVfxWindow::OnVisibilityChanged()
{
	if (IsVisibleRecursive())
		StartIfNeeded();
	else
		StopNow();
}

void oCUIVfxWindow::_DesktopUpdate(oSTime const& time) { m_oGraph.UpdateFromEditor(time); }

void oCUIVfxWindow::Draw(oCUiDrawer& drawer)
{
	// FindRuntimeByType compares the exact class, which is what makes this static_cast valid. Only
	// the first such runtime is drawn, even when the effect holds several.
	auto* particles = static_cast<oCVisualEffectParticle*>(m_oEffect.FindRuntimeByType(*oCTRegisterClass<oCVisualEffectParticle>::MetaClass()));
	if (particles == nullptr)
		return;
	oCParticleTank const& tank = particles->GetEffect().GetHolder().GetTank();
	oCTResourcePtr<oCTexture> texture;
	oCUInt2 grid(1u, 1u);
	oSFirstRuntimeOf renderers(*oCTRegisterClass<oI3dBillboardParticleRenderer>::MetaClass());
	m_oEffect.TraverseRuntimes(renderers);
	if (oIRsRuntime* renderer = renderers.m_pFound)
		if (auto const* settings = static_cast<oI3dBillboardParticleRendererSettings const*>(renderer->GetSettings()))
			if (oCMaterial* material = settings->m_pMaterial.Get())
			{
				grid = material->m_u2Counts;
				if (oIShaderParam* param = material->GrabParams()._FindParam(oCGfxId("u_diffuse")))
					if (param->GetMetaClass() == oCTRegisterClass<oCTextureShaderParam>::MetaClass())
						texture = static_cast<oCTextureShaderParam*>(param)->m_tValue;
			}
	DrawParticles(drawer, drawer.GetClientOrigin(), GetClientSize(), tank.GetData(), tank.GetSlotCount(), texture, grid);
}

void oCUIVfxWindow::DrawParticles(oCUiDrawer& drawer, oCInt2 const& origin, oCInt2 const& size, oCParticleTankSprite const* particles,
	unsigned count, oCTResourcePtr<oCTexture> const& texture, oCUInt2 const& grid)
{
	int32_t const w = size.m_iX, h = size.m_iY;
	oCInt2 const centre = origin + oCInt2(w / 2, h / 2);
	// A grid without cells cannot be sampled: rectangles instead.
	bool const textured = oUIIsTextureReady(texture.Get()) && grid.m_uX > 0 && grid.m_uY > 0;
	float const cw = textured ? float(texture->GetWidth()) / float(grid.m_uX) : 0.f;
	float const ch = textured ? float(texture->GetHeight()) / float(grid.m_uY) : 0.f;
	// Distance from a cell's centre to its corner. For a 64 x 64 cell it is about 45.25; with no
	// rotation the first corner lies at -135 degrees, where the cosine gives -32, and half the
	// cell added gives 0, the cell's left edge.
	float const radius = std::sqrt(cw * cw * 0.25f + ch * ch * 0.25f);
	constexpr float pi = std::numbers::pi_v<float>;
	for (unsigned i = 0; i < count; ++i)
	{
		oCParticleTankSprite const& p = particles[i];
		// The count covers slots, dead ones too, so those are skipped here. Written as a negated
		// test, it also drops a life that is not a number.
		if (!(p.m_fLife > 0.f))
			continue;
		// With a width of 200, position 0.25 and half size 0.5 put the centre 50 pixels right of
		// the middle and give sx = 50, so the quad spans 25 pixels to either side.
		int32_t const x = int32_t(p.m_v3Pos.m_fX * float(w)) + centre.m_iX;
		int32_t const y = int32_t(p.m_v3Pos.m_fY * float(h)) + centre.m_iY;
		int32_t const sx = int32_t(p.m_v2HalfSize.m_fX * float(w / 2));
		int32_t const sy = int32_t(p.m_v2HalfSize.m_fY * float(h / 2));
		oCInt2 const topLeft(x - sx / 2, y - sy / 2);
		if (!textured)
		{
			drawer.Draw2DRect(oCVec2(topLeft), oCVec2(float(sx), float(sy)), p.m_oColor);
			continue;
		}
		oCVec2 offset(0.f, 0.f);
		// Frame 5 in a grid of 4 columns is column 1, row 1, so with 64-pixel cells the offset is
		// (64, 64). Zero and negative values keep the first cell and never reach the conversion to
		// unsigned.
		if (p.m_fSubImage > 0.f)
		{
			unsigned const frame = unsigned(std::floor(p.m_fSubImage));
			offset = oCVec2(cw * float(frame % grid.m_uX), ch * std::floor(float(frame / grid.m_uX)));
		}
		float const a = p.m_fRot;
		float const angles[4] = {a - 3.f * pi / 4.f, a - pi / 4.f, a + pi / 4.f, a + 3.f * pi / 4.f};
		oCVec2 c[4];
		for (unsigned k = 0; k < 4; ++k)
			c[k] = oCVec2(std::cos(angles[k]) * radius + cw * 0.5f + offset.m_fX, std::sin(angles[k]) * radius + ch * 0.5f + offset.m_fY);
		drawer.Draw2DTexure(texture, c[0], c[1], c[2], c[3], topLeft, topLeft + oCInt2(sx, sy), p.m_oColor, true);
	}
}

// --- description ------------------------------------------------------------------------------

bool oCUIVfxWindowDesc::Serialize(oISerializer& s) { return oC2dElementDesc::Serialize(s) && m_oSettings.Serialize(s, nullptr); }

void oCUIVfxWindowDesc::BuildShortName(oCTString<char>& out) const
{
	if (!m_sIdentifier.IsEmpty())
		out = m_sIdentifier;
	else if (oCVFxSettingsGo const* go = m_oSettings.Get())
		out = go->GetGoName();
	else
		oC2dElementDesc::BuildShortName(out);
}

void oCUIVfxWindowDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	m_oSettings._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCUIVfxWindowDesc::OnGameUnregister()
{
	oC2dElementDesc::OnGameUnregister();
	m_oSettings.Unresolve();
}

oCUIWindow* oCUIVfxWindowDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIVfxWindow* window = oNew<oCUIVfxWindow>();
	parent.AddChild(*window);
	_SetElementFlags(*window, false);
	// The referenced object may have become available only after this description registered, so
	// an unresolved reference gets one more try. If that fails too, the window is returned without
	// settings and StartIfNeeded does nothing.
	if (m_oSettings.IsNotEmpty() && m_oSettings.Get() == nullptr)
		m_oSettings._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (oCVFxSettingsGo* go = m_oSettings.Get())
		window->SetFxSettings(&go->m_oVfxSettings);
	return window;
}
