/*
 * Shows one tinted picture in a game UI layer while a block runs and drives its opacity from block
 * time. Loading the data requests the texture and, only when that succeeds, makes a hidden window.
 * Entering shows the window, after which the fade classes fit it and set a starting opacity;
 * updates then follow ComputeOpacity, exiting hides the window and unloading destroys it. The
 * window pointer stays null when there is no picture or no layer, so the other steps test it
 * first.
 */
#include "CinematicGame/Screen/oPictureCineBlocs.h"

#include "Basis/oGameScene.h"
#include "CinematicGame/Screen/oCineScreenLayers.h"
#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Fades no longer than this count as absent, which keeps the divisions in
	// oCPictureCineBlocFadeOutIn::ComputeOpacity away from zero.
	constexpr float c_fNoPictureFade = 1e-7f;
} // namespace

void oIPictureDurationCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Picture duration cinematic bloc");
	meta.SetVersion(oCVersion(1, 2));
	oREGISTER_PROPERTY(meta, oIPictureDurationCineBloc, Ui_GetTexture, Ui_SetTexture, 110988096);
	oREGISTER_ATTRIBUTE(meta, oIPictureDurationCineBloc, m_oColor, c_uColorId);
	oREGISTER_PROPERTY(meta, oIPictureDurationCineBloc, GetTimeToStayStill, Ui_SetTimeToStayStill, 144583981)
	->SetUnit(oCUnit::S);
}
oREGISTER_CLASS(oIPictureDurationCineBloc)

// The copy has no data of its own until it is loaded.
oIPictureDurationCineBloc::oIPictureDurationCineBloc(oIPictureDurationCineBloc const& other)
	: oIDurationCineBloc(other), m_oColor(other.m_oColor), m_fTimeToStayStill(other.m_fTimeToStayStill), m_uRequest(other.m_uRequest)
{
	// The loaded texture and the window keep their null defaults: with a shared window pointer,
	// both destructors would destroy the same window.
	m_rTexture = other.m_rTexture;
}

oIPictureDurationCineBloc::~oIPictureDurationCineBloc() { _DestroyWindow(); }

bool oIPictureDurationCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s) || !oSTSerialize<oCResourceRef>::Serialize(s, m_rTexture, nullptr))
		return false;
	// Saving writes layout 2, the minor declared in StaticConstructor, so the two change together.
	// A file of minor 1 holds the hold time but no tint, and m_oColor then keeps its value.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_fTimeToStayStill, nullptr))
		return false;
	return minor < 2 || oSTSerialize<oCColor>::Serialize(s, m_oColor, nullptr);
}

void oIPictureDurationCineBloc::Ui_SetTimeToStayStill(float seconds)
{
	float const duration = GetDuration();
	// With a duration of 5, a hold of 7 becomes 5 and -1 becomes 0; NaN fails the first test and
	// also gives 0. Serialize stores the hold without this clamp, so ComputeOpacity handles a hold
	// longer than the block itself.
	m_fTimeToStayStill = seconds > 0.f ? (seconds < duration ? seconds : (duration > 0.f ? duration : 0.f)) : 0.f;
}

void oIPictureDurationCineBloc::_LoadTexture()
{
	// Dropped first, so both early returns leave a null texture, which the callers read as having
	// no picture to show.
	m_pTexture = oCTResourcePtr<oCTexture>();
	if (m_rTexture.IsEmpty())
		return;
	oCTResourcePtr<oCTexture> texture = oCTexture::Request(m_rTexture, oCRscRequest(m_uRequest));
	if (texture.Get() == nullptr || texture.Get()->IsDefaultLoaded())
	{
		oCTString<char> name;
		m_rTexture.Format(name);
		oReportError("Cinematic", "the picture %s does not load: the block shows nothing", name.GetPtr());
		return;
	}
	m_pTexture = texture;
}

