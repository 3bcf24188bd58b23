/*
 * Runs a video and a separate music resource as one game state. OnEnter loads and starts both and
 * puts two pictures on the desktop, black behind and video in front; PreUpdate advances the video
 * into the shared texture and asks for the pop at its end. OnExit undoes whatever part of OnEnter
 * was reached, so a failed entry needs no cleanup of its own. Either reference may be empty, and
 * that half is then skipped.
 */
#include "VideoGame/oVideoGs.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"
#include "Threading/oScheduler.h"
#include "Ui/oUIPicture.h"
#include "VideoGame/oVideoLoad.h"

oREGISTER_CLASS(oCVideoGs)

void oCVideoGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Video state")); }

oCVideoGs::oCVideoGs(oCResourceRef const& video, oCResourceRef const& music)
{
	m_oVideoRef = video;
	m_oMusicRef = music;
}

oCIntRect oCVideoGs::ComputeLetterbox(oCUInt2 const& video, oCInt2 const& desktop)
{
	// An empty video or desktop gives the default rectangle and keeps the divisions below from
	// dividing by zero.
	if (video.m_uX == 0 || video.m_uY == 0 || desktop.m_iX <= 0 || desktop.m_iY <= 0)
		return oCIntRect();
	float const w = float(video.m_uX), h = float(video.m_uY);
	float const W = float(desktop.m_iX), H = float(desktop.m_iY);
	if (W / H > w / h)
	{
		// The desktop is wider than the video: the height is filled. 640x480 on 1920x1080 gives
		// scale 2.25, width 1440 and a left edge of (1920 - 1440) / 2 = 240.
		float const scale = H / h;
		return oCIntRect(int32_t(W - w * scale) / 2, 0, int32_t(w * scale), int32_t(h * scale));
	}
	// Otherwise the width is filled: 1920x800 on 1920x1080 keeps scale 1 and starts at row 140.
	float const scale = W / w;
	return oCIntRect(0, int32_t(H - h * scale) / 2, int32_t(w * scale), int32_t(h * scale));
}

void oCVideoGs::_Fail(char const* what, oCResourceRef const& ref, char const* reason)
{
	oReportError("Video", "%s '%s/%s' %s; the state ends", what, ref.GetArchiveId().GetPtr(), ref.GetPath().GetPtr(), reason);
	// Only asks for the pop; the resources and pictures made so far stay until OnExit.
	AskPopThisStateRec();
}

void oCVideoGs::OnEnter(oSTime const& time)
{
	oIAutoPopGs::OnEnter(time);
	if (!m_oVideoRef.IsEmpty())
	{
		m_pVideo = oVideoLoadNow(m_oVideoRef);
		if (!oVideoIsUsable(m_pVideo.Get()))
			return _Fail("video", m_oVideoRef, "cannot be loaded");
		if (!m_pVideo->Start(true, 0.f))
			return _Fail("video", m_oVideoRef, "cannot be decoded");
		m_pTexture = m_pVideo->CreateTexture();
		// Without a texture no picture is ever shown and only a skip would end the state.
		if (!m_pTexture)
			return _Fail("video", m_oVideoRef, "has no texture for its pictures");
		// Without a desktop the pictures are left out, but the video still runs into its texture
		// and ends the state.
		oCUIDesktop* desktop = GetDesktop();
		if (desktop)
		{
			m_pBackground = oNew<oCUIPicture>();
			desktop->AddChild(*m_pBackground);
			if (oIRenderModule* module = oIRenderModule::GetSingleton())
				m_pBackground->SetTexture(oCTResourcePtr<oCTexture>(module->GetConstantTexture(oSConstantTexture::Black)));
			// The order of the two BringToFront calls matters: the video's picture is raised later
			// and so lies over the black one.
			m_pBackground->BringToFront();
			m_pBackground->FitToParent(false, 0);

			m_pPicture = oNew<oCUIPicture>();
			desktop->AddChild(*m_pPicture);
			m_pPicture->SetTexture(m_pTexture);
			oCIntRect const rect = ComputeLetterbox(m_pVideo->GetDisplaySize(), desktop->GetSize());
			m_pPicture->SetSize(rect.m_i2Size.m_iX, rect.m_i2Size.m_iY, true);
			m_pPicture->SetPosition(rect.m_i2TopLeft.m_iX, rect.m_i2TopLeft.m_iY);
			m_pPicture->SetAlphaWhenVisible(1.f);
			m_pPicture->_SetVisible(true, true);
			m_pPicture->BringToFront();
			if (m_pTexture)
				m_pPicture->SetPixelUVs(m_pVideo->GetDisplayRect(), *m_pTexture);
		}
	}
	if (!m_oMusicRef.IsEmpty())
	{
		// The music starts after the video is set up, so a music failure leaves a running video
		// and its pictures for OnExit to take down.
		m_pMusic = oVideoLoadNow(m_oMusicRef);
		if (!oVideoIsUsable(m_pMusic.Get()))
			return _Fail("music", m_oMusicRef, "cannot be loaded");
		m_pMusic->Play();
	}
}

void oCVideoGs::PreUpdate(oSTime const& time)
{
	oIAutoPopGs::PreUpdate(time);
	if (!m_pVideo || !m_pTexture)
		return;
	m_pVideo->UpdateRendering(m_pTexture, time.m_fDelta);
	// The base update may already have asked for the pop, so a video ending in the same frame does
	// not ask again.
	if (m_pVideo->IsFinished() && !AskedForPop())
		AskPopThisStateRec();
}

void oCVideoGs::OnExit(oSTime const& time)
{
	if (oVideoIsUsable(m_pMusic.Get()))
		m_pMusic->Stop();
	m_pMusic.Clear();
	// Stop takes the texture, so it runs before m_pTexture is cleared.
	if (oVideoIsUsable(m_pVideo.Get()))
		m_pVideo->Stop(m_pTexture);
	m_pVideo.Clear();
	if (m_pPicture)
		m_pPicture->DestroyAndDelete();
	if (m_pBackground)
		m_pBackground->DestroyAndDelete();
	m_pPicture = m_pBackground = nullptr;
	m_pTexture.Clear();
	oIAutoPopGs::OnExit(time);
}
