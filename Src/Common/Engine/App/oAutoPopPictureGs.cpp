/*
 * Plays one fade-in, show and fade-out cycle of a picture as a game state. OnEnter loads the
 * texture and puts the picture window on the black background, PreUpdate turns elapsed time into
 * the picture's alpha, and OnExit takes it all down. When entry fails, m_pPicture stays null and
 * PreUpdate does nothing beyond its base part.
 */
#include "Engine/App/oAutoPopPictureGs.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Threading/oScheduler.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

void oCAutoPopPictureGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCAutoPopPictureGs)

oCAutoPopPictureGs::oCAutoPopPictureGs() { SetCursorWish(oCTriBool(false)); }

void oCAutoPopPictureGs::OnEnter(oSTime const& time)
{
	oIAutoPopGs::OnEnter(time);
	m_pBackground = _AddBlackBackground();
	if (m_pBackground == nullptr)
	{
		AskPopThisStateRec();
		return;
	}
	if (m_rPicture.IsEmpty())
	{
		AskPopThisStateRec();
		return;
	}
	if (oIMetaClass const* meta = oCTRegisterClass<oCTexture>::MetaClass())
	{
		oCRscRequest const request(oCTexture::RqUi);
		oCTResourcePtr<oIResource> loaded;
		_oLoadResourceByType(m_rPicture, *meta, loaded, &request);
		m_pLoaded = oCTResourcePtr<oCTexture>(static_cast<oCTexture*>(loaded.Get()));
	}
	// Also reached with m_pLoaded still empty because oCTexture has no meta class.
	if (m_pLoaded.Get() == nullptr || m_pLoaded.Get()->IsDefaultLoaded())
	{
		oCTString<char> name;
		m_rPicture.Format(name);
		oReportError("Ui", "the picture %s does not load: the screen is skipped", name.GetPtr());
		AskPopThisStateRec();
		return;
	}
	m_pPicture = oNew<oCUIPicture>();
	m_pBackground->AddChild(*m_pPicture);
	m_pPicture->SetTexture(m_pLoaded);
	// The default ratio is a huge negative number, so it fails this test; 1.5 would pass.
	if (m_fPictureRatio > oSAutoPopPhases::c_fAbsentDuration)
		m_pPicture->FitToParentWithRatio(m_fPictureRatio);
	else
		m_pPicture->FitToParentKeepRatio();
	m_pPicture->_SetVisible(true, true);
	m_pPicture->SetAlphaWhenVisible(0.f);
	m_oPhases.Reset();
}

void oCAutoPopPictureGs::OnExit(oSTime const& time)
{
	// The reference is forgotten, so a second entry without a new SetPicture pops at once.
	m_rPicture = oCResourceRef();
	m_pPicture = nullptr;
	if (m_pBackground)
		m_pBackground->DestroyAndDelete();
	m_pBackground = nullptr;
	m_pLoaded.Clear();
	oIAutoPopGs::OnExit(time);
}

void oCAutoPopPictureGs::PreUpdate(oSTime const& time)
{
	oIAutoPopGs::PreUpdate(time);
	if (!_CanAct() || m_pPicture == nullptr)
		return;
	float alpha = 0.f;
	// The base PreUpdate may have asked to pop already, hence the AskedForPop test.
	if (m_oPhases.Advance(time.m_fDelta, m_fFadeInDuration, m_fDisplayDuration, m_fFadeOutDuration, alpha))
		m_pPicture->SetAlphaWhenVisible(alpha);
	else if (!AskedForPop())
		AskPopThisStateRec();
}