void oIPictureDurationCineBloc::_CreateWindow()
{
	oIGameScene const* scene = GetCinematicScene();
	// Without a scene there is no game UI to put the picture in.
	oCUIWindow* layer = scene ? oCineGameUiLayerOf(*this, scene->GetFaidingLayer()) : nullptr;
	if (layer == nullptr)
		return;
	m_pWindow = oNew<oCUIPicture>();
	layer->AddChild(*m_pWindow);
	m_pWindow->SetTexture(m_pTexture);
	m_pWindow->SetColor(m_oColor);
	// Data can load long before the block is reached, so the window waits hidden for Entering.
	m_pWindow->HideRightNow();
	m_pWindow->SetMouseTarget(false);
}

void oIPictureDurationCineBloc::_DestroyWindow()
{
	// UnloadData and the destructor both come here; clearing the pointer makes the second call do
	// nothing.
	if (m_pWindow)
		m_pWindow->DestroyAndDelete();
	m_pWindow = nullptr;
}

void oIPictureDurationCineBloc::_FitWindow()
{
	if (m_pWindow)
		m_pWindow->FitToParent(false, 0);
}

void oIPictureDurationCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	_LoadTexture();
	if (m_pTexture.Get())
		_CreateWindow();
}

void oIPictureDurationCineBloc::UnloadData()
{
	_DestroyWindow();
	m_pTexture = oCTResourcePtr<oCTexture>();
	oIDurationCineBloc::UnloadData();
}

void oIPictureDurationCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (m_pWindow)
	{
		// m_oColor is public and may have changed since the window was made, so the tint is
		// applied again.
		m_pWindow->SetColor(m_oColor);
		m_pWindow->_SetVisible(true, true);
	}
}

void oIPictureDurationCineBloc::Exiting(oSTime const& time)
{
	if (m_pWindow)
		m_pWindow->HideRightNow();
	oIDurationCineBloc::Exiting(time);
}

void oIPictureDurationCineBloc::Ui_SetTexture(oCResourceRef const& ref)
{
	// While no data is loaded only the reference changes, and LoadData requests the picture later.
	if (IsDataLoaded())
		m_pTexture = oCTResourcePtr<oCTexture>();
	m_rTexture = ref;
	if (!IsDataLoaded())
		return;
	_LoadTexture();
	if (m_pTexture.Get() == nullptr)
	{
		_DestroyWindow();
		return;
	}
	if (m_pWindow)
		m_pWindow->SetTexture(m_pTexture);
	else
		_CreateWindow();
	// A window made just above starts hidden, so a change of picture during the block has to show
	// it here.
	if (m_pWindow)
		m_pWindow->_SetVisible(IsEntered(), true);
}

void oIPictureDurationCineBloc::_EnterFitted(float opacity)
{
	_FitWindow();
	if (m_pWindow)
		m_pWindow->SetAlphaWhenVisible(opacity);
}

// --- the three fades --------------------------------------------------------------------------

void oCPictureCineBlocFadeIn::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Picture fade in");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCPictureCineBlocFadeIn)

void oCPictureCineBlocFadeOut::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Picture fade out");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCPictureCineBlocFadeOut)

void oCPictureCineBlocFadeOutIn::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Picture fade out in");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCPictureCineBlocFadeOutIn)

float oCPictureCineBlocFadeIn::ComputeOpacity(float t) const
{
	float const d = GetDuration(), s = m_fTimeToStayStill;
	// With d = 4 and s = 1 the picture is opaque up to t = 1, at 1 - 1.5 / 3 = 0.5 when t = 2.5,
	// and gone at 4. Testing s >= d first keeps the divisor above zero.
	return _Clamp01(s >= d || t < s ? 1.f : 1.f - (t - s) / (d - s));
}

float oCPictureCineBlocFadeOut::ComputeOpacity(float t) const
{
	float const d = GetDuration(), s = m_fTimeToStayStill;
	// The ramp comes first and the hold last: with d = 4 and s = 1, t = 1.5 gives 0.5, and from t
	// = 3 on the result is 1.
	return _Clamp01(d <= s || t > d - s ? 1.f : t / (d - s));
}

