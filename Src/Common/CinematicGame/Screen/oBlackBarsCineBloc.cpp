/*
 * Shows a black bar at the top and one at the bottom of the screen while a block runs, for a
 * target ratio wider than the desktop. Entering creates both bars fully transparent, and each
 * Update first sizes and places them and then sets their alpha from the fades. Exiting destroys
 * them, as does the destructor for a block deleted while still entered. The inner class owns the
 * two pictures, and its calls do nothing while no bars exist.
 */
#include "CinematicGame/Screen/oBlackBarsCineBloc.h"

#include "Basis/oGameScene.h"
#include "CinematicGame/Screen/oCineScreenLayers.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Fades up to this length count as none, which also keeps ComputeAlpha from dividing by 0.
	constexpr float c_fNoBarsFade = 1e-7f;

	// The bar starts at alpha 0, so it stays unseen until an update has given it a place. Without
	// a render module it gets no texture.
	oCUIPicture* NewBar(oCUIWindow& parent)
	{
		oCUIPicture* bar = oNew<oCUIPicture>();
		parent.AddChild(*bar);
		if (oIRenderModule* render = oIRenderModule::GetSingleton())
			bar->SetTexture(oCTResourcePtr<oCTexture>(render->GetConstantTexture(oSConstantTexture::Black)));
		bar->SetMouseTarget(false);
		bar->SetAlphaWhenVisible(0.f);
		return bar;
	}
} // namespace

void oCCineBlocBlackBars::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Black bars");
	meta.SetVersion(oCVersion(1, 2));
	oREGISTER_ATTRIBUTE(meta, oCCineBlocBlackBars, m_fFadeDurationIn, 120421058)
	->SetUnit(oCUnit::S);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocBlackBars, m_fFadeDurationOut, 298453465)
	->SetUnit(oCUnit::S);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocBlackBars, m_bBehindAllWindows, 120496099);
}
oREGISTER_CLASS(oCCineBlocBlackBars)

// --- the two bars -----------------------------------------------------------------------------

void oCCineBlocBlackBars::oCBlackBars::Create(oCUIWindow& desktop, oIGameScene const* scene)
{
	// Bars left from an earlier entry go first, since their pointers are overwritten below.
	Destroy();
	oCUIWindow* parent = &desktop;
	if (scene && scene->GetFaidingLayer() != oIGameScene::c_uNoLayer)
	{
		oCGameScene const* game = dynamic_cast<oCGameScene const*>(scene);
		// A scene of another type, a scene without a game or a layer that does not exist leaves
		// the desktop as the parent.
		oCGameUiDesktop* ui = game && game->GetGame() ? game->GetGame()->GetGameUiDesktop() : nullptr;
		if (oCUIWindow* layer = ui ? ui->GetGameUiLayer(int(scene->GetBlackBarLayer())) : nullptr)
			parent = layer;
	}
	m_pTop = NewBar(*parent);
	m_pBottom = NewBar(*parent);
}

// For a desktop aspect of 1.6, a height of 1000 and a ratio of 2, the picture height is 1.6 * 1000
// / 2 = 800, and each bar gets int(200 / 1.75) = 114.
int oCCineBlocBlackBars::oCBlackBars::ComputeBarHeight(float desktopAspect, int desktopHeight, float ratio)
{
	// Written as a negation so that a NaN ratio also gives 0. A ratio equal to or below the
	// desktop's needs no bars.
	if (!(ratio > desktopAspect))
		return 0;
	float const h = float(desktopHeight);
	return int((h - float(int(desktopAspect * h / ratio))) / 1.75f);
}

void oCCineBlocBlackBars::oCBlackBars::ReplaceBars(oCUIWindow const& desktop, float desktopAspect, float ratio, bool behindAll)
{
	if (!IsCreated())
		return;
	int const h = ComputeBarHeight(desktopAspect, desktop.GetHeight(), ratio);
	// The height is set after the fit so that the bar's own height wins, and the lower bar moves
	// to the bottom only once its height is known.
	m_pTop->FitToParent(false, 0);
	m_pTop->SetHeight(h);
	m_pBottom->FitToParent(false, 0);
	m_pBottom->SetHeight(h);
	m_pBottom->MoveToBottom(false);
	if (behindAll)
	{
		m_pTop->SendToBack();
		m_pBottom->SendToBack();
	}
}

