#pragma once
// oCEditionNoteGo: a note a level designer leaves in a level, shown as a 3D
// text at the object's place, with an optional link and description for
// the editor. It has no game logic.
//
//     oCEditionNoteGo* note = oNew<oCEditionNoteGo>();
//     note->GrabText().UpdateText(oCTStrLiteral<char>("Move this crate\nbefore the gate"));
//     note->m_bFaceCamera = true;   // turned to the camera every frame
//     level.AddGameObject(*note);   // listed as "Move this crate before the gate"
//
// A facing note updates its text from the main scheduler's step (priority
// 201) while registered; another one only at registration and when its
// initial place is set. Stored form (1.0): the extent object, the 3D text
// (embedded), text visible, face camera, link, description. Main thread
// only; not copyable.

#include "Game/Look/o3dTextGo.h"
#include "Game/Objects/oMatrixGo.h"
#include "Threading/oScheduler.h"

class oCEditionNoteGo : public oCExtentGo, public oIScheduleStep
{
	oREFLECTED_VIRTUAL_CLASS(oCEditionNoteGo, oCExtentGo, 105202594)
public:
	static constexpr int c_iStepPriority = 201;

	oCEditionNoteGo();
	~oCEditionNoteGo() override;
	oCEditionNoteGo(oCEditionNoteGo const&) = delete;
	oCEditionNoteGo& operator=(oCEditionNoteGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	// The text, line feeds as blanks; the default short name without text.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void SetVisible(bool visible) override;
	void GetWorldOBox(oCOBox3& box) const override { m_oText.GetWorldOBox(box); }
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	void StepRun(oSTime const&) override { UpdateTextTransform(); }

	void UpdateTextTransform();
	oCGoCpt3dText& GrabText() { return m_oText; }
	oCGoCpt3dText const& GetText() const { return m_oText; }
	bool IsInMainScheduler() const { return GetScheduler() != nullptr; }

	bool m_b3dTextVisible = true; // editor data
	bool m_bFaceCamera = false;
	oCTString<char> m_sUrl;         // editor data
	oCTString<char> m_sDescription; // editor data

private:
	oCGoCpt3dText m_oText;
};
