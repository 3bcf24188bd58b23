/*
 * Shows a text or a picture in a UI window while a cinematic block runs. Entering has the derived
 * class build the window, Update sets its opacity and places it again, and Exiting destroys it.
 * The base owns the single window pointer, which is null when no window could be made, so the
 * methods that use it test it first. Text tables, fonts and textures are requested in LoadData,
 * which has to run before Entering for them to appear.
 */
#include "CinematicGame/Screen/o2dElementCineBlocs.h"

#include <cmath>

#include "CinematicGame/Screen/oCineScreenLayers.h"
#include "Kernel/Runtime/oConsole.h"
#include "Localization/oLocalSentence.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

// --- base -------------------------------------------------------------------------------------

void oICineBloc2dElement::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("2d cinematic bloc");
	meta.SetVersion(oCVersion(1, 2));
}
oREGISTER_CLASS(oICineBloc2dElement)

// The copy has no window of its own until it is entered.
oICineBloc2dElement::oICineBloc2dElement(oICineBloc2dElement const& other)
	: oICineBloc(other), m_fPosX(other.m_fPosX), m_fPosY(other.m_fPosY), m_fDuration(other.m_fDuration),
	  m_fFadeDuration(other.m_fFadeDuration), m_fSizeX(other.m_fSizeX), m_fSizeY(other.m_fSizeY), m_eHReference(other.m_eHReference),
	  m_eVReference(other.m_eVReference), m_eHPivot(other.m_eHPivot), m_eVPivot(other.m_eVPivot), m_bMustFitParent(other.m_bMustFitParent)
{}

oICineBloc2dElement::~oICineBloc2dElement() { _DestroyWindow(); }

bool oICineBloc2dElement::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !s.Serialize(m_fPosX, nullptr) || !s.Serialize(m_fPosY, nullptr) || !s.Serialize(m_fDuration, nullptr) ||
		!s.Serialize(m_fFadeDuration, nullptr))
		return false;
	// Saving writes the layout of minor 2, while loading follows the minor stored in the file. A
	// new field needs a higher number here and in StaticConstructor, and must be read after the
	// existing ones.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor == 0)
	{
		// The shift keeps the old anchor point: a stored 0.3 becomes -0.2, and the centre
		// reference adds 0.5 to give 0.3 again.
		m_eHReference = m_eVReference = m_eHPivot = m_eVPivot = oEGfxAlign::Center;
		m_fPosX -= 0.5f;
		m_fPosY -= 0.5f;
		return true;
	}
	if (!s.Serialize(m_fSizeX, nullptr) || !s.Serialize(m_fSizeY, nullptr) || !s.Serialize(m_eHReference, nullptr) ||
		!s.Serialize(m_eVReference, nullptr) || !s.Serialize(m_eHPivot, nullptr) || !s.Serialize(m_eVPivot, nullptr))
		return false;
	// A minor-1 file ends before this flag, so the member keeps the value it had.
	return minor < 2 || s.Serialize(m_bMustFitParent, nullptr);
}

bool oICineBloc2dElement::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oICineBloc::OnLoadingChangedClassHierarchy(info))
		return true;
	if (info.m_oVersion != oSClassInfo(1, 0))
		return false;
	return info.HandleClassNameChange("oCCineBloc2dElement", ClassName());
}

// With a duration of 2 and a fade of 0.5, t = 0.25 gives 1 - 0.25 / 0.5 = 0.5, t = 1 gives 1, and
// t = 1.75 gives 1 - 0.25 / 0.5 = 0.5.
float oICineBloc2dElement::ComputeOpacity(float t) const
{
	float const d = GetDuration(), f = m_fFadeDuration;
	if (t > d - f)
		return 1.f - (t - (d - f)) / f;
	if (t < f)
		return 1.f - (f - t) / f;
	return 1.f;
}

// Overwrites the window pointer without destroying what it pointed to, so callers run
// _DestroyWindow first. Without a desktop or an element the pointer ends up null.
void oICineBloc2dElement::_CreateWindow(float opacity)
{
	oCUIDesktop* desktop = oCineUiDesktop0();
	if (desktop == nullptr)
		return;
	m_pWindow = Create2dElement(*desktop);
	if (m_pWindow == nullptr)
		return;
	m_pWindow->SetAlphaWhenVisible(opacity);
	_ReplaceWnd(true);
}

