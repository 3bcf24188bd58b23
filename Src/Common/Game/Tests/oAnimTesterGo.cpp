/*
 * A test object that plays one animation on a geometry, draws debug views of it and exports its
 * curves as text. Settings reach the blend node through ApplySettingsToAnim; each step then goes
 * from blend node to local pose, bone twists, world pose and finally the graphic object. The debug
 * drawing reads the poses left by the last update. An export proposes a file name, asks a
 * replaceable chooser for the final path, checks that path and writes the text. The default
 * chooser runs zenity as a child process and reads its answer through a pipe.
 */
#include "Game/Tests/oAnimTesterGo.h"

#include <cmath>
#include <cstdio>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Engine/Scene/oGameScene.h"
#include "Files/oFile.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Kernel/Platform/oPath.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

extern char** environ;

namespace
{
	// Shared by all testers of the process; null means the zenity chooser is used.
	oTSaveFileChooser s_pfChooser = nullptr;

	// The text an argument carries: "--name=value".
	std::string oOption(char const* name, oCTStr<char> const& value) { return std::string(name) + std::string(value.GetPtr(), value.GetLength()); }
} // namespace

// --- the export's file chooser ----------------------------------------------------------------

bool oChooseSaveFileWithZenity(oCTStr<char> const& title, oCTStr<char> const& filter, oCTStr<char> const& proposed,
	oCTString<char>& chosen)
{
	// The filter "Name/pattern" in zenity's form "Name | pattern".
	std::string filterArg = oOption("--file-filter=", filter);
	if (size_t const slash = filterArg.find('/'); slash != std::string::npos)
		filterArg.replace(slash, 1, " | ");
	std::string const titleArg = oOption("--title=", title), nameArg = oOption("--filename=", proposed);
	// The array borrows the characters of the strings above, so they must outlive the spawn call.
	char const* argv[] = {"zenity", "--file-selection", "--save", "--confirm-overwrite", titleArg.c_str(), filterArg.c_str(), nameArg.c_str(),
		nullptr};
	int out[2];
	if (pipe(out) != 0)
		return false;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// The child's standard output becomes the pipe's write end, which is where zenity prints the
	// chosen path.
	posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
	posix_spawn_file_actions_addclose(&actions, out[0]);
	pid_t pid = 0;
	int const spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
	posix_spawn_file_actions_destroy(&actions);
	// The parent has to close its copy of the write end, or the read loop below would never see
	// the end of the stream.
	close(out[1]);
	if (spawned != 0)
	{
		close(out[0]);
		// No chooser on this machine: the proposed place.
		chosen = oCTString<char>(proposed);
		// A missing chooser counts as agreement to the proposed path, so the export still works
		// without a dialog.
		return !proposed.IsEmpty();
	}
	std::string answer;
	char buffer[512];
	// Reading stops at the end of the stream, on an error, or once 8192 bytes have been gathered,
	// which bounds the memory a runaway child can cause.
	for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0 && answer.size() < 8192;)
		answer.append(buffer, size_t(n));
	close(out[0]);
	int status = 0;
	// Collects the child's exit status; without it the ended process would remain as a zombie.
	waitpid(pid, &status, 0);
	// 127 is the customary exit code for a program that could not be started. A child ended by a
	// signal takes this path as well.
	if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
	{
		// The child could not run zenity after all.
		chosen = oCTString<char>(proposed);
		return !proposed.IsEmpty();
	}
	// Any other non-zero code, such as a cancelled dialog, means no file was chosen, and chosen is
	// left untouched.
	if (WEXITSTATUS(status) != 0)
		return false;
	// zenity ends its output with a line break, which would otherwise become part of the file
	// name.
	while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
		answer.pop_back();
	chosen = oCTString<char>(oCTStr<char>(answer.c_str(), uint32_t(answer.size())));
	return !answer.empty();
}

