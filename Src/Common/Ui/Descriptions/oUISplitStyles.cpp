/*
 * Holds the shared looks of split pictures and scroll bars, and the helper that loads UI textures
 * for styles and element descriptions alike. Each style reads its fields in stored order, gated by
 * minor version, and requests its textures once a load succeeds. The descriptions then take
 * textures, corners and ratios from the style, using GetUsableTexture and ComputeSize to turn them
 * into something drawable.
 */
#include "Ui/Descriptions/oUISplitStyles.h"

#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

void oCUISplitPictureStyle::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("2d Split Texture Style");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
void oCUISplitScrollBarStyle::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Scrollbar Style");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
oREGISTER_CLASS(oCUISplitPictureStyle)
oREGISTER_CLASS(oCUISplitScrollBarStyle)

namespace
{
	bool oSerializeSplitTexture(oISerializer& s, oCTResourceRef<oCTexture>& ref)
	{
		return oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, ref, nullptr);
	}
} // namespace

// Brings the held texture into line with its reference: an empty reference unloads, one without a
// texture requests it, and one that has it is left alone. That makes it fine to call after
// loading, on registration and after edits.
void o2dLoadUiTexture(oCTResourceRef<oCTexture>& ref)
{
	if (ref.IsEmpty())
		ref.Unload();
	else if (ref.Get() == nullptr)
		ref.m_pResource = oCTexture::Request(ref, oCRscRequest(oCTexture::RqUi));
}

// --- split picture ---------------------------------------------------------------------------

bool oCUISplitPictureStyle::Serialize(oISerializer& s)
{
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	// Repeat counts arrive with minor 2 and the colour with minor 3; older data leaves those
	// members at their current values.
	if (!oI2dElementStyle::Serialize(s) || !oSerializeSplitTexture(s, m_oTexture) || !oSTSerialize<oCInt2>::Serialize(s, m_i2Split, nullptr) ||
		!m_oBorder.Serialize(s) || (minor >= 2 && !oSTSerialize<oCUInt2>::Serialize(s, m_u2Repeat, nullptr)) ||
		(minor >= 3 && !oSTSerialize<oCColor>::Serialize(s, m_cColor, nullptr)))
		return false;
	if (!s.IsSaving())
		_LoadTexture();
	return true;
}

void oCUISplitPictureStyle::_LoadTexture() { o2dLoadUiTexture(m_oTexture); }

// Hands out a texture only when it is loaded, is not the default one and has a real size, so a
// caller can compute splits from its dimensions after a single null test.
oCTexture* oCUISplitPictureStyle::GetUsableTexture() const
{
	oCTexture* texture = m_oTexture.Get();
	bool const usable = texture != nullptr && texture->GetResourceState() == oIResource::ELoadState::Loaded && !texture->IsDefaultLoaded() &&
						texture->GetWidth() > 0 && texture->GetHeight() > 0;
	return usable ? texture : nullptr;
}

// --- scroll bar --------------------------------------------------------------------------------

bool oCUISplitScrollBarStyle::Serialize(oISerializer& s)
{
	if (!oI2dElementStyle::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	if (minor < 1)
	{
		// The first layout described one part only; nothing of it carries over.
		oCTResourceRef<oCTexture> texture;
		oCInt2 corner;
		oC2dElemCoord a, b;
		float f = 0.f;
		oCUInt2 modes;
		oCColor colour;
		int i = 0;
		bool flag = false;
		// Reads the whole old layout into locals, so that whatever follows in the stream starts at
		// the right place. The members are untouched, hence no texture request on this path.
		return oSerializeSplitTexture(s, texture) && oSTSerialize<oCInt2>::Serialize(s, corner, nullptr) && a.Serialize(s) && b.Serialize(s) &&
			   s.Serialize(f, nullptr) && oSTSerialize<oCUInt2>::Serialize(s, modes, nullptr) && oSTSerialize<oCColor>::Serialize(s, colour, nullptr) &&
			   s.Serialize(i, nullptr) && s.Serialize(flag, nullptr);
	}
	bool ok = s.Serialize(m_uDirection, nullptr) && s.Serialize(m_bFlag, nullptr) && s.Serialize(m_bScreenRelative, nullptr) &&
			  s.Serialize(m_fThicknessRatio, nullptr) && s.Serialize(m_fStepRatio, nullptr) && s.Serialize(m_bFixedCursor, nullptr) &&
			  s.Serialize(m_bCursorSizeInPixels, nullptr) && s.Serialize(m_fCursorSize, nullptr);
	// Stored array by array, not part by part: all textures, then all colours, and so on. Merging
	// these loops would change the layout. Testing ok in each condition stops at the first
	// failure.
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = oSerializeSplitTexture(s, m_aoTextures[i]);
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = oSTSerialize<oCColor>::Serialize(s, m_acColors[i], nullptr);
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = oSTSerialize<oCInt2>::Serialize(s, m_ai2Corners[i], nullptr);
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = m_aoBorders[i].Serialize(s);
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = m_aoSecondCoords[i].Serialize(s);
	// The spare values take up room in the stored layout, so they are read and written like the
	// rest.
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = s.Serialize(m_afSpare[i], nullptr);
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = oSTSerialize<oCUInt2>::Serialize(s, m_au2SliceModes[i], nullptr);
	for (unsigned i = 0; ok && i < c_uPartCount; ++i)
		ok = s.Serialize(m_abSpare[i], nullptr);
	// Minor 1 data ends with the hide-bar flag; split drawing joins in minor 2 and scroll speed in
	// minor 3.
	ok = ok && s.Serialize(m_bEndAnchored, nullptr) && s.Serialize(m_bHideBar, nullptr) && (minor < 2 || s.Serialize(m_bSplitDrawing, nullptr)) &&
		 (minor < 3 || s.Serialize(m_fScrollSpeed, nullptr));
	if (ok && !s.IsSaving())
		_LoadTextures();
	return ok;
}

void oCUISplitScrollBarStyle::_LoadTextures()
{
	for (oCTResourceRef<oCTexture>& texture : m_aoTextures)
		o2dLoadUiTexture(texture);
}

void oCUISplitScrollBarStyle::OnGameRegister() { _LoadTextures(); }

void oCUISplitScrollBarStyle::OnGameUnregister()
{
	for (oCTResourceRef<oCTexture>& texture : m_aoTextures)
		texture.Unload();
}

// A reference of 800 with a ratio of 0.025 gives 20 pixels. Negative ratios are not clamped here,
// so a caller needing an unsigned size has to do that itself.
int32_t oCUISplitScrollBarStyle::ComputeSize(float reference, float ratio) { return o2dRound(reference * ratio); }
