/*
 * Shows a string as a mesh in the 3D scene. The component turns its text and font into a mesh,
 * puts it on a scene graph node in Build and takes it down in Unbuild; a change of text while
 * built runs both again. The game object owns the component, works out its zoom from a wanted size
 * and a maximum width, and passes its position and rotation on as a matrix. The zoom acts only in
 * that matrix, so a new zoom needs a new placement but no new mesh. Most of the component's scene
 * calls do nothing until it is built.
 */
#include "Game/Look/o3dTextGo.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Engine/App/oGame.h"
#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Look/oLookFinite.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	oCTStr<char> const c_sTextCptIcon("Editor/Icon/16-file-page.png", true, true);
	oCTStr<char> const c_s3dTextIcon("Editor/Icon/icon_3dtext.png", true, true);

	// Null when there is no render module, so callers must cope with having no font at all.
	oCFont const* oDefaultFont()
	{
		oIRenderModule const* render = oIRenderModule::GetSingleton();
		return render ? render->GetDefaultFont() : nullptr;
	}
	// 0 without a font.
	float oLineHeightOf(oCFont const* font) { return font ? font->GetLineHeightF() : 0.f; }
} // namespace

// --- oCGoCpt3dText ---------------------------------------------------------------------

void oCGoCpt3dText::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGoClassIcon::Set(meta, c_sTextCptIcon);
}
oREGISTER_CLASS(oCGoCpt3dText)

oCGoCpt3dText::oCGoCpt3dText() = default;

oCGoCpt3dText::~oCGoCpt3dText()
{
	// The node would destroy the embedded graphic object still on it.
	Unbuild();
	// The callback holds a pointer to this component, so it is dropped before the component goes
	// away.
	m_oSentence.GrabReloadedCall() = oCTCall1<oCLocalSentence const&>();
}

bool oCGoCpt3dText::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving uses the newest minor version, so the same checks describe both the written form and
	// what each older form lacks.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Read into a local, so a read that fails partway leaves m_fZoom as it was; when saving, it
	// carries the current zoom out.
	float storedZoom = m_fZoom;
	if (!s.Serialize(m_sText, "m_sText") || !s.Serialize(storedZoom, "m_fZoom") || !oSTSerialize<oCColor>::Serialize(s, m_oColor, "m_oColor") ||
		!oSTSerialize<oCTResourceRef<oCFont>>::Serialize(s, m_rFont, "m_rFont"))
		return false;
	if ((saving || m >= 1) && !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, "m_rMaterial"))
		return false;
	if ((saving || m >= 2) && !m_oSentence.Serialize(s, "m_oSentence"))
		return false;
	if ((saving || m >= 3) && !oSTSerialize<oCVec3>::Serialize(s, m_v3Offset, "m_v3Offset"))
		return false;
	if (saving)
		return true;
	// Kept as read: such a text is never placed, so it stays hidden.
	if (!oLookIsFinite(storedZoom) || !oLookIsFinite(m_v3Offset))
		oReportError("Game", "3D text '%s': zoom or offset is not finite; it is hidden", m_sText.GetPtr());
	m_fZoom = storedZoom;
	if (m <= 3)
	{
		// Old zooms were relative to the font's line: one line is now 1 unit.
		if (!m_rFont.IsEmpty() && !m_rFont.Get())
			oLoadTypedResourceRef(m_rFont);
		// The font is loaded first because GetFont falls back to the default font while m_rFont is
		// empty-handed, and that font's line may have another height. For a line of 20 the zoom
		// becomes 5, and SetMatrix then scales by 0.05, so 20 * 0.05 = 1 unit.
		float const line = oLineHeightOf(GetFont());
		if (line > 0.f)
			m_fZoom = 100.f / line;
	}
	return true;
}

oCTString<char> const& oCGoCpt3dText::GetText() const
{
	// A sentence with an id wins over the plain string, which serves only when there is none.
	if (m_oSentence.IsEmpty() || m_oSentence.GetId().IsEmpty())
		return m_sText;
	return m_oSentence.GetSentence();
}