// Tests a path without creating or opening the file. The answer holds for the moment of the call,
// so the write that follows can still fail and its result must be checked.
bool oIsWritableFilePath(oCTStr<char> const& path)
{
	if (path.IsEmpty())
		return false;
	// The cast to unsigned char matters: bytes of UTF-8 letters would be negative as plain signed
	// char and be refused as control characters.
	for (uint32_t i = 0; i < path.GetLength(); ++i)
		if ((unsigned char)path.GetPtr()[i] < 0x20 || path.GetPtr()[i] == 0x7f)
			return false;
	std::string const whole(path.GetPtr(), path.GetLength());
	// back() is valid here because an empty path was refused above.
	if (whole.back() == '/')
		return false;
	struct stat info;
	if (stat(whole.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
		return false;
	size_t const slash = whole.rfind('/');
	// "a.csv" gives ".", "/a.csv" gives "/", and "/tmp/a.csv" gives "/tmp".
	std::string const folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
																						  : whole.substr(0, slash);
	if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return false;
	// The folder must be writable in both cases; a file that already exists must be writable as
	// well.
	return access(folder.c_str(), W_OK) == 0 && (access(whole.c_str(), F_OK) != 0 || access(whole.c_str(), W_OK) == 0);
}

// --- the tester ---------------------------------------------------------------------------------

void oCAnimTesterGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Animation tester");
	meta.SetHelp("Graphical object which does not move by himself.\nMay be animated or not.");
}
oREGISTER_CLASS(oCAnimTesterGO)

oCAnimTesterGO::oCAnimTesterGO() : oIScheduleStep(0, oCTStrLiteral<char>("Schedule step")), m_pGeometry(oNew<oCGoCptGeometry>())
{
	_AddOwnedComponent(*m_pGeometry, oCTStrLiteral<char>("Geometry"));
}

oCAnimTesterGO::~oCAnimTesterGO() = default;

// Returns the former chooser so that a caller can put it back afterwards. Null restores the zenity
// dialog.
oTSaveFileChooser oCAnimTesterGO::SetSaveFileChooser(oTSaveFileChooser chooser)
{
	oTSaveFileChooser const previous = s_pfChooser;
	s_pfChooser = chooser;
	return previous;
}

bool oCAnimTesterGO::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	// Without game object content the stream holds the base part alone, so reading on would go out
	// of step.
	if (!s.m_bWithGameObjectContent)
		return true;
	// Fields were appended minor by minor, and the gates below keep that order. A file of minor 3
	// supplies speed, time, freeze and matrices, while the twists, onion and boxes keep their
	// current values.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	oCTResourceRef<oCAnimation> const before = m_rAnimation;
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3InitialPos, nullptr) || !oSTSerialize<oCQuaternion>::Serialize(s, m_qInitialRot, nullptr) ||
		!s.Serialize(static_cast<oISerializable&>(*m_pGeometry), "Geometry") || !s.Serialize(m_bDrawSkeleton, nullptr) ||
		!s.Serialize(m_bDrawBindPose, nullptr) || !s.Serialize(m_bDrawAtTime, nullptr) ||
		!oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr))
		return false;
	if (m >= 1 && (!s.Serialize(m_fSpeed, nullptr) || !s.Serialize(m_fTime, nullptr)))
		return false;
	if ((m >= 2 && !s.Serialize(m_bFreeze, nullptr)) || (m >= 3 && !s.Serialize(m_bDrawMatrices, nullptr)))
		return false;
	if (m >= 4 && (!s.Serialize(m_sFirstBoneName, nullptr) || !s.Serialize(m_fFirstTwistAngle, nullptr) ||
					  !s.Serialize(m_sSecondBoneName, nullptr) || !s.Serialize(m_fSecondTwistAngle, nullptr)))
		return false;
	if ((m >= 5 && !s.Serialize(m_bDrawOnion, nullptr)) ||
		(m >= 6 && (!s.Serialize(m_bDrawPoseBox, nullptr) || !s.Serialize(m_bDrawGraphicBox, nullptr))) ||
		(m >= 7 && !s.Serialize(m_bDrawGrownBox, nullptr)))
		return false;
	// A changed reference makes the loaded animation stale. It is dropped here, and
	// ApplySettingsToAnim loads the new one.
	if (!s.IsSaving() && !(m_rAnimation == before))
		m_pAnimation.Clear();
	return true;
}

void oCAnimTesterGO::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	// The saved initial placement becomes the current one before the animation is applied.
	SetRot(m_qInitialRot);
	SetPos(m_v3InitialPos);
	ApplySettingsToAnim();
}

void oCAnimTesterGO::SetInitialPos(oCVec3 const& pos)
{
	// Sets the saved value and the current one together; SetPos alone changes only the current
	// position, which is not saved.
	m_v3InitialPos = pos;
	SetPos(pos);
}