void oCCineBlocBlackBars::oCBlackBars::SetAlpha(float alpha)
{
	if (!IsCreated())
		return;
	m_pTop->SetAlphaWhenVisible(alpha);
	m_pBottom->SetAlphaWhenVisible(alpha);
}

void oCCineBlocBlackBars::oCBlackBars::SetVisible(bool visible)
{
	if (!IsCreated())
		return;
	m_pTop->_SetVisible(visible, true);
	m_pBottom->_SetVisible(visible, true);
}

void oCCineBlocBlackBars::oCBlackBars::Destroy()
{
	if (m_pTop)
		m_pTop->DestroyAndDelete();
	if (m_pBottom)
		m_pBottom->DestroyAndDelete();
	// Cleared so that a further call, such as the destructor's after Exiting, does not delete the
	// bars twice.
	m_pTop = m_pBottom = nullptr;
}

// --- the block --------------------------------------------------------------------------------

// The copy has no bars of its own until it is entered.
oCCineBlocBlackBars::oCCineBlocBlackBars(oCCineBlocBlackBars const& other)
	: oICineBloc(other), m_fDuration(other.m_fDuration), m_fFadeDurationIn(other.m_fFadeDurationIn), m_fRatio(other.m_fRatio),
	  m_bBehindAllWindows(other.m_bBehindAllWindows), m_fFadeDurationOut(other.m_fFadeDurationOut)
{}

oCCineBlocBlackBars::~oCCineBlocBlackBars() { m_oBars.Destroy(); }

bool oCCineBlocBlackBars::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !s.Serialize(m_fDuration, nullptr) || !s.Serialize(m_fFadeDurationIn, nullptr) ||
		!s.Serialize(m_fRatio, nullptr))
		return false;
	// The fade-out came last in the layout: files of minor 0 or 1 do not hold it, and the member
	// keeps its value.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_bBehindAllWindows, nullptr))
		return false;
	return minor < 2 || s.Serialize(m_fFadeDurationOut, nullptr);
}

void oCCineBlocBlackBars::GetUiPoints(oCTVector<oCVec2>& points) const { GetFadeInOutPoints(points, m_fFadeDurationIn, m_fFadeDurationOut); }

void oCCineBlocBlackBars::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	// Without a desktop the block still runs, but no bars are made and the later calls on them
	// return at once.
	if (oCUIDesktop* desktop = oCineDesktopOf(*this))
		m_oBars.Create(*desktop, GetCinematicScene());
}

// With a duration of 4, a fade-in of 1 and a fade-out of 2, t = 0.25 gives 0.25, t = 1.5 gives 1
// and t = 3 gives (4 - 3) / 2 = 0.5. The fade-in is tested first, so it wins where the two
// overlap.
float oCCineBlocBlackBars::ComputeAlpha(float t) const
{
	if (m_fFadeDurationIn > c_fNoBarsFade && t < m_fFadeDurationIn)
		return t / m_fFadeDurationIn;
	if (m_fFadeDurationOut > c_fNoBarsFade && t > m_fDuration - m_fFadeDurationOut)
		return (m_fDuration - t) / m_fFadeDurationOut;
	return 1.f;
}

// The desktop is looked up again at each call and not stored, so the bars follow a change of its
// size or aspect.
void oCCineBlocBlackBars::ReplaceBars()
{
	if (oCUIDesktop const* desktop = oCineDesktopOf(*this))
		m_oBars.ReplaceBars(*desktop, desktop->GetAspectRatio(), m_fRatio, m_bBehindAllWindows);
}

void oCCineBlocBlackBars::Update(oSTime const& time)
{
	oICineBloc::Update(time);
	ReplaceBars();
	m_oBars.SetAlpha(ComputeAlpha(time.m_fCurrent));
}

void oCCineBlocBlackBars::Exiting(oSTime const& time)
{
	m_oBars.Destroy();
	oICineBloc::Exiting(time);
}
