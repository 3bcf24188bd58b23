/*
 * Plays a referenced video into a picture on the game's UI desktop for as long as the game runs.
 * GameStart loads and starts the video, creates its texture and then the picture, each step
 * depending on the one before; GameUpdate feeds the frame's delta to the video. _Release is the
 * one place that takes all of this down, called from GameStop, the destructor and the beginning of
 * GameStart.
 */
#include "VideoGame/oVideoTestGo.h"

#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUIPicture.h"
#include "VideoGame/oVideoLoad.h"

void oCVideoTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Video test");
	meta.SetVersion(oCVersion(1, 4));
	meta.SetIcon(oIcons::Texture);
	oREGISTER_ATTRIBUTE(meta, oCVideoTestGo, m_rrVideo, 125332879);
	oREGISTER_ATTRIBUTE(meta, oCVideoTestGo, m_bEnableAudio, 125332880);
	oREGISTER_ATTRIBUTE(meta, oCVideoTestGo, m_fZoom, 125332881)
	->SetUnit(oCUnit::Ratio);
	oREGISTER_ATTRIBUTE(meta, oCVideoTestGo, m_bLoop, 125332882);
	oREGISTER_ATTRIBUTE(meta, oCVideoTestGo, m_i2Pos, 125332883);
}
oREGISTER_CLASS(oCVideoTestGo)

oCVideoTestGo::oCVideoTestGo()
{
	m_rrVideo.Set(oCTStrLiteral<char>("samples"), oCTStrLiteral<char>("videos/small.ogv"));
	SetGameUpdatable(true);
}

oCVideoTestGo::~oCVideoTestGo() { _Release(); }

bool oCVideoTestGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !oSTSerialize<oCTResourceRef<oCVideo>>::Serialize(s, m_rrVideo, nullptr))
		return false;
	// Saving writes all fields of minor 4, which must match SetVersion. Loading reads only what
	// the stored minor has: a minor 2 object supplies audio and zoom, while loop and position keep
	// the values they had. A new field needs a higher minor here and its own test at the end of
	// the chain.
	unsigned const minor = s.IsSaving() ? 4 : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return (minor < 1 || s.Serialize(m_bEnableAudio, nullptr)) && (minor < 2 || s.Serialize(m_fZoom, nullptr)) &&
		   (minor < 3 || s.Serialize(m_bLoop, nullptr)) && (minor < 4 || oSTSerialize<oCInt2>::Serialize(s, m_i2Pos, nullptr));
}

void oCVideoTestGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// A start without a stop between: what the last start holds goes first.
	_Release();
	if (m_rrVideo.IsEmpty())
		return;
	m_pVideo = oVideoLoadNow(m_rrVideo);
	if (!oVideoIsUsable(m_pVideo.Get()))
	{
		// Dropping the unusable resource leaves m_pVideo null, so GameUpdate and _Release have
		// nothing to act on.
		m_pVideo.Clear();
		return;
	}
	m_pVideo->SetLoop(m_bLoop);
	if (!m_pVideo->Start(m_bEnableAudio, 0.f))
	{
		m_pVideo.Clear();
		return;
	}
	m_pTexture = m_pVideo->CreateTexture();
	if (!m_pTexture)
	{
		// No picture to show it in: the decoder must not outlive the object.
		m_pVideo->Stop(m_pTexture);
		m_pVideo.Clear();
		return;
	}
	oIGame* game = GetGame();
	oCGameUiDesktop* desktop = game ? game->GetGameUiDesktop() : nullptr;
	// Without a desktop or picture the video and texture are kept, so GameUpdate still advances
	// the playback until _Release.
	if (!desktop)
		return;
	m_pPicture = desktop->AddPicture(m_pTexture);
	if (!m_pPicture)
		return;
	oCUInt2 const size = m_pVideo->GetDisplaySize();
	m_pPicture->SetPosition(m_i2Pos.m_iX, m_i2Pos.m_iY);
	// Rounded to the nearest pixel, halves away from zero: a width of 853 at zoom 0.5 is 426.5 and
	// becomes 427.
	m_pPicture->SetSize(int32_t(std::lround(float(size.m_uX) * m_fZoom)), int32_t(std::lround(float(size.m_uY) * m_fZoom)), true);
	m_pPicture->SetPixelUVs(m_pVideo->GetDisplayRect(), *m_pTexture);
}

void oCVideoTestGo::GameUpdate(oSTime const& time)
{
	oIImmaterialGo::GameUpdate(time);
	if (m_pVideo && m_pTexture)
		m_pVideo->UpdateRendering(m_pTexture, time.m_fDelta);
}

void oCVideoTestGo::GameStop()
{
	_Release();
	oIImmaterialGo::GameStop();
}

void oCVideoTestGo::_Release()
{
	// A texture is held only while the video is started, as GameStart stops the video itself when
	// it gets none. Cleared members make a second call do nothing.
	if (m_pTexture)
	{
		if (m_pVideo)
			m_pVideo->Stop(m_pTexture);
		m_pTexture.Clear();
	}
	if (m_pPicture)
	{
		m_pPicture->DestroyAndDelete();
		m_pPicture = nullptr;
	}
	m_pVideo.Clear();
}