void oCAnimTesterGO::SetInitialRot(oCQuaternion const& rot)
{
	m_qInitialRot = rot;
	SetRot(rot);
}

void oCAnimTesterGO::SetPos(oCVec3 const& pos)
{
	m_v3Position = pos;
	// The component holds its own copy of the translation, so both must change together or the
	// drawn geometry would stay behind.
	m_pGeometry->SetTranslation(pos);
}

void oCAnimTesterGO::SetRot(oCQuaternion const& rot)
{
	m_qRotation = rot;
	m_pGeometry->SetRotation(rot);
}

void oCAnimTesterGO::SetScale(oCVec3 const& scale)
{
	m_v3Scale = scale;
	m_pGeometry->SetScale(scale);
}

// No separate initial scale is kept here: this is the component's present scale, which SetScale
// overwrites.
oCVec3 oCAnimTesterGO::GetInitialScale() const { return m_pGeometry->GetScale(); }

void oCAnimTesterGO::SetVisible(bool visible)
{
	oCGameObject::SetVisible(visible);
	m_pGeometry->SetVisible(visible);
}

void oCAnimTesterGO::BuildShortName(oCTString<char>& out) const { m_pGeometry->BuildShortName(out); }

void oCAnimTesterGO::GetWorldOBox(oCOBox3& box) const
{
	// The component's box is already in world space, so the transform is identity; using the
	// object's rotation would apply it twice.
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = m_pGeometry->GetWorldBox();
}

void oCAnimTesterGO::UiSetAnim(oCResourceRef const& ref)
{
	m_rAnimation.Set(ref.GetArchiveId(), ref.GetPath());
	ApplySettingsToAnim();
}

oCTVector<oCMesh*> oCAnimTesterGO::UiGetMeshes() const
{
	oCTVector<oCMesh*> meshes;
	// Without a loaded geometry the list is empty. The pointers are plain ones and do not keep the
	// meshes alive.
	if (oCGeometry const* geometry = m_pGeometry->GetLoadedGeometry().Get())
		for (oCTResourcePtr<oCMesh> const& mesh : geometry->GetMeshes())
			meshes.AddCopy(mesh.Get());
	return meshes;
}

oCAnimGraphic3dObject* oCAnimTesterGO::_GetGraphic() const { return m_pGeometry->GetAnim3dObject(); }

oSTime oCAnimTesterGO::_SceneTime() const
{
	oCGameScene const* scene = GetScene();
	return scene ? scene->GetTime() : oSTime();
}

void oCAnimTesterGO::ApplySettingsToAnim()
{
	// An emptied reference drops the animation it named.
	if (m_rAnimation.IsEmpty())
		m_pAnimation.Clear();
	else
	{
		oCTResourcePtr<oIResource> loaded;
		// Asking for the animation class is what justifies the cast below. If loaded stays null,
		// m_pAnimation becomes null and the blend node is left as it was.
		_oLoadResourceByType(m_rAnimation, *oCTRegisterClass<oCAnimation>::MetaClass(), loaded, nullptr);
		m_pAnimation = static_cast<oCAnimation*>(loaded.Get());
	}
	oCAnimGraphic3dObject* graphic = _GetGraphic();
	if (!graphic || !m_pAnimation)
		return;
	m_oBlendNode.SetSkeleton(graphic->GetSkeleton());
	// The animation is handed over only when it differs, so changing speed or freeze does not
	// restart the one playing.
	if (m_oBlendNode.GetCurrentAnimation().Get() != m_pAnimation.Get())
		m_oBlendNode.BlendAnimation(oCAnimationPlay(m_pAnimation, true, oSRootMotion::EType(0), 0.f, 1.f, -3.4028235e+38f), 0.f);
	if (m_bFreeze)
	{
		m_oBlendNode.SetAnimationSpeed(0.f);
		float const duration = m_pAnimation->GetDuration();
		// The frozen time is limited to the animation: with a duration of 2, a time of 5 becomes 2
		// and -1 becomes 0.
		m_oBlendNode.SetAnimationTime(m_fTime > 0.f ? std::min(m_fTime, duration) : 0.f);
	}
	else
		m_oBlendNode.SetAnimationSpeed(m_fSpeed);
	m_oBlendNode.Update(_SceneTime());
}

