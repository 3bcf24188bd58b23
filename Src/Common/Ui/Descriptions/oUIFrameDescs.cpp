/*
 * Stores, loads and builds a split-picture frame, a straight gauge and a circular gauge. The frame
 * draws its look from a style found by name or from its own, while the gauges own their textures
 * and colours directly. Registration requests the textures and unregistration releases them, with
 * the base class registered first and unregistered last. Create2dElement copies the settings into
 * a new widget, so later changes to a description show up in the next widget built; the frame's
 * border is the exception and is recomputed on each layout.
 */
#include "Ui/Descriptions/oUIFrameDescs.h"

#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIPicture.h"

void oCUISplitPictureDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("2d Split Picture");
	meta.SetIcon("Editor/Icon/2dPicture.png");
}
void oCUIGaugeDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Gauge");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
void oCUICircularGaugeDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Circular Gauge");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
oREGISTER_CLASS(oCUISplitPictureDesc)
oREGISTER_CLASS(oCUIGaugeDesc)
oREGISTER_CLASS(oCUICircularGaugeDesc)

namespace
{
	// The count has to match the caller's array, and also fixes how many references the stored
	// data holds: three for the straight gauge, two for the circular one.
	bool oSerializeFrameTextures(oISerializer& s, oCTResourceRef<oCTexture>* textures, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
			if (!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, textures[i], nullptr))
				return false;
		return true;
	}

	void oRequestFrameTextures(oCTResourceRef<oCTexture>* textures, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
			o2dLoadUiTexture(textures[i]);
	}

	void oReleaseFrameTextures(oCTResourceRef<oCTexture>* textures, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
			textures[i].Unload();
	}

	// Gives null for a null window or one of another class, so the cast is made only after the
	// metaclass agrees.
	template <class T>
	T* oWindowAs(oCUIWindow* window)
	{
		oIMetaClass const* meta = window ? window->GetMetaClass() : nullptr;
		return meta && meta->IsKindOf(*oCTRegisterClass<T>::MetaClass()) ? static_cast<T*>(window) : nullptr;
	}
} // namespace

// --- split picture ---------------------------------------------------------------------------

bool oCUISplitPictureDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	float dropped = 0.f;
	// The trailing float is written as 0 and ignored on load, but it still has its place in the
	// layout.
	if (minor >= 3)
		return s.Serialize(static_cast<oISerializable&>(m_oSplitPictureStyle), nullptr) && s.Serialize(m_sSplitPictureStyleName, nullptr) &&
			   s.Serialize(dropped, nullptr);
	// The look was the description's own then; the style keeps its other defaults.
	oCUISplitPictureStyle& style = m_oSplitPictureStyle;
	// Older layouts grow from the front: minor 0 has just the float and the border, minor 1 puts a
	// texture before them and minor 2 a split point after the texture.
	if ((minor >= 1 && !oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, style.m_oTexture, nullptr)) ||
		(minor >= 2 && !oSTSerialize<oCInt2>::Serialize(s, style.m_i2Split, nullptr)) || !s.Serialize(dropped, nullptr) || !style.m_oBorder.Serialize(s))
		return false;
	// The style's own Serialize, which requests the texture after a load, is not used on this
	// path, so the request is made here.
	style._LoadTexture();
	return true;
}

void oCUISplitPictureDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	m_oSplitPictureStyle.OnGameRegister();
}

void oCUISplitPictureDesc::OnGameUnregister()
{
	m_oSplitPictureStyle.OnGameUnregister();
	oC2dElementDesc::OnGameUnregister();
}

// Searched anew on each call, with the frame's own style as fallback when the name is empty or not
// found. Building and layout both ask here, so they follow the same rule.
oCUISplitPictureStyle const& oCUISplitPictureDesc::GetCurrentSplitPictureStyle() const
{
	if (!m_sSplitPictureStyleName.IsEmpty())
		if (oCUISplitPictureStyle const* named = oC2dElementStyleMgr::Grab().FindStyleT<oCUISplitPictureStyle>(m_sSplitPictureStyleName))
			return *named;
	return m_oSplitPictureStyle;
}

oCUISplitPicture* oCUISplitPictureDesc::_GetSplitPicture() const { return oWindowAs<oCUISplitPicture>(m_pWindow); }

oCUIWindow* oCUISplitPictureDesc::Create2dElement(oCUIWindow& parent)
{
	oCUISplitPicture* picture = oNew<oCUISplitPicture>();
	parent.AddChild(*picture);
	_SetElementFlags(*picture, false);
	oCUISplitPictureStyle const& style = GetCurrentSplitPictureStyle();
	// Without a usable texture the picture is still added and returned, just with none of these
	// settings, so the element keeps its window.
	if (oCTexture* texture = style.GetUsableTexture())
	{
		oCInt2 const size(int32_t(texture->GetWidth()), int32_t(texture->GetHeight()));
		picture->SetTexture(oCTResourcePtr<oCTexture>(texture));
		// The second pair is what remains beyond the split point: a 64 by 32 texture split at (20,
		// 10) passes (44, 22).
		picture->SetSplits(style.m_i2Split, size - style.m_i2Split);
		picture->SetRepeatCounts(style.m_u2Repeat);
		picture->SetColor(style.m_cColor);
	}
	return picture;
}