oCFont const* oCGoCpt3dText::GetFont() const
{
	// A font given by code comes first, then the stored reference if loaded, then the default
	// font. The result can still be null.
	if (m_pGivenFont)
		return m_pGivenFont.Get();
	return m_rFont.Get() ? m_rFont.Get() : oDefaultFont();
}

void oCGoCpt3dText::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	// Comes before Build, which reads the text through GetText and may take it from the sentence.
	m_oSentence.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	m_oSentence.GrabReloadedCall() = oCTCall1<oCLocalSentence const&>(this, &oCGoCpt3dText::SentenceReloaded);
	Build();
}

void oCGoCpt3dText::OnGameUnregister()
{
	oCGoComponent::OnGameUnregister();
	Unbuild();
	// Unbuild returns early for a text that was never built, yet Build may have loaded the font
	// before giving up, so it is also released here.
	m_rFont.Unload();
	// Cleared before the sentence is unregistered, so that step can't call back and rebuild the
	// text.
	m_oSentence.GrabReloadedCall() = oCTCall1<oCLocalSentence const&>();
	m_oSentence.OnGameUnregister();
}

void oCGoCpt3dText::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGoComponent::GameCheck(type, report);
	if (type != oSGameCheck::EType(0) || m_oSentence.IsEmpty())
		return;
	oCTString<char> error;
	if (m_oSentence.GameCheck(error))
		return;
	oCTString<char> name;
	m_oSentence.BuildShortName(name);
	oCTString<char> text("Text ");
	text += name;
	text += " error : ";
	text += error;
	if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Warn, text, 0, GetOwnerGo()))
		entry->SetCategory(oGameReportCategories::LevelArt);
}

// Returns true only when this call built the text. An empty text, one already built, or a missing
// font or scene gives false.
bool oCGoCpt3dText::Build()
{
	// A copy, so the layout below works on one fixed string.
	oCTString<char> const text(GetText());
	if (!m_rMaterial.IsEmpty() && !m_rMaterial.Get())
		m_rMaterial.m_pResource = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
	if (!m_rFont.Get() && !m_rFont.IsEmpty())
		oLoadTypedResourceRef(m_rFont);
	if (text.IsEmpty() || m_bBuilt)
		return false;
	oCFont const* font = GetFont();
	oCGameScene* scene = GetScene();
	// Only the missing font is reported; without a scene the build is skipped silently.
	if (!font || !scene)
	{
		if (!font)
			oReportError("Game", "3D text '%s': no font to lay it out", text.GetPtr());
		return false;
	}
	m_pMeshBuffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData));
	m_pMesh = oCMesh::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pGeometry = oCGeometry::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	// A material from the stored reference is used as it is. The setup below applies only to the
	// fallback: blended, unlit and textured with the font's own texture.
	m_pMaterial = m_rMaterial.m_pResource;
	if (!m_pMaterial)
	{
		m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::DefaultMaterial));
		if (m_pMaterial)
		{
			m_pMaterial->Lock();
			m_pMaterial->SetAlphaMode(oCMaterial::AlphaMode::Blend);
			m_pMaterial->SetShaderName(oCTStrLiteral<char>("u_DiffuseVxColor"));
			m_pMaterial->m_oUnlit = oCTriBool(true);
			if (oCTextureShaderParam* diffuse = m_pMaterial->GrabParams().AddParamTexture(oCGfxId("u_diffuse")))
				diffuse->SetValue(font->GetTexturePtr());
			m_pMaterial->Unlock();
		}
	}
	if (!m_pMeshBuffer || !m_pMesh || !m_pGeometry)
	{
		Unbuild();
		return false;
	}
	m_pMeshBuffer->Lock();
	m_pMeshBuffer->m_uChannelMask = c_uTextChannelMask;
	// The colour goes into the layout here, while m_fZoom isn't read at all: SetMatrix applies it
	// to the node.
	font->BuildMesh(m_pMeshBuffer->GrabMeshes().GrabSingle(), text, oCFontDrawSettings(m_oColor, 1.f, -1.f, oSFontCharacterFallback::EType(0), nullptr));
	m_pMeshBuffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
	m_pMeshBuffer->Unlock();
	m_pMesh->Lock();
	m_pMesh->SetMeshBuffer(m_pMeshBuffer);
	m_pMesh->SetMaterial(m_pMaterial);
	m_pMesh->Unlock();
	m_pGeometry->Lock();
	m_pGeometry->_AddMesh(m_pMesh);
	m_pGeometry->Unlock();
	// The box must cover the mesh just added, since SetMatrix centres the text by the graphic's
	// bounds.
	m_pGeometry->RecomputeBBox();
	scene->GrabSceneGraph().AttachToRootNode(m_oNode);
	m_oNode.AttachObject(m_oGraphic);
	m_oGraphic.SetGeometry(m_pGeometry);
	m_bBuilt = true;
	return true;
}

