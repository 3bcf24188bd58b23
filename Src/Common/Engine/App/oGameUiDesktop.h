#pragma once
// oCGameUiDesktop: the game UI desktop, the window under desktop 0 that the
// game builds its screens in (created by PostModuleInitialization, fitted to
// its parent, owned by the window tree). Its main layer keeps an aspect
// ratio of at least 16:9 inside whatever shape the screen has, with black
// bars above and below on narrower screens; the game's numbered UI layers
// fill the main layer, later layers over earlier ones:
//
//     desktop.AddGameUiLayer(0x117C80AD, oCTStrLiteral<char>("Menu"));
//     oCUIWindow* menu = desktop.GetGameUiLayer(0x117C80AD);   // the main layer for an unknown id
//
// 1920 x 1200 gives a main layer of 1920 x 1080 at top 60 between a bar of
// 1920 x 60 and one of 1920 x 61; a wider screen gets no bars. A size
// without area (a minimised window) keeps the last layout. Windows are
// placed over 3D points of the scene through the main render window's
// camera projection, optionally clamped to the screen's edges.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Ui/oUIWindow.h"

class oCCamera;
class oCMatrix4;
class oCUIDeferredRenderWindow;
class oCUIPicture;
class oIRenderWindow;

class oCGameUiDesktop : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCGameUiDesktop, oCUIWindow, 0x0F9E1AC0)

public:
	static constexpr float c_fMinAspectRatio = 16.f / 9.f;
	// Which edge a clamped point was pulled to.
	enum EClamp : unsigned
	{
		ClampNone = 0,
		ClampTop = 1,
		ClampBottom = 2,
		ClampLeft = 4,
		ClampRight = 8,
	};

	oCGameUiDesktop();
	// A container: its screens draw themselves.
	void Draw(oCUiDrawer&) override {}
	void OnParentChanged() override;
	void OnSizeChanged(oCIntRect const& previous) override;

	// A layer window under the main layer, fitted to it, with the name as
	// identifier and no show/hide fade, recorded under the id. The name is
	// kept as a view: it must live as long as the desktop (the game passes
	// literals).
	void AddGameUiLayer(int id, oCTStr<char> const& name);
	bool HasGameUiLayer(int id) const;
	// The layer of that id, or the main layer when none has it.
	oCUIWindow* GetGameUiLayer(int id) const;
	oCIntRect const& GetRootRect() const { return m_pMainLayer->GetRect(); }
	oCUIWindow& GrabMainLayer() const { return *m_pMainLayer; }
	oCUIPicture& GrabTopBar() const { return *m_pTopBar; }
	oCUIPicture& GrabBottomBar() const { return *m_pBottomBar; }
	float GetAspectRatio() const { return m_fAspectRatio; }

	// Centres the window over the point as the camera shows it on the main
	// render window, moved by the offset (view units); the projected point
	// (x, y, depth) goes to out when given. Nothing moves without a main
	// render window or a main layer of no height.
	void SetWindowPosFrom3dPos(oCUIWindow& window, oCVec3 const& point, oCCamera const& camera, oCVec2 offset, oCVec3* out) const;
	// The same, pulled back inside the screen's edges; a point behind the
	// camera is mirrored first. The edge used, or ClampNone inside.
	unsigned SetWindowPosFrom3dPosClampScreen(oCUIWindow& window, oCVec3 const& point, oCCamera const& camera) const;
	// Both placements with the projection given, for a render window of
	// that size (the UI desktop's height is the window's).
	void _PlaceFrom3dPos(oCUIWindow& window, oCVec3 const& point, oCMatrix4 const& viewProjection, float desktopHeight, oCVec2 offset,
		oCVec3* out) const;
	unsigned _PlaceFrom3dPosClampScreen(
		oCUIWindow& window, oCVec3 const& point, oCMatrix4 const& viewProjection, oCUInt2 const& renderSize) const;

	// Lays the main layer, the bars and the layers out for a screen of that
	// size; nothing for a size without area.
	void _UpdateSize(oCInt2 const& size);

private:
	struct oSLayer
	{
		int m_iId;
		oCTStr<char> m_sName;
		oCUIDeferredRenderWindow* m_pWindow;
	};
	static bool _ComputeViewProjection(oCCamera const& camera, oIRenderWindow*& window, oCMatrix4& out);

	float m_fMinAspectRatio = c_fMinAspectRatio;
	float m_fAspectRatio = 1.f;
	oCUIWindow* m_pMainLayer = nullptr;
	oCUIPicture* m_pTopBar = nullptr;
	oCUIPicture* m_pBottomBar = nullptr;
	oCTVector<oSLayer> m_aoLayers;
};
