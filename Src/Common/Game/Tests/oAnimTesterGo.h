#pragma once
// "Animation tester" (oCAnimTesterGO): a test-level object that shows a
// geometry through its own component "Geometry", plays one animation on it
// through a blend node, can twist two named bones about their own Z axes,
// draws a choice of skeleton and box overlays, and exports the animation's
// keys to a text file. It is also a schedule step that nothing registers:
// where nobody runs it, it shows the pose computed when its settings were
// applied.
//
//     tester.SetAnimRef(walkRef);     // applies the settings: loads, plays once
//     tester.m_bFreeze = true;        // frozen at the time, clamped to the clip
//     tester.ApplySettingsToAnim();
//     tester.StepRun(time);           // the pose again, with the twists
//
// A missing animation, an empty reference, a geometry not built yet or bone
// names the skeleton lacks skip the work that needs them (a bone id of -1
// marks a twist whose bone was not found).
//
// Export: the chooser proposes "<animation file name>.anim.csv" in the
// resource root; per track its name, then the lines TIME, tX, tY, tZ, rX,
// rY, rZ (Euler degrees), each entry "%g;". The chooser is `zenity
// --file-selection --save` started with an argument vector (no shell); when
// it cannot start, the proposed path is taken. A chosen path that is empty,
// holds a control character, names a folder or lies in a missing or
// unwritable folder is refused.
//
// Stored form 1.7 (only with the game-object content): initial position and
// rotation, the geometry component, the skeleton, bind-pose and at-time
// switches, the animation reference, (1) speed and time, (2) freeze, (3)
// matrices switch, (4) the two bone names and angles, (5) onion switch, (6)
// pose-box and graphic-box switches, (7) grown-box switch. Main thread only.

#include "Engine/Objects/oGameObject.h"
#include "Render/Animation/oAnimBlendNode.h"
#include "Render/Animation/oAnimation.h"
#include "Render/Meshes/oSkeleton.h"
#include "Threading/oScheduler.h"

class oCGoCptGeometry;
class oCAnimGraphic3dObject;
class oCMesh;

// Asks for a file to save to: title, filter, proposed path; false when
// nothing was chosen.
typedef bool (*oTSaveFileChooser)(oCTStr<char> const& title, oCTStr<char> const& filter, oCTStr<char> const& proposed,
	oCTString<char>& chosen);

// `zenity --file-selection --save --confirm-overwrite --title=<title>
// --file-filter=<filter, its "/" as " | "> --filename=<proposed>` by posix_spawnp, its answer
// read from its output (the last line end removed). When zenity cannot be
// started, the proposed path. False when zenity ends without a path.
bool oChooseSaveFileWithZenity(oCTStr<char> const& title, oCTStr<char> const& filter, oCTStr<char> const& proposed,
	oCTString<char>& chosen);
// A path a file may be written to: not empty, no control character, not a
// folder, in an existing folder its user may write into.
bool oIsWritableFilePath(oCTStr<char> const& path);

class oCAnimTesterGO : public oCGameObject, public oIScheduleStep
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimTesterGO, oCGameObject, 85395920)
public:
	static constexpr unsigned c_uMinor = 7;
	static constexpr float c_fRadToDeg = 57.29578f;

	oCAnimTesterGO();
	oCAnimTesterGO(oCAnimTesterGO const&) = delete;
	oCAnimTesterGO& operator=(oCAnimTesterGO const&) = delete;
	~oCAnimTesterGO() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }
	void GetWorldOBox(oCOBox3& box) const override;
	void BuildShortName(oCTString<char>& out) const override;
	void SetVisible(bool visible) override;

	oCVec3 GetInitialPos() const override { return m_v3InitialPos; }
	void SetInitialPos(oCVec3 const& pos) override;
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_v3Position; }
	void SetPos(oCVec3 const& pos) override;
	oCQuaternion GetRot() const override { return m_qRotation; }
	void SetRot(oCQuaternion const& rot) override;
	oCVec3 const& GetScale() const { return m_v3Scale; }
	void SetScale(oCVec3 const& scale);
	oCVec3 GetInitialScale() const;
	void SetInitialScale(oCVec3 const& scale) { SetScale(scale); }

	// The reference assigned, then the settings applied.
	void UiSetAnim(oCResourceRef const& ref);
	// The meshes of the component's current geometry (empty without one).
	oCTVector<oCMesh*> UiGetMeshes() const;
	// Only with an animation loaded; false when nothing was written.
	bool Ui_ExportAnimCurves();
	// The export's text for the loaded animation (empty without one).
	oCTString<char> BuildAnimCurvesText() const;

	void ApplySettingsToAnim();
	void UpdateAnim(oSTime const& time);
	// UpdateAnim with the game scene's current time.
	void StepRun(oSTime const& time) override;

	oCGoCptGeometry& GrabGeometry() { return *m_pGeometry; }
	oCGoCptGeometry const& GetGeometry() const { return *m_pGeometry; }
	oCAnimBlendNode const& GetBlendNode() const { return m_oBlendNode; }
	oCLocalAnimPose const& GetLocalPose() const { return m_oLocalPose; }
	oCWorldAnimPose const& GetWorldPose() const { return m_oWorldPose; }
	oCTResourcePtr<oCAnimation> const& GetAnimation() const { return m_pAnimation; }
	int GetFirstBoneId() const { return m_iFirstBoneId; }
	int GetSecondBoneId() const { return m_iSecondBoneId; }

	// The chooser the export asks (null: the zenity one); answers the previous.
	static oTSaveFileChooser SetSaveFileChooser(oTSaveFileChooser chooser);

	float m_fFirstTwistAngle = 0.f;  // radians about the bone's Z axis
	float m_fSecondTwistAngle = 0.f; // radians
	oCTString<char> m_sFirstBoneName = oCTString<char>(oCTStrLiteral<char>("weapon"));
	oCTString<char> m_sSecondBoneName = oCTString<char>(oCTStrLiteral<char>("gatling"));
	bool m_bDrawSkeleton = true;
	bool m_bDrawBindPose = true;
	bool m_bDrawPoseBox = false;
	bool m_bDrawGraphicBox = false;
	bool m_bDrawGrownBox = false;
	bool m_bDrawAtTime = false;
	bool m_bDrawOnion = false;
	bool m_bDrawMatrices = false;
	oCTResourceRef<oCAnimation> m_rAnimation;
	float m_fSpeed = 1.f;
	float m_fTime = 0.f;
	bool m_bFreeze = false;

private:
	oCAnimGraphic3dObject* _GetGraphic() const;
	void _Twist(int& boneId, oCTStr<char> const& name, float angle, oCSkeleton const& skeleton);
	oSTime _SceneTime() const;

	oCVec3 m_v3Scale = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qRotation = oCQuaternion::Identity;
	int m_iFirstBoneId = -1;
	int m_iSecondBoneId = -1;
	oCAnimBlendNode m_oBlendNode;
	oCLocalAnimPose m_oLocalPose;
	oCWorldAnimPose m_oWorldPose;
	oCTResourcePtr<oCAnimation> m_pAnimation;
	oCGoCptGeometry* m_pGeometry;
	oCVec3 m_v3InitialPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;
};