void oCGoCpt3dText::Unbuild()
{
	if (!m_bBuilt)
		return;
	// Undoes Build from the inside out: the graphic lets go of the geometry and leaves the node
	// before the references to the geometry, mesh and buffer are dropped.
	m_oGraphic.RemoveGeometry();
	m_oNode.DetachObject(m_oGraphic);
	m_oNode.DetachFromParent();
	m_pGeometry.Clear();
	m_pMesh.Clear();
	m_pMeshBuffer.Clear();
	m_pMaterial.Clear();
	// Build loads the font again when it finds the reference unloaded, so rebuilding works after
	// this.
	m_rFont.Unload();
	m_bBuilt = false;
}

void oCGoCpt3dText::UpdateText(oCTStr<char> const& text)
{
	// While a sentence with an id is set, GetText still prefers it and this string stays unseen.
	// An unbuilt text only stores the string.
	m_sText = text;
	if (m_bBuilt)
	{
		Unbuild();
		Build();
	}
}

void oCGoCpt3dText::SentenceReloaded(oCLocalSentence const&)
{
	if (m_bBuilt)
	{
		Unbuild();
		Build();
	}
}

void oCGoCpt3dText::SetMatrix(oCMatrix4 const& matrix)
{
	if (!m_bBuilt)
		return;
	// Zoom is a percentage: 100 keeps the font's own units and 50 halves them.
	float const scale = m_fZoom / 100.f;
	// A placement no box survives: the text leaves the graph.
	if (!oLookIsFinite(scale) || !oLookIsFinite(matrix.GetTranslation()) || !oLookIsFinite(m_v3Offset))
	{
		m_oNode.SetVisible(false);
		return;
	}
	oCMatrix4 placed = matrix;
	// Scaling the three axis rows scales the text in its own frame; the translation is set
	// separately, so the zoom doesn't move the anchor point.
	oCVec3 const x = matrix.GetRow(0) * scale, y = matrix.GetRow(1) * scale, z = matrix.GetRow(2) * scale;
	placed.SetRow(0, x);
	placed.SetRow(1, y);
	placed.SetRow(2, z);
	oCBox3 const& local = m_oGraphic.GetLocalBounds();
	float const width = local.m_v3Max.m_fX - local.m_v3Min.m_fX, height = local.m_v3Max.m_fY - local.m_v3Min.m_fY;
	// Moves the text half its width back along x and half its height up along y, which centres a
	// layout that runs right and down from its origin. A box 4 wide and 2 high at zoom 100 shifts
	// by -2 and +1. The axes already hold the scale, so the shift follows the zoom, while the
	// offset is added unscaled and unrotated.
	placed.SetTranslation(matrix.GetTranslation() + x * (-width * 0.5f) + y * (height * 0.5f) + m_v3Offset);
	m_oNode.SetLocalMatrix(placed);
}

bool oCGoCpt3dText::AppendOneLine(oCTString<char>& out) const
{
	oCTString<char> const& text = GetText();
	// Line breaks become spaces, so "A\nB" is appended as "A B". False for an empty text tells
	// BuildShortName to use the base name.
	for (unsigned i = 0; i < text.GetLength(); ++i)
		out += text[i] == '\n' ? ' ' : text[i];
	return text.IsNotEmpty();
}

