/*
 * Keeps a main layer of limited aspect ratio centred between two black bars and places windows
 * over projected scene points. A change of parent or size leads to _UpdateSize, which sets the
 * main layer first and then refits the numbered layers inside it. Both placement calls get a
 * matrix from _ComputeViewProjection and hand it to a _Place function that needs no camera.
 * Positions they set are relative to the main layer, so its size and offset enter the sums.
 */
#include "Engine/App/oGameUiDesktop.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Vectors/oMatrix.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderWindow.h"
#include "Ui/oUIDrawHelpers.h"
#include "Ui/oUIPicture.h"

namespace
{
	oCUIPicture* oNewBlackBar(oCUIWindow& parent)
	{
		oCUIPicture* bar = oNew<oCUIPicture>();
		parent.AddChild(*bar);
		if (oIRenderModule* render = oIRenderModule::GetSingleton())
			bar->SetTexture(oCTResourcePtr<oCTexture>(render->GetConstantTexture(oSConstantTexture::Black)));
		bar->_SetVisible(false, true);
		return bar;
	}
} // namespace

void oCGameUiDesktop::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGameUiDesktop)

oCGameUiDesktop::oCGameUiDesktop()
{
	// A container: its layers start at its corner, not inside a frame's margin.
	SetClientMargin(oCUIMargin());
	// The main layer and both bars must exist before _UpdateSize runs, since it uses all three
	// unchecked. The GetParent tests in the two handlers hold it back while the desktop has no
	// parent, as during this constructor.
	m_pMainLayer = oNew<oCUILayoutWindow>();
	m_pMainLayer->SetTitle(oCTStrLiteral<char>("GameDesktop MainLayer"));
	AddChild(*m_pMainLayer);
	m_pMainLayer->_SetVisible(true, true);
	m_pTopBar = oNewBlackBar(*this);
	m_pBottomBar = oNewBlackBar(*this);
}

void oCGameUiDesktop::OnParentChanged()
{
	oCUIWindow::OnParentChanged();
	if (GetParent())
		_UpdateSize(GetSize());
}

void oCGameUiDesktop::OnSizeChanged(oCIntRect const& previous)
{
	oCUIWindow::OnSizeChanged(previous);
	if (GetParent())
		_UpdateSize(GetSize());
}

void oCGameUiDesktop::_UpdateSize(oCInt2 const& size)
{
	int const w = size.m_iX, h = size.m_iY;
	// A minimised window has no height: its ratio means nothing.
	if (w <= 0 || h <= 0)
		return;
	float const aspect = float(w) / float(h);
	bool const narrow = aspect < m_fMinAspectRatio;
	int height = h, top = 0;
	m_fAspectRatio = narrow ? m_fMinAspectRatio : aspect;
	if (narrow)
	{
		// For 1366 x 1024 the fitted height is 768.375, so height is 768 and top is 255.625 / 2
		// rounded up, 128. The bottom bar then starts at row 896.
		float const fitted = float(w) / m_fMinAspectRatio;
		height = int(std::lround(fitted));
		top = int(std::ceil((float(h) - fitted) * 0.5f));
	}
	m_pMainLayer->SetPosition(0, top);
	m_pMainLayer->SetSize(w, height, true);
	// Both bars are hidden first, so a screen that has become wide enough loses the ones it had.
	m_pTopBar->_SetVisible(false, true);
	m_pBottomBar->_SetVisible(false, true);
	if (narrow)
	{
		m_pTopBar->SetPosition(0, 0);
		m_pTopBar->SetSize(w, top, true);
		m_pTopBar->_SetVisible(true, true);
		// One more row than the top: the odd row of the rounding goes below.
		m_pBottomBar->SetPosition(0, top + height);
		m_pBottomBar->SetSize(w, top + 1, true);
		m_pBottomBar->_SetVisible(true, true);
	}
	for (oSLayer const& layer : m_aoLayers)
		layer.m_pWindow->FitToParent(true, 0);
}

void oCGameUiDesktop::AddGameUiLayer(int id, oCTStr<char> const& name)
{
	oCUIDeferredRenderWindow* layer = oNew<oCUIDeferredRenderWindow>();
	m_pMainLayer->AddChild(*layer);
	layer->FitToParent(true, 0);
	layer->SetIdentifier(name);
	layer->SetFadeTime(0.f);
	// Ids are not checked for duplicates: a second layer with the same id is created and fitted,
	// but the lookups stop at the first match.
	m_aoLayers.AddCopy(oSLayer{id, name, layer});
}

bool oCGameUiDesktop::HasGameUiLayer(int id) const
{
	for (oSLayer const& layer : m_aoLayers)
		if (layer.m_iId == id)
			return true;
	return false;
}

oCUIWindow* oCGameUiDesktop::GetGameUiLayer(int id) const
{
	for (oSLayer const& layer : m_aoLayers)
		if (layer.m_iId == id)
			return layer.m_pWindow;
	return m_pMainLayer;
}

bool oCGameUiDesktop::_ComputeViewProjection(oCCamera const& camera, oIRenderWindow*& window, oCMatrix4& out)
{
	oIRenderWindowMgr* windows = GrabSingleRenderWindowMgr();
	// On false, window is null and out is untouched, so callers must leave before using either.
	window = windows ? windows->GetFirstRenderWindow() : nullptr;
	if (window == nullptr)
		return false;
	// A camera on its own target has no view: the point stays in view space.
	if ((camera.GetPosition() - camera.GetTarget()).GetSquareNorm() <= 3e-6f)
		out = oCMatrix4();
	else
		window->ComputeViewProjectionMatrix(camera, out);
	return true;
}