void oICineBloc2dElement::_DestroyWindow()
{
	if (m_pWindow)
		m_pWindow->DestroyAndDelete();
	// Resetting the pointer lets Entering, Exiting and the destructor each call this, whether or
	// not a window exists.
	m_pWindow = nullptr;
}

void oICineBloc2dElement::RebuildWindow()
{
	if (m_pWindow == nullptr)
		return;
	// Read before the window is destroyed, so that a setter called in the middle of a fade does
	// not make the element jump to full opacity.
	float const opacity = m_pWindow->GetAlphaWhenVisible();
	_DestroyWindow();
	_CreateWindow(opacity);
}

void oICineBloc2dElement::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	// A block entered again without an exit would otherwise lose its pointer to the earlier
	// window.
	_DestroyWindow();
	_CreateWindow(1.f);
}

void oICineBloc2dElement::Update(oSTime const& time)
{
	oICineBloc::Update(time);
	if (m_pWindow == nullptr)
		return;
	float const opacity = ComputeOpacity(time.m_fCurrent);
	// A fade of 0 at the block's very end divides 0 by 0: fully shown.
	m_pWindow->SetAlphaWhenVisible(std::isnan(opacity) ? 1.f : opacity);
	_ReplaceWnd(true);
}

void oICineBloc2dElement::Exiting(oSTime const& time)
{
	_DestroyWindow();
	oICineBloc::Exiting(time);
}

// Sizes the window first and then positions it, because the pivot offset depends on the final
// width and height.
void oICineBloc2dElement::_ReplaceWnd(bool allowFit)
{
	oCUIWindow* w = m_pWindow;
	oCUIWindow* p = w ? w->GetParent() : nullptr;
	if (p == nullptr)
		return;
	// Converting a NaN or an infinity to int is undefined, so these values must not reach the
	// casts below. The error is reported only while the window is still visible, which keeps it
	// from repeating at each update.
	if (!std::isfinite(m_fSizeX) || !std::isfinite(m_fSizeY) || !std::isfinite(m_fPosX) || !std::isfinite(m_fPosY))
	{
		if (w->IsVisible())
			oReportError("Cinematic", "a 2d block has a size or position that is not a number: its window stays hidden");
		w->HideRightNow();
		return;
	}
	// Taken before either side is resized, since it describes the current shape. A height of 0
	// counts as an aspect of 1 to avoid the division.
	float const aspect = w->GetHeight() != 0 ? float(w->GetWidth()) / float(w->GetHeight()) : 1.f;
	// With only a width given, the height follows the aspect: a 400 by 100 window at m_fSizeX 0.5
	// in a parent 1000 wide becomes 500 by 125.
	if (m_fSizeX != 0.f)
	{
		w->SetWidth(int(m_fSizeX * float(p->GetWidth())));
		if (m_fSizeY == 0.f)
			w->SetHeight(int(float(w->GetWidth()) / aspect));
	}
	// When both fractions are set, each side follows its own and the aspect is not kept. When both
	// are 0 the window keeps its size.
	if (m_fSizeY != 0.f)
	{
		w->SetHeight(int(m_fSizeY * float(p->GetHeight())));
		if (m_fSizeX == 0.f)
			w->SetWidth(int(aspect * float(w->GetHeight())));
	}
	oCUIMargin const& m = p->GetClientMargin();
	float const clientW = float(p->GetWidth() - m.m_iLeft - m.m_iRight);
	float const clientH = float(p->GetHeight() - m.m_iTop - m.m_iBottom);
	// With a client width of 1000, a centre reference, m_fPosX 0.1 and a centre pivot on a window
	// 200 wide, x is 600 - 100 = 500.
	int x = int((AlignValue(m_eHReference) + m_fPosX) * clientW) - int(AlignValue(m_eHPivot) * float(w->GetWidth()));
	int const y = int((AlignValue(m_eVReference) + m_fPosY) * clientH) - int(AlignValue(m_eVPivot) * float(w->GetHeight()));
	if (m_bMustFitParent && allowFit && x < 0)
	{
		// The element gets the chance to shrink its content before the window itself is fitted to
		// the parent.
		OnSizeProblems(p->GetRect().m_i2Size);
		w->FitToParentWidth();
		x = 0;
	}
	w->SetPosition(x, y);
}