float oCPictureCineBlocFadeOutIn::ComputeOpacity(float t) const
{
	float const d = GetDuration(), o = m_fFadeOutDuration, i = m_fFadeInDuration;
	// With d = 5 and both fades at 1, t = 0.25 gives 0.25, t = 3 gives 1 and t = 4.5 gives 0.5.
	// The test order lets the first fade win where the two overlap.
	if (t < o && o > c_fNoPictureFade)
		return _Clamp01(t / o);
	if (i > c_fNoPictureFade && t > d - i)
		return _Clamp01((d - t) / i);
	return 1.f;
}

void oCPictureCineBlocFadeIn::Entering(oSTime const& time)
{
	oIPictureDurationCineBloc::Entering(time);
	// Starting opaque covers the scene before the first Update has computed an opacity.
	_EnterFitted(1.f);
}

void oCPictureCineBlocFadeOut::Entering(oSTime const& time)
{
	oIPictureDurationCineBloc::Entering(time);
	_EnterFitted(0.f);
}

void oCPictureCineBlocFadeOutIn::Entering(oSTime const& time)
{
	oIPictureDurationCineBloc::Entering(time);
	_EnterFitted(0.f);
}

void oCPictureCineBlocFadeIn::Update(oSTime const& time)
{
	if (oCUIPicture* window = GetWindow())
		window->SetAlphaWhenVisible(ComputeOpacity(time.m_fCurrent));
}

void oCPictureCineBlocFadeOut::Update(oSTime const& time)
{
	if (oCUIPicture* window = GetWindow())
		window->SetAlphaWhenVisible(ComputeOpacity(time.m_fCurrent));
}

void oCPictureCineBlocFadeOutIn::Update(oSTime const& time)
{
	if (oCUIPicture* window = GetWindow())
		window->SetAlphaWhenVisible(ComputeOpacity(time.m_fCurrent));
}

void oCPictureCineBlocFadeIn::GetUiPoints(oCTVector<oCVec2>& points) const
{
	// Plots 1 minus the opacity: with d = 4 and s = 1 the line stays at 0 until 1, then climbs to
	// 1 at 4.
	float const d = GetDuration(), s = m_fTimeToStayStill;
	points.AddCopy(oCVec2(0.f, 0.f));
	points.AddCopy(oCVec2(s, 0.f));
	points.AddCopy(oCVec2(d, 1.f));
}

void oCPictureCineBlocFadeOut::GetUiPoints(oCTVector<oCVec2>& points) const
{
	float const d = GetDuration(), s = m_fTimeToStayStill;
	points.AddCopy(oCVec2(0.f, 1.f));
	points.AddCopy(oCVec2(d - s, 0.f));
	points.AddCopy(oCVec2(d, 0.f));
}

void oCPictureCineBlocFadeOutIn::GetUiPoints(oCTVector<oCVec2>& points) const
{
	float const d = GetDuration();
	points.AddCopy(oCVec2(0.f, 1.f));
	points.AddCopy(oCVec2(m_fFadeOutDuration, 0.f));
	points.AddCopy(oCVec2(d - m_fFadeInDuration, 0.f));
	points.AddCopy(oCVec2(d, 1.f));
}

void oCPictureCineBlocFadeIn::Ui_SetTexture(oCResourceRef const& ref)
{
	// The base may have just made a new window, and during a running block Entering will not come
	// again to fit it.
	oIPictureDurationCineBloc::Ui_SetTexture(ref);
	_FitWindow();
}

void oCPictureCineBlocFadeOut::Ui_SetTexture(oCResourceRef const& ref)
{
	oIPictureDurationCineBloc::Ui_SetTexture(ref);
	_FitWindow();
}

void oCPictureCineBlocFadeOutIn::Ui_SetTexture(oCResourceRef const& ref)
{
	oIPictureDurationCineBloc::Ui_SetTexture(ref);
	_FitWindow();
}

bool oCPictureCineBlocFadeOutIn::Serialize(oISerializer& s)
{
	return oIPictureDurationCineBloc::Serialize(s) && s.Serialize(m_fFadeOutDuration, nullptr) && s.Serialize(m_fFadeInDuration, nullptr);
}
