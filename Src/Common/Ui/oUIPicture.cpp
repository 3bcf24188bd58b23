#include "Ui/oUIPicture.h"

#include <algorithm>
#include <cmath>

#include "Render/Materials/oMaterial.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"

void oCUIPicture::StaticConstructor(oCMetaClass&) {}
void oCUISplitPicture::StaticConstructor(oCMetaClass&) {}
void oCUIAnimPicture::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIPicture)
oREGISTER_CLASS(oCUISplitPicture)
oREGISTER_CLASS(oCUIAnimPicture)

namespace
{
	oCColor oWithAlpha(oCColor colour, float alpha)
	{
		colour.m_fA *= alpha;
		return colour;
	}
} // namespace

// --- picture ------------------------------------------------------------------------------------

oCUIPicture::oCUIPicture() { m_oClientMargin = oCUIMargin(); }

void oCUIPicture::SetMaterial(oCTResourcePtr<oCMaterial> const& material) { m_pMaterial = material; }

void oCUIPicture::SetPixelUVs(oCIntRect const& rect, oCTexture const& texture)
{
	if (texture.GetSize().m_uX != 0 && texture.GetSize().m_uY != 0)
		m_oUvs.SetAsPixelRect(rect, texture);
}

void oCUIPicture::SetPixelUVs(oCInt2 const& topLeft, oCInt2 const& topRight, oCInt2 const& bottomRight, oCInt2 const& bottomLeft,
	oCTexture const& texture)
{
	if (texture.GetSize().m_uX != 0 && texture.GetSize().m_uY != 0)
		m_oUvs.SetAsPixelUvs(topLeft, topRight, bottomRight, bottomLeft, texture);
}

void oCUIPicture::_SizeToTexture()
{
	if (!oUIIsTextureReady(m_pTexture.Get()))
		return;
	oCInt2 const size(int32_t(m_pTexture->GetSize().m_uX), int32_t(m_pTexture->GetSize().m_uY));
	SetSize(size.m_iX, size.m_iY, true);
	SetMinInternalClientSize(size);
}

void oCUIPicture::DrawInRect(oCUiDrawer& drawer, oCInt2 const& topLeft, oCInt2 const& bottomRight, bool bBlend) const
{
	if (!oUIIsTextureReady(m_pTexture.Get()))
		return;
	oC2dUvRect quad;
	for (unsigned i = 0; i < 4; ++i)
		quad.m_av2Uvs[i] = m_oUvs.m_av2Uvs[i];
	quad.m_oColor = oWithAlpha(m_oColor, GetAlphaRecursive());
	quad.m_fLeft = float(topLeft.m_iX);
	quad.m_fTop = float(topLeft.m_iY);
	quad.m_fRight = float(bottomRight.m_iX);
	quad.m_fBottom = float(bottomRight.m_iY);
	if (m_pMaterial)
	{
		oCUIDesktop const* const desktop = GetDesktop();
		if (desktop == nullptr || !ComputeNdcRect(topLeft, bottomRight, desktop->GetSize(), quad))
			return;
		drawer.Draw2DTexuresIn3d(*m_pTexture, &quad, 1, *m_pMaterial);
	}
	else
		drawer.Draw2DTexures(m_pTexture, &quad, 1, bBlend);
}

bool oCUIPicture::ComputeNdcRect(oCInt2 const& topLeft, oCInt2 const& bottomRight, oCInt2 const& desktopSize, oC2dUvRect& quad)
{
	if (desktopSize.m_iX <= 0 || desktopSize.m_iY <= 0)
		return false;
	float const w = float(desktopSize.m_iX), h = float(desktopSize.m_iY);
	quad.m_fLeft = float(topLeft.m_iX) / w * 2.f - 1.f;
	quad.m_fRight = float(bottomRight.m_iX) / w * 2.f - 1.f;
	quad.m_fTop = 1.f - float(topLeft.m_iY) / h * 2.f;
	quad.m_fBottom = 1.f - float(bottomRight.m_iY) / h * 2.f;
	return true;
}

void oCUIPicture::Draw(oCUiDrawer& drawer)
{
	oCInt2 const origin = drawer.GetClientOrigin();
	DrawInRect(drawer, origin, origin + GetClientSize(), true);
}

// --- split picture --------------------------------------------------------------------------------

oCUISplitPicture::oCUISplitPicture() { m_oClientMargin = oCUIMargin(); }

void oCUISplitPicture::Draw(oCUiDrawer& drawer)
{
	if (!oUIIsTextureReady(m_pTexture.Get()))
		return;
	oCInt2 const textureSize(int32_t(m_pTexture->GetSize().m_uX), int32_t(m_pTexture->GetSize().m_uY));
	oCInt2 const origin = drawer.GetOrigin();
	drawer.Draw2DSplitBitmap(m_pTexture, oCInt2(0, 0), m_i2Split1, m_i2Split2, textureSize, m_i2Border, GetSize() - m_i2Border, origin,
		origin + GetSize(), m_u2Repeat, oWithAlpha(m_oColor, GetAlphaRecursive()));
}

// --- sprite sheet ---------------------------------------------------------------------------------

float oCUIAnimPictureSequence::GetDuration() const
{
	if (!(m_fFramesPerSecond > 0.f) || m_uEndFrame < m_uStartFrame)
		return 0.f;
	return float(m_uEndFrame - m_uStartFrame + 1) / m_fFramesPerSecond;
}