oCMatrix4 oCGoCpt3dText::ComputePlacement(oIGame* game, bool faceCamera, oCVec3 const& pos, oCQuaternion const& rot)
{
	oCMatrix4 matrix = oCMatrix4::Identity;
	// The inverted view matrix carries the camera's orientation, which turns the text to face it;
	// its translation is the camera's position and is replaced by pos below. Without a game the
	// given rotation is used.
	if (faceCamera && game)
		(game->IsFreeCamEnabled() ? game->GrabFreeCamera() : game->GrabGameCamera()).ComputeInvertedViewMatrix(matrix);
	else
		matrix.SetOrientation(rot);
	matrix.SetTranslation(pos);
	return matrix;
}

void oCGoCpt3dText::SetVisible(bool visible)
{
	if (m_bBuilt)
		m_oNode.SetVisible(visible);
}

void oCGoCpt3dText::GetWorldBox(oCBox3& box) const
{
	if (m_bBuilt)
	{
		box = m_oGraphic.GetWorldBounds();
		return;
	}
	// An unbuilt text still gets a box, 0.5 on each side around its owner: an owner at x = 1 gives
	// 0.75 to 1.25. Without an owner it sits at the origin.
	oCVec3 const p = GetOwnerGo() ? GetOwnerGo()->GetPos() : oCVec3(0.f, 0.f, 0.f);
	oCVec3 const half(0.25f, 0.25f, 0.25f);
	box = {p - half, p + half};
}

void oCGoCpt3dText::GetWorldOBox(oCOBox3& box) const
{
	if (m_bBuilt)
	{
		box.m_m4Transform = m_oNode.GetWorldTransform();
		box.m_b3Box = m_oGraphic.GetLocalBounds();
		return;
	}
	// The fallback box is already in world space, so it goes with the identity; the owner's
	// transform would apply the position twice.
	box.m_m4Transform = oCMatrix4::Identity;
	GetWorldBox(box.m_b3Box);
}

// --- oC3dTextGo --------------------------------------------------------------------------

void oC3dTextGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("3d text");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Build());
	oSGoClassIcon::Set(meta, c_s3dTextIcon);
}
oREGISTER_CLASS(oC3dTextGo)

oC3dTextGo::oC3dTextGo() : oIScheduleStep(c_iStepPriority, oCTStrLiteral<char>("Schedule step"))
{
	// The component is a member, not an allocation, so it is registered with the object here and
	// taken out again in the destructor.
	AddExistingComponent(m_oText, oCTStrLiteral<char>("Text"));
}

oC3dTextGo::~oC3dTextGo()
{
	// The scheduler refers to this object as a step, so it must let go before the object is
	// destroyed.
	if (oCScheduler* scheduler = GetScheduler())
		scheduler->RemoveStep(*this);
	RemoveComponent(m_oText);
}

bool oC3dTextGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The component comes first, and the conversion below depends on it: it needs the component's
	// zoom and font.
	if (!s.Serialize(static_cast<oISerializable&>(m_oText), "Text"))
		return false;
	bool dropped = false;
	// Minor 0 stored one more flag here. It is read to keep the following fields in line, then
	// discarded.
	if (!saving && m == 0 && !s.Serialize(dropped, nullptr))
		return false;
	if (!s.Serialize(m_bFaceCamera, "m_bFaceCamera"))
		return false;
	if ((saving || m >= 2) && (!s.Serialize(m_fMaxWidth, "m_fMaxWidth") || !s.Serialize(m_fSize, "m_fSize")))
		return false;
	if (saving)
		return true;
	if (!oLookIsFinite(m_fMaxWidth) || !oLookIsFinite(m_fSize))
		oReportError("Game", "3D text: size or maximum width is not finite; it is hidden");
	if (m <= 2)
	{
		// Up to minor 2 the component's zoom is the size, already converted by the component's own
		// reading where needed; a size read from minor 2 is overwritten.
		m_fSize = m_oText.GetZoom();
		// Old widths were in lines of the font; a font without a line keeps them.
		float const line = oLineHeightOf(m_oText.GetFont());
		// The same 100 / line factor as for old zooms: with a line of 20, a width of 3 lines
		// becomes 15.
		if (line > 0.f)
			m_fMaxWidth = 100.f / line * m_fMaxWidth;
	}
	m_v3Pos = m_v3InitialPos;
	m_qRot = m_qInitialRot;
	return true;
}

