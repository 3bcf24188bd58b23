#pragma once
// oCUIVfxWindow: a window that plays a scheduled visual effect in a scene
// graph of its own and draws its particles as flat quads in the window, so a
// menu or the HUD shows small effects without a 3D view. The effect runs
// while the window is visible with its ancestors and stops when it is
// hidden or destroyed; each frame of the desktop advances it. Particle
// coordinates are fractions of the client size from its centre (y down);
// sizes are fractions of half the client size.
//
//     window->SetFxSettings(&vfxGo->m_oVfxSettings);
//     window->_SetVisible(true, true);
//     window->StartIfNeeded();
//
// oCUIVfxWindowDesc names the settings object in a screen file. A window
// without settings never starts and draws nothing; a material without
// "u_diffuse", or a frame grid of 0 columns or rows, draws coloured
// rectangles. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "Game/Vfx/oScheduledVfx.h"
#include "Game/Vfx/oVfxObjects.h"
#include "Render/Scene/oSceneGraph.h"
#include "Resource/oLibrary.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIWindow.h"

class oCParticleTankSprite;
class oCTexture;

class oCUIVfxWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIVfxWindow, oCUIWindow, 263736416)
public:
	oCUIVfxWindow();
	~oCUIVfxWindow() override;

	// Stops the window; the next StartIfNeeded plays the new settings.
	void SetFxSettings(oCScheduledVfxSettings const* settings);
	void StartIfNeeded();
	void StopNow();
	void SetLooping(bool loop);
	bool IsLooping() const;
	bool IsPlaying() const { return m_oEffect.IsStarted(); }
	bool IsUpdating() const { return m_bUpdateRegistered; }
	oCScheduledVfx& GrabEffect() { return m_oEffect; }

	void OnDestroying() override;
	void OnVisibilityChanged() override;
	void Draw(oCUiDrawer& drawer) override;
	void _DesktopUpdate(oSTime const& time);

	// The particles over a client area of that origin and size: a cell of the
	// texture (columns x rows) turned by each particle's rotation, or a
	// coloured rectangle without a usable texture or grid.
	static void DrawParticles(oCUiDrawer& drawer, oCInt2 const& origin, oCInt2 const& size, oCParticleTankSprite const* particles,
		unsigned count, oCTResourcePtr<oCTexture> const& texture, oCUInt2 const& grid);

private:
	oCScheduledVfxSettings const* m_pSettings = nullptr;
	oCSceneGraph m_oGraph;
	oCScheduledVfx m_oEffect;
	bool m_bUpdateRegistered = false;
};

class oCUIVfxWindowDesc : public oC2dElementDesc, public oIGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCUIVfxWindowDesc, oC2dElementDesc, 263736480)
public:
	// The base, then the reference.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// A VFX window with the referenced object's settings when it resolves.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	oIGoPtrOwner* GetActualOwner() const override { return GetGameOwner(); }

	oCTGoPtr<oCVFxSettingsGo> m_oSettings{*this, oSGoPtrContext::Default};
};