void oCUISplitPictureDesc::UpdateWindowsRect(oCIntRect const& reference)
{
	oC2dElementDesc::UpdateWindowsRect(reference);
	// The border can depend on the element's own rectangle, which the base call has to update
	// first; that is why it is not set in Create2dElement.
	if (oCUISplitPicture* picture = _GetSplitPicture())
		picture->SetBorder(GetCurrentSplitPictureStyle().m_oBorder.ComputeLocalCoord(reference, picture->GetRect()));
}

// --- gauge ---------------------------------------------------------------------------------------

bool oCUIGaugeDesc::Serialize(oISerializer& s)
{
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	if (!oC2dElementDesc::Serialize(s) || !oSerializeFrameTextures(s, m_aoTextures, 3))
		return false;
	// The version test sits in the loop condition, so data before minor 2 reads no colours and
	// leaves them as they are, white by default.
	for (unsigned i = 0; minor >= 2 && i < 3; ++i)
		if (!oSTSerialize<oCColor>::Serialize(s, m_acColors[i], nullptr))
			return false;
	if (minor >= 3 && (!s.Serialize(m_uDirection, nullptr) || !s.Serialize(m_bCut, nullptr)))
		return false;
	// Brings a stored direction outside the enum, say 9, back to left to right. Saving writes the
	// member unchanged.
	if (!s.IsSaving() && m_uDirection >= oEUIGaugeDirection::Count)
		m_uDirection = oEUIGaugeDirection::LeftToRight;
	return true;
}

void oCUIGaugeDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	oRequestFrameTextures(m_aoTextures, 3);
}

void oCUIGaugeDesc::OnGameUnregister()
{
	oReleaseFrameTextures(m_aoTextures, 3);
	oC2dElementDesc::OnGameUnregister();
}

oCUIWindow* oCUIGaugeDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIGauge* gauge = oNew<oCUIGauge>();
	parent.AddChild(*gauge);
	_SetElementFlags(*gauge, false);
	for (unsigned i = 0; i < 3; ++i)
	{
		gauge->SetTexture(oEUIGaugeTexture::Type(i), m_aoTextures[i].m_pResource);
		gauge->SetColor(oEUIGaugeTexture::Type(i), m_acColors[i]);
	}
	// Checked again because the member is public and can be set without going through a load.
	gauge->SetDirection(oEUIGaugeDirection::Type(m_uDirection < oEUIGaugeDirection::Count ? m_uDirection : 0));
	gauge->SetCut(m_bCut);
	return gauge;
}

// --- circular gauge ------------------------------------------------------------------------------

oCUICircularGaugeDesc::oCUICircularGaugeDesc()
{
	// White keys at both ends give a new gauge a defined, untinted ramp before one is loaded or
	// edited.
	m_oColorRamp.SetOrInsertAt(0.f, oColors::White);
	m_oColorRamp.SetOrInsertAt(1.f, oColors::White);
}

bool oCUICircularGaugeDesc::Serialize(oISerializer& s)
{
	// There are no version gates here, so a field added to this chain needs a raised minor and a
	// gate for existing data to stay readable.
	return oC2dElementDesc::Serialize(s) && oSerializeFrameTextures(s, m_aoTextures, 2) && oSTSerialize<oCColorRamp>::Serialize(s, m_oColorRamp, nullptr);
}

void oCUICircularGaugeDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	oRequestFrameTextures(m_aoTextures, 2);
}

void oCUICircularGaugeDesc::OnGameUnregister()
{
	oReleaseFrameTextures(m_aoTextures, 2);
	oC2dElementDesc::OnGameUnregister();
}

oCUIWindow* oCUICircularGaugeDesc::Create2dElement(oCUIWindow& parent)
{
	oCUICircularGauge* gauge = oNew<oCUICircularGauge>();
	parent.AddChild(*gauge);
	_SetElementFlags(*gauge, false);
	// The array index is used directly as the widget's texture slot, so the order of m_aoTextures
	// has to follow the enum.
	for (unsigned i = 0; i < 2; ++i)
		gauge->SetTexture(oEUICircularGaugeTexture::Type(i), m_aoTextures[i].m_pResource);
	gauge->SetColorRamp(m_oColorRamp);
	gauge->SetClockwise(m_bClockwise);
	return gauge;
}
