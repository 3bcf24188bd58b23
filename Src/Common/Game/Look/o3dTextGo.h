#pragma once
// Text shown as geometry in the level.
//
//     oCGoCpt3dText   a component that lays a literal or localized text out
//                     with a font (the render module's default without one)
//                     into a blended mesh on a node of its own, placed at a
//                     matrix its owner gives, scaled by zoom / 100 and
//                     centred on the anchor
//     oC3dTextGo      the placed object around one component ("Text"): it
//                     fits the text into a maximum width and, when asked to
//                     face the camera, turns it every frame from a step of
//                     the main scheduler (priority 201)
//
//     oC3dTextGo* sign = oNew<oC3dTextGo>();
//     sign->GrabText().UpdateText(oCTStrLiteral<char>("Gate"));
//     sign->m_fMaxWidth = 200.f;               // hundredths: the line fits in 2 m
//     sign->m_bFaceCamera = true;
//     level.AddGameObject(*sign);
//
// Fixed texts are placed once at registration and again when moved. Old
// files store the zoom against the font's line height; a font whose line
// height is 0 keeps what was stored. Main thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Game/Objects/oPosRotGo.h"
#include "Localization/oLocalSentence.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Threading/oScheduler.h"

class oCGeometry;
class oCMesh;
class oCMeshBuffer;

class oCGoCpt3dText : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCpt3dText, oCGoComponent, 0x64544C6)
public:
	static constexpr unsigned c_uMinor = 4;
	// The vertex data a text mesh uploads.
	static constexpr unsigned c_uTextChannelMask = 0x2F;

	oCGoCpt3dText();
	~oCGoCpt3dText() override;
	oCGoCpt3dText(oCGoCpt3dText const&) = delete;
	oCGoCpt3dText& operator=(oCGoCpt3dText const&) = delete;

	bool Serialize(oISerializer& s) override;
	// The sentence registers (its reload rebuilds), then the mesh is built.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// First check type: "Text {0} error : {1}" for a sentence that fails its check.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;

	// The localized sentence when it names a text and a row, else the literal text.
	oCTString<char> const& GetText() const;
	// The text with its line feeds as blanks, appended; false (nothing
	// appended) for an empty text. The owners' short names.
	bool AppendOneLine(oCTString<char>& out) const;
	// Stores the literal text; a built text is built again.
	void UpdateText(oCTStr<char> const& text);
	// Taken at the next SetMatrix.
	void SetZoom(float zoom) { m_fZoom = zoom; }
	float GetZoom() const { return m_fZoom; }
	// The axes scaled by zoom / 100, the text centred on the translation
	// plus the offset; nothing until built.
	void SetMatrix(oCMatrix4 const& matrix);
	// The placement of a text at pos: turned to the camera the game renders
	// with (its free camera while enabled) when facing and a game is given,
	// else by rot.
	static oCMatrix4 ComputePlacement(oIGame* game, bool faceCamera, oCVec3 const& pos, oCQuaternion const& rot);
	void SetVisible(bool visible);
	void GetWorldBox(oCBox3& box) const;
	void GetWorldOBox(oCOBox3& box) const;
	void SentenceReloaded(oCLocalSentence const&);
	// The given font, else the loaded one, else the render module's default
	// (null without one).
	oCFont const* GetFont() const;
	// A font of the caller's, used before the reference (a generated one).
	void SetFont(oCTResourcePtr<oCFont> const& font) { m_pGivenFont = font; }

	bool Build();
	void Unbuild();
	bool IsBuilt() const { return m_bBuilt; }
	oCGraphic3dObject const& GetGraphicObject() const { return m_oGraphic; }
	oCMatrix3dGraphNode const& GetNode() const { return m_oNode; }
	oCTResourcePtr<oCMeshBuffer> const& GetMeshBuffer() const { return m_pMeshBuffer; }
	oCTResourcePtr<oCMaterial> const& GetMaterial() const { return m_pMaterial; }

	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	oCTResourceRef<oCFont> m_rFont;
	oCTResourceRef<oCMaterial> m_rMaterial;
	oCVec3 m_v3Offset = oCVec3(0.f, 0.f, 0.f);
	oCTString<char> m_sText;
	oCLocalSentence m_oSentence;

private:
	oCTResourcePtr<oCFont> m_pGivenFont;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCTResourcePtr<oCMesh> m_pMesh;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	bool m_bBuilt = false;
	oCGraphic3dObject m_oGraphic;
	oCMatrix3dGraphNode m_oNode;
	float m_fZoom = 1.f;
};

class oC3dTextGo : public oCPosRotGo, public oIScheduleStep
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTextGo, oCPosRotGo, 0x64543A1)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr int c_iStepPriority = 201;

	oC3dTextGo();
	~oC3dTextGo() override;
	oC3dTextGo(oC3dTextGo const&) = delete;
	oC3dTextGo& operator=(oC3dTextGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	// The shown text, line feeds as spaces; the game object's without text.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// First check type: "{} : Max width not set." when the width is 0.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void SetVisible(bool visible) override;
	void GetWorldOBox(oCOBox3& box) const override { m_oText.GetWorldOBox(box); }
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_v3Pos; }
	void SetPos(oCVec3 const& pos) override;
	oCQuaternion GetRot() const override { return m_qRot; }
	void SetRot(oCQuaternion const& rot) override;
	void StepRun(oSTime const&) override { UpdateTextTransform(); }

	// Rebuilt at once at the zoom it had.
	void Sc_SetText(char const* text) { m_oText.UpdateText(oCTStr<char>(text ? text : "")); }
	// The zoom that fits the text into the maximum width, then the placement.
	void UpdateZoom();
	void UpdateTextTransform();

	oCGoCpt3dText& GrabText() { return m_oText; }
	oCGoCpt3dText const& GetText() const { return m_oText; }
	float GetTextWidth() const { return m_fTextWidth; }
	bool IsInMainScheduler() const { return GetScheduler() != nullptr; }

	bool m_bFaceCamera = false;
	// The zoom before fitting, in hundredths of a font unit a metre.
	float m_fSize = 1.f;
	// Above 0: the widest the text may be, in the zoom's hundredths (width
	// at scale 1 x zoom).
	float m_fMaxWidth = 0.f;

private:
	float _ComputeTextWidth(float scale) const;

	oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qRot;
	oCGoCpt3dText m_oText;
	float m_fTextWidth = 0.f;
};