// Turns one named bone of the local pose about its Z axis; an angle of 0 or an empty name leaves
// the pose alone.
void oCAnimTesterGO::_Twist(int& boneId, oCTStr<char> const& name, float angle, oCSkeleton const& skeleton)
{
	if (angle == 0.f || name.IsEmpty())
		return;
	unsigned const id = skeleton.FindBoneId(name);
	// The bound check covers both an unknown bone and a pose with fewer keys than the skeleton has
	// bones; either gives -1.
	boneId = id < m_oLocalPose.m_aKeys.GetLength() ? int(id) : -1;
	if (boneId < 0)
		return;
	// Quaternions use half the angle, which is in radians: π/2 gives (0, 0, 0.707, 0.707).
	oCQuaternion const twist(0.f, 0.f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
	oCQuaternion& q = m_oLocalPose.m_aKeys[unsigned(boneId)].m_qRotation;
	q = q * twist;
}

void oCAnimTesterGO::UpdateAnim(oSTime const& time)
{
	oCAnimGraphic3dObject* graphic = _GetGraphic();
	if (!graphic || !m_pAnimation)
		return;
	oCSkeleton const* skeleton = graphic->GetSkeleton().Get();
	if (!skeleton)
		return;
	m_oBlendNode.Update(time);
	m_oBlendNode.Compute(m_oLocalPose);
	if (m_oLocalPose.IsEmpty())
		return;
	// The twists come after Compute, which fills the pose anew, and before ComputeWorldPose, so
	// that child bones follow the turned parent.
	_Twist(m_iFirstBoneId, m_sFirstBoneName, m_fFirstTwistAngle, *skeleton);
	_Twist(m_iSecondBoneId, m_sSecondBoneName, m_fSecondTwistAngle, *skeleton);
	m_oLocalPose.ComputeWorldPose(m_oWorldPose, *skeleton);
	graphic->UpdateManualWorldPose(m_oWorldPose);
}

// The step's own time is ignored in favour of the scene's, the same clock ApplySettingsToAnim
// gives the blend node.
void oCAnimTesterGO::StepRun(oSTime const&) { UpdateAnim(_SceneTime()); }

void oCAnimTesterGO::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCAnimGraphic3dObject const* graphic = _GetGraphic();
	oCSkeleton const* skeleton = graphic ? graphic->GetSkeleton().Get() : nullptr;
	// Without a node there is no world transform to draw with. A missing skeleton is tolerated
	// until later, since the boxes do not need one.
	if (!graphic || !m_pGeometry->GetNode())
		return;
	oCMatrix4 const w = m_pGeometry->GetNode()->GetWorldTransform();
	if (m_bDrawSkeleton && skeleton)
		skeleton->DebugDraw(renderer, info);
	if (m_bDrawBindPose && skeleton)
		skeleton->ImRDrawBindPose(renderer, w, oColors::Blue);
	if (m_bDrawGraphicBox)
		renderer.DrawAABox(graphic->GetWorldBounds(), oCImDrawOpt(oColors::Gray));
	// The views above work without an animation; those below depend on one or on the pose computed
	// from it.
	if (!m_pAnimation)
		return;
	if (m_bDrawPoseBox)
		renderer.DrawOBox(m_oWorldPose.m_b3Bounds, w, oCImDrawOpt(oColors::Yellow));
	// An empty box is left out, because growing it would show a box around no pose at all.
	if (m_bDrawGrownBox && m_oWorldPose.m_b3Bounds != oCBox3::Empty)
	{
		oCBox3 const geometry = m_pGeometry->GetGeometryBox();
		oCVec3 const half = geometry.GetExtent() * 0.5f;
		// The margin is half the largest extent on all axes: an extent of (2, 4, 1) gives h = 2.
		float const h = std::max(half.m_fX, std::max(half.m_fY, half.m_fZ));
		oCVec3 const centre = geometry.GetCenter();
		oCBox3 const grown(m_oWorldPose.m_b3Bounds.m_v3Min - oCVec3(h, h, h) + centre, m_oWorldPose.m_b3Bounds.m_v3Max + oCVec3(h, h, h) + centre);
		renderer.DrawAABox(grown, oCImDrawOpt(oColors::Red));
	}
	if (!skeleton)
		return;
	if (m_bDrawAtTime)
		skeleton->ImRDrawAtTime(renderer, oCMatrix4::Identity, m_pAnimation, m_oBlendNode.GetCurrentTime(), oColors::Red);
	if (m_bDrawMatrices)
		skeleton->ImRDrawMatrices(renderer, m_oWorldPose.m_amMatrices, w, oColors::Yellow);
	if (m_bDrawOnion)
		skeleton->ImRDrawAnimOnion(renderer, oCMatrix4::Identity, m_pAnimation, 0.f, m_pAnimation->GetDuration(), oColors::Purple);
}