bool oCUIAnimPictureInput::IsFinished(oCUIAnimPictureSequence const& sequence, float time) const
{
	return !sequence.m_bLoops && time >= sequence.GetDuration();
}

uint32_t oCUIAnimPictureInput::ComputeFrame(oCUIAnimPictureSequence const& sequence, float time)
{
	float const step = sequence.m_fFramesPerSecond * time;
	// A negative or runaway time stays on the sequence's frames.
	uint32_t const advance = step > 0.f ? (step < 4294967040.f ? uint32_t(step) : 0xFFFFFFFFu) : 0u;
	uint32_t frame = sequence.m_uStartFrame + std::min(advance, 0xFFFFFFFFu - sequence.m_uStartFrame);
	if (frame > sequence.m_uStartFrame)
		frame = std::min(frame, sequence.m_uEndFrame);
	return frame;
}

void oCUIAnimPictureInput::Draw(oCUiDrawer& drawer, oCUIAnimPictureSequence const& sequence, float time, oCColor const& colour,
	oCInt2 const& position, oCInt2 const& size) const
{
	if (!oUIIsTextureReady(m_pTexture.Get()) || m_uColumns == 0 || m_uRows == 0 || sequence.m_fFramesPerSecond == 0.f)
		return;
	uint32_t const frame = ComputeFrame(sequence, time);
	int32_t const cellW = int32_t(m_pTexture->GetSize().m_uX / m_uColumns);
	int32_t const cellH = int32_t(m_pTexture->GetSize().m_uY / m_uRows);
	int32_t const x = int32_t(frame % m_uColumns) * cellW;
	int32_t const y = int32_t(frame / m_uColumns) * cellH;
	drawer.Draw2DTexure(m_pTexture, oCInt2(x, y), oCInt2(x + cellW, y), oCInt2(x + cellW, y + cellH), oCInt2(x, y + cellH), position,
		position + size, colour, true);
}

oCUIAnimPicture::oCUIAnimPicture() { m_oClientMargin = oCUIMargin(); }

oCUIAnimPicture::~oCUIAnimPicture() { Destroy(); }

void oCUIAnimPicture::_Register()
{
	if (m_bRegistered || GetDesktop() == nullptr || !IsVisibleRecursive())
		return;
	RegisterForUpdate(&oCUIAnimPicture::_Update);
	m_bRegistered = IsRegisteredForUpdate();
}

void oCUIAnimPicture::_Unregister()
{
	if (!m_bRegistered)
		return;
	UnregisterForUpdate(&oCUIAnimPicture::_Update, nullptr);
	m_bRegistered = false;
}

void oCUIAnimPicture::StartAutoPlay()
{
	if (m_bAutoPlay)
		return;
	_Register();
	m_bAutoPlay = true;
}

void oCUIAnimPicture::StopAutoPlay()
{
	if (!m_bAutoPlay)
		return;
	_Unregister();
	m_bAutoPlay = false;
}

void oCUIAnimPicture::_Update(oSTime const& time)
{
	float const duration = m_oSequence.GetDuration();
	if (m_bReverse)
	{
		// Resting at 0 is not reaching it again: the handler runs once.
		bool const wasAtStart = m_fTime <= 0.f;
		m_fTime -= time.m_fDelta;
		if (m_fTime < 0.f || (m_fTime == 0.f && !wasAtStart))
		{
			m_fTime = 0.f;
			if (!wasAtStart && m_oEndHandler.IsValid())
				m_oEndHandler.Call(*this);
		}
		return;
	}
	m_fTime += time.m_fDelta;
	if (m_fTime < 0.f)
	{
		m_fTime = 0.f;
		if (m_oEndHandler.IsValid())
			m_oEndHandler.Call(*this);
	}
	else if (m_fTime > duration)
	{
		uint32_t const frames = m_oSequence.m_uEndFrame - m_oSequence.m_uStartFrame + 1;
		uint32_t const loop = m_oSequence.m_uLoopStartFrame > m_oSequence.m_uStartFrame ? m_oSequence.m_uLoopStartFrame - m_oSequence.m_uStartFrame + 1 : 1;
		m_fTime = duration > 0.f ? duration * float(std::min(loop, frames)) / float(frames) : 0.f;
		if (m_oEndHandler.IsValid())
			m_oEndHandler.Call(*this);
	}
}

void oCUIAnimPicture::Draw(oCUiDrawer& drawer)
{
	m_oInput.Draw(drawer, m_oSequence, m_fTime, oWithAlpha(m_oColor, GetAlphaRecursive()), drawer.GetClientOrigin(), GetClientSize());
}

void oCUIAnimPicture::OnParentChanged()
{
	oCUIWindow::OnParentChanged();
	if (GetParent() == nullptr)
		StopAutoPlay();
}

void oCUIAnimPicture::OnDesktopChanged(oCUIDesktop* previous)
{
	oCUIWindow::OnDesktopChanged(previous);
	// The window tree took the call off the old desktop's signal.
	m_bRegistered = IsRegisteredForUpdate();
	if (m_bAutoPlay)
		_Register();
}

void oCUIAnimPicture::OnDestroying()
{
	oCUIWindow::OnDestroying();
	StopAutoPlay();
}

void oCUIAnimPicture::OnVisibilityChanged()
{
	oCUIWindow::OnVisibilityChanged();
	if (!m_bAutoPlay)
		return;
	if (IsVisibleRecursive())
	{
		m_fTime = 0.f;
		_Register();
	}
	else
		_Unregister();
}