void oCGameUiDesktop::SetWindowPosFrom3dPos(oCUIWindow& window, oCVec3 const& point, oCCamera const& camera, oCVec2 offset, oCVec3* out) const
{
	oIRenderWindow* render = nullptr;
	oCMatrix4 m;
	if (!_ComputeViewProjection(camera, render, m))
		return;
	oCUIDesktop const* desktop = render->GetDesktop();
	float const height = desktop ? float(desktop->GetHeight()) : float(render->GetPixelHeight());
	_PlaceFrom3dPos(window, point, m, height, offset, out);
}

void oCGameUiDesktop::_PlaceFrom3dPos(
	oCUIWindow& window, oCVec3 const& point, oCMatrix4 const& m, float desktopHeight, oCVec2 offset, oCVec3* out) const
{
	float const layerHeight = float(m_pMainLayer->GetHeight());
	if (!(layerHeight > 0.f))
		return;
	float const cx = point.m_fX * m.m_af[0][0] + point.m_fY * m.m_af[1][0] + point.m_fZ * m.m_af[2][0] + m.m_af[3][0];
	float const cy = point.m_fX * m.m_af[0][1] + point.m_fY * m.m_af[1][1] + point.m_fZ * m.m_af[2][1] + m.m_af[3][1];
	float const cz = point.m_fX * m.m_af[0][2] + point.m_fY * m.m_af[1][2] + point.m_fZ * m.m_af[2][2] + m.m_af[3][2];
	float const cw = point.m_fX * m.m_af[0][3] + point.m_fY * m.m_af[1][3] + point.m_fZ * m.m_af[2][3] + m.m_af[3][3];
	// The absolute value keeps the signs of cx and cy, so a point with negative cw stays on its
	// own side instead of flipping through the centre.
	float const s = std::fabs(1.f / cw);
	float const px = cx * s + offset.m_fX;
	// The projection spans the whole desktop height, the position only the layer's. With a desktop
	// of 1200, a layer of 1080 and a projected y of 0.5, py is 0.556 and the centre lands at 240
	// in the layer, which is 300 on the screen less the bar of 60. A positive y offset moves the
	// window down.
	float const py = desktopHeight / layerHeight * (cy * s) - offset.m_fY;
	float const hw = float(window.GetWidth()) * 0.5f, hh = float(window.GetHeight()) * 0.5f;
	float const lw = float(m_pMainLayer->GetWidth()) * 0.5f, lh = layerHeight * 0.5f;
	window.SetPosition(int(std::trunc(lw * px + lw)) - int(std::trunc(hw)), int(std::trunc(lh - lh * py)) - int(std::trunc(hh)));
	if (out)
		*out = oCVec3(px, py, cz * s);
}

unsigned oCGameUiDesktop::SetWindowPosFrom3dPosClampScreen(oCUIWindow& window, oCVec3 const& point, oCCamera const& camera) const
{
	oIRenderWindow* render = nullptr;
	oCMatrix4 m;
	if (!_ComputeViewProjection(camera, render, m))
		return ClampNone;
	return _PlaceFrom3dPosClampScreen(window, point, m, render->GetPixelSize());
}

unsigned oCGameUiDesktop::_PlaceFrom3dPosClampScreen(
	oCUIWindow& window, oCVec3 const& point, oCMatrix4 const& m, oCUInt2 const& renderSize) const
{
	float const W = float(renderSize.m_uX) * 0.5f, Hh = float(renderSize.m_uY) * 0.5f;
	if (!(W > 0.f) || !(Hh > 0.f))
		return ClampNone;
	oCVec3 p = m.TransformPointH(point);
	// Behind the camera the projection flips: mirror so the point shows at
	// the edge it is nearest to.
	if (p.m_fZ > 1.f)
		p = -p;
	float const hw = float(window.GetWidth()) * 0.5f, hh = float(window.GetHeight()) * 0.5f;
	float const mx = float(m_pMainLayer->GetPosition().m_iX), my = float(m_pMainLayer->GetPosition().m_iY);
	// The furthest the centre may go, as a fraction of the half screen, with the window still
	// inside. A window 200 wide on a screen of 1920, with mx 0, gives (960 - 100) / 960, about
	// 0.896.
	float const lx = (W - hw - mx) / W, ly = (Hh - hh) / Hh;
	unsigned edge = ClampNone;
	float const ax = std::fabs(p.m_fX), ay = std::fabs(p.m_fY);
	if (ax > lx || ay > ly)
	{
		// Compares ax / lx with ay / ly without dividing, to find the edge that is overshot more.
		// The whole point is then scaled, so it slides towards the centre along its own direction:
		// (1.5, 0.3) with lx 0.896 becomes about (0.896, 0.179) and reports ClampRight.
		if (ax * ly > ay * lx)
		{
			p = p * (lx / ax);
			edge = p.m_fX >= 0.f ? ClampRight : ClampLeft;
		}
		else
		{
			p = p * (ly / ay);
			edge = p.m_fY < 0.f ? ClampBottom : ClampTop;
		}
	}
	// The point is in render window pixels here, so the main layer's corner is taken off to get a
	// position inside the layer.
	window.SetPosition(int(std::trunc(p.m_fX * W + W)) - int(mx) - int(std::trunc(hw)),
		int(std::trunc(Hh - p.m_fY * Hh)) - int(my) - int(std::trunc(hh)));
	return edge;
}