// Each track gives its name on one line, then a TIME row, three translation rows and three
// rotation rows, with a semicolon after each value. Key times 0 and 0.5 give "TIME;0;0.5;" after
// the tab. Without an animation the text is empty.
oCTString<char> oCAnimTesterGO::BuildAnimCurvesText() const
{
	oCTString<char> text;
	if (!m_pAnimation)
		return text;
	char number[48];
	auto add = [&](float v) {
		std::snprintf(number, sizeof(number), "%g;", double(v));
		text += oCTStr<char>(number);
	};
	for (oCAnimationTrack const& track : m_pAnimation->GetTracks())
	{
		text += track.GetName();
		text += oCTStrLiteral<char>("\n");
		oCTVector<float> const& times = track.GetKeyTimes();
		oCTVector<oCAnimKeyTr> const& keys = track.GetKeys();
		// The shorter of the two lists decides, so a key without a time, or a time without a key,
		// is not read.
		unsigned const n = std::min(times.GetLength(), keys.GetLength());
		text += oCTStrLiteral<char>("\tTIME;");
		for (unsigned i = 0; i < n; ++i)
			add(times[i]);
		text += oCTStrLiteral<char>("\n");
		char const* const translations[3] = {"\ttX;", "\ttY;", "\ttZ;"};
		for (unsigned axis = 0; axis < 3; ++axis)
		{
			text += oCTStr<char>(translations[axis]);
			for (unsigned i = 0; i < n; ++i)
				add(axis == 0 ? keys[i].m_v3Translation.m_fX : axis == 1 ? keys[i].m_v3Translation.m_fY
																		 : keys[i].m_v3Translation.m_fZ);
			text += oCTStrLiteral<char>("\n");
		}
		char const* const rotations[3] = {"\trX;", "\trY;", "\trZ;"};
		for (unsigned axis = 0; axis < 3; ++axis)
		{
			text += oCTStr<char>(rotations[axis]);
			for (unsigned i = 0; i < n; ++i)
			{
				// Converted again for each axis, as the rows run by axis and not by key. The
				// factor turns radians into degrees, so π/2 is written as 90.
				oCVec3 const e = keys[i].m_qRotation.ComputeEuler();
				add((axis == 0 ? e.m_fX : axis == 1 ? e.m_fY
													: e.m_fZ) *
					c_fRadToDeg);
			}
			text += oCTStrLiteral<char>("\n");
		}
	}
	return text;
}

bool oCAnimTesterGO::Ui_ExportAnimCurves()
{
	if (!m_pAnimation)
		return false;
	oCTString<char> proposed = g_oArchiveManager.GetRootDirectory();
	proposed += oFilePath::GetFileNameWithoutAllExtensions(m_rAnimation.GetPath());
	proposed += oCTStrLiteral<char>(".anim.csv");
	oCTString<char> chosen;
	// The chooser is looked up at each export, so a replacement takes effect at once.
	oTSaveFileChooser const chooser = s_pfChooser ? s_pfChooser : &oChooseSaveFileWithZenity;
	if (!chooser(oCTStrLiteral<char>("Export to file"), oCTStrLiteral<char>("All Files/*.*"), proposed, chosen))
		return false;
	// Applied to the answer of whichever chooser ran, including a proposed path that no dialog
	// confirmed.
	if (!oIsWritableFilePath(chosen))
	{
		// The length is passed along because %.*s then needs no terminating zero.
		std::fprintf(stderr, "Animation tester: cannot write the export to \"%.*s\"\n", int(chosen.GetLength()), chosen.GetPtr());
		return false;
	}
	return oWriteTextFile(chosen, BuildAnimCurvesText());
}