// --- text -------------------------------------------------------------------------------------

void oCCineBloc2dText::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("2d text cinematic bloc");
	meta.SetVersion(oCVersion(1, 2));
}
oREGISTER_CLASS(oCCineBloc2dText)

oCCineBloc2dText::oCCineBloc2dText(oCCineBloc2dText const& other)
	: oICineBloc2dElement(other), m_sText(other.m_sText), m_fTextZoom(other.m_fTextZoom), m_oColor(other.m_oColor),
	  m_uSentenceIndex(other.m_uSentenceIndex)
{
	// Only the references are copied. The loaded table and font stay empty, so the copy needs its
	// own LoadData before it can show them.
	m_rLocalText = other.m_rLocalText;
	m_rFont = other.m_rFont;
}

bool oCCineBloc2dText::Serialize(oISerializer& s)
{
	if (!oICineBloc2dElement::Serialize(s) || !s.Serialize(m_sText, nullptr) || !s.Serialize(m_fTextZoom, nullptr) ||
		!oSTSerialize<oCColor>::Serialize(s, m_oColor, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Files of minor 0 hold neither a table nor an index, so the plain m_sText remains the source
	// of the text.
	if (minor >= 1 && (!oSTSerialize<oCResourceRef>::Serialize(s, m_rLocalText, nullptr) || !s.Serialize(m_uSentenceIndex, nullptr)))
		return false;
	return minor < 2 || oSTSerialize<oCResourceRef>::Serialize(s, m_rFont, nullptr);
}

void oCCineBloc2dText::LoadData()
{
	oICineBloc2dElement::LoadData();
	if (!m_rLocalText.IsEmpty())
		m_pLocalText = oCLocalText::Request(m_rLocalText, oCRscRequest());
	if (!m_rFont.IsEmpty())
		m_pFont = oCFont::Request(m_rFont, oCRscRequest());
}

void oCCineBloc2dText::UnloadData()
{
	m_pLocalText = oCTResourcePtr<oCLocalText>();
	m_pFont = oCTResourcePtr<oCFont>();
	oICineBloc2dElement::UnloadData();
}

// An empty table reference is the normal case for plain text and reports nothing. Once a table is
// set, m_sText is no longer used here, even if the table fails.
oCTString<char> oCCineBloc2dText::GetShownText() const
{
	if (m_rLocalText.IsEmpty())
		return m_sText;
	oCLocalText const* table = m_pLocalText.Get();
	oCTString<char> path;
	m_rLocalText.Format(path);
	if (table == nullptr || table->IsDefaultLoaded())
	{
		oReportError("Cinematic", "the text table %s is not loaded: a 2d text shows a marker", path.GetPtr());
		return oCTString<char>(c_sLocalSentenceNotLoaded);
	}
	// The index counts from 0, so a table of 10 sentences accepts 0 to 9. The default 0 also fails
	// on an empty table.
	if (m_uSentenceIndex >= table->GetSentencesCount())
	{
		oReportError("Cinematic", "sentence %u is past the end of %s (%u sentences): a 2d text shows a marker", m_uSentenceIndex,
			path.GetPtr(), table->GetSentencesCount());
		return oCTString<char>(c_sLocalSentenceInvalid);
	}
	return table->GetSentence(m_uSentenceIndex);
}

// Appends to the name instead of replacing it. An unusable table or index falls back to m_sText
// without an error, unlike GetShownText.
void oCCineBloc2dText::BuildShortName(oCTString<char>& out) const
{
	oCLocalText const* table = m_pLocalText.Get();
	if (!m_rLocalText.IsEmpty() && table && !table->IsDefaultLoaded() && m_uSentenceIndex < table->GetSentencesCount())
		out += table->GetId(m_uSentenceIndex);
	else
		out += m_sText;
}

oCUIWindow* oCCineBloc2dText::Create2dElement(oCUIWindow& parent)
{
	// The text is read once, when the window is made. A later change to m_sText shows only after
	// RebuildWindow or a new entry.
	oCUILabel* label = parent.AddLabel(GetShownText(), false);
	if (label == nullptr)
		return nullptr;
	if (!m_rFont.IsEmpty() && m_pFont.Get())
		label->SetFont(m_pFont.Get());
	label->SetTextZoom(m_fTextZoom);
	label->SetTextColor(m_oColor);
	label->SetTextAlign(oEGfxAlign::Center, oEGfxAlign::Center);
	// The zoom and the font change the text's size: the label's follows.
	label->RecalcMinClientSize();
	return label;
}

void oCCineBloc2dText::OnSizeProblems(oCInt2 const& parentSize)
{
	oCUILabel* label = static_cast<oCUILabel*>(GetWindow());
	if (label && label->GetWidth() > parentSize.m_iX)
	{
		// A label 1500 wide in a parent of 1000 with m_fTextZoom 1.2 gets 1000 / 1500 * 1.2 = 0.8.
		// The member keeps 1.2, so a rebuilt window starts from the set zoom.
		label->SetTextZoom(float(parentSize.m_iX) / float(label->GetWidth()) * m_fTextZoom);
		label->RecalcMinClientSize();
	}
}

// --- picture ----------------------------------------------------------------------------------

void oCCineBloc2dPicture::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("2d text Cinematic picture");
	meta.SetVersion(oCVersion(1, 0));
	// Registered through the accessors and not the members, so that a change made by reflection
	// also reloads the texture or rebuilds the window.
	oREGISTER_PROPERTY(meta, oCCineBloc2dPicture, GetTexRef, SetTexRef, 38835361);
	oREGISTER_PROPERTY(meta, oCCineBloc2dPicture, GetZoom, SetZoom, 38835448);
}
oREGISTER_CLASS(oCCineBloc2dPicture)

oCCineBloc2dPicture::oCCineBloc2dPicture(oCCineBloc2dPicture const& other) : oICineBloc2dElement(other), m_fZoom(other.m_fZoom)
{
	m_rTexture = other.m_rTexture;
}

bool oCCineBloc2dPicture::Serialize(oISerializer& s)
{
	return oICineBloc2dElement::Serialize(s) && oSTSerialize<oCResourceRef>::Serialize(s, m_rTexture, nullptr) &&
		   s.Serialize(m_fZoom, nullptr);
}

// Drops the old texture first and stores the new one only after it passes the test, so an empty or
// failed reference leaves none and not the previous picture.
void oCCineBloc2dPicture::_LoadTexture()
{
	m_pTexture = oCTResourcePtr<oCTexture>();
	if (m_rTexture.IsEmpty())
		return;
	oCTResourcePtr<oCTexture> texture = oCTexture::Request(m_rTexture, oCRscRequest(oCTexture::RqUi));
	if (texture.Get() == nullptr || texture.Get()->IsDefaultLoaded())
	{
		oCTString<char> name;
		m_rTexture.Format(name);
		oReportError("Cinematic", "the picture %s does not load: its 2d block shows nothing", name.GetPtr());
		return;
	}
	m_pTexture = texture;
}

void oCCineBloc2dPicture::LoadData()
{
	oICineBloc2dElement::LoadData();
	_LoadTexture();
}

void oCCineBloc2dPicture::UnloadData()
{
	m_pTexture = oCTResourcePtr<oCTexture>();
	oICineBloc2dElement::UnloadData();
}

void oCCineBloc2dPicture::SetTexRef(oCResourceRef const& ref)
{
	m_rTexture = ref;
	// Before LoadData only the reference is kept, and LoadData requests the texture later. The
	// rebuild must follow the load, as the new window takes m_pTexture.
	if (IsDataLoaded())
		_LoadTexture();
	RebuildWindow();
}

oCUIWindow* oCCineBloc2dPicture::Create2dElement(oCUIWindow& parent)
{
	// A picture that did not load stays out rather than showing a blank box.
	if (m_pTexture.Get() == nullptr)
		return nullptr;
	oCUIPicture* picture = oNew<oCUIPicture>();
	parent.AddChild(*picture);
	picture->SetTexture(m_pTexture);
	oCUInt2 const size = m_pTexture.Get()->GetSize();
	picture->SetSize(int(size.m_uX), int(size.m_uY), true);
	// Scales the texture's own size: 256 by 128 at a zoom of 1.5 gives 384 by 192. Size fractions
	// set on the block replace this when the window is placed.
	if (m_fZoom != 1.f)
		picture->SetSize(int(float(picture->GetWidth()) * m_fZoom), int(float(picture->GetHeight()) * m_fZoom), true);
	return picture;
}