void oC3dTextGo::BuildShortName(oCTString<char>& out) const
{
	if (!m_oText.AppendOneLine(out))
		oCPosRotGo::BuildShortName(out);
}

float oC3dTextGo::_ComputeTextWidth(float scale) const
{
	// 0 without a font or text, which UpdateZoom takes as nothing to fit.
	oCFont const* font = m_oText.GetFont();
	oCTString<char> const& text = m_oText.GetText();
	return font && !text.IsEmpty() ? font->GetStringWidthF(text, scale) : 0.f;
}

void oC3dTextGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_v3Pos = m_v3InitialPos;
	m_qRot = m_qInitialRot;
	m_fTextWidth = _ComputeTextWidth(m_oText.GetZoom());
	UpdateZoom();
	if (m_bFaceCamera)
	{
		// Only a camera-facing text needs the step, as its orientation depends on a camera that
		// can move. The check keeps it from being added twice.
		if (!GetScheduler())
			oCMainScheduler::GetInstance().AddStep(*this);
	}
	else
		UpdateTextTransform();
}

void oC3dTextGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	if (oCScheduler* scheduler = GetScheduler())
		scheduler->RemoveStep(*this);
}

void oC3dTextGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	// Only an exact 0 counts as not set; UpdateZoom treats negative widths as no limit as well,
	// but they aren't reported.
	if (type != oSGameCheck::EType(0) || m_fMaxWidth != 0.f)
		return;
	oCTString<char> text;
	BuildShortName(text);
	text += " : Max width not set.";
	if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Warn, text, 0, this))
		entry->SetCategory(oGameReportCategories::LevelArt);
}

void oC3dTextGo::GameStart()
{
	oCPosRotGo::GameStart();
	m_v3Pos = m_v3InitialPos;
	m_qRot = m_qInitialRot;
}

void oC3dTextGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	m_oText.SetVisible(visible);
}

void oC3dTextGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	m_v3Pos = pos;
	// A camera-facing text isn't placed here, whereas SetPos and SetRot place it in either mode.
	if (!m_bFaceCamera)
		UpdateTextTransform();
}

void oC3dTextGo::SetInitialRot(oCQuaternion const& rot)
{
	oCPosRotGo::SetInitialRot(rot);
	m_qRot = rot;
	if (!m_bFaceCamera)
		UpdateTextTransform();
}

void oC3dTextGo::SetPos(oCVec3 const& pos)
{
	m_v3Pos = pos;
	UpdateTextTransform();
}

void oC3dTextGo::SetRot(oCQuaternion const& rot)
{
	m_qRot = rot;
	UpdateTextTransform();
}

void oC3dTextGo::UpdateZoom()
{
	float zoom = m_fSize;
	if (m_fMaxWidth > 0.f)
	{
		float const width1 = _ComputeTextWidth(1.f);
		// The width only ever shrinks the text. With a size of 100, a maximum of 300 and a width
		// of 6 at scale 1, the zoom becomes 300 / 6 = 50; with a maximum of 900 it would be 150,
		// so 100 stays. Testing width1 first avoids dividing by zero.
		if (width1 > 0.f && m_fMaxWidth / width1 < zoom)
			zoom = m_fMaxWidth / width1;
	}
	m_oText.SetZoom(zoom);
	// Must follow SetZoom, because the zoom reaches the node only through the matrix.
	UpdateTextTransform();
	// Measured again with the final zoom, so the kept width matches what is shown.
	m_fTextWidth = _ComputeTextWidth(m_oText.GetZoom());
}

void oC3dTextGo::UpdateTextTransform() { m_oText.SetMatrix(oCGoCpt3dText::ComputePlacement(GetGame(), m_bFaceCamera, m_v3Pos, m_qRot)); }
