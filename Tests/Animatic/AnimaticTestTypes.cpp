/*
 * Feeds the animatic tests fixed random draws, in-memory resources and a readable log of block
 * hooks. Draws and trace are file-wide state: a draws object fills the list and installs the hook
 * that reads it, while traced blocks append to one string that lasts until a test clears it. The
 * resource builders register what they make in the global libraries, which a fixture empties at
 * teardown.
 */
#include "AnimaticTestTypes.h"

#include <cstdio>

#include "Kernel/Numbers/oRandom.h"

namespace
{
	std::vector<int> s_aDraws;
	unsigned s_uDrawn = 0;
	oTRandHook s_pPrevious = nullptr;

	int oNextDraw()
	{
		// An empty list answers 0, which also keeps size() - 1 from wrapping. With {0, 999} the
		// third call gives 999 again, yet still counts.
		int const r = s_aDraws.empty() ? 0 : s_aDraws[s_uDrawn < s_aDraws.size() ? s_uDrawn : s_aDraws.size() - 1];
		++s_uDrawn;
		return r;
	}

	void oNote(oICineBloc const& bloc, char const* hook, oSTime const& t)
	{
		char text[64];
		std::snprintf(text, sizeof text, "%s%s(%.2f,%.2f) ", bloc.GetBlocName().GetPtr(), hook, t.m_fDelta, t.m_fCurrent);
		oAnimaticTrace() += text;
	}
} // namespace

oCTestDraws::oCTestDraws(std::vector<int> draws)
{
	s_aDraws = std::move(draws);
	s_uDrawn = 0;
	// The list and counter are reset first, so the hook never serves old draws. One object at a
	// time: a second would overwrite the saved hook.
	s_pPrevious = oSetRandHook(&oNextDraw);
}
oCTestDraws::~oCTestDraws() { oSetRandHook(s_pPrevious); }
unsigned oCTestDraws::Count() { return s_uDrawn; }

std::string& oAnimaticTrace()
{
	static std::string s_s;
	return s_s;
}

void oCAnimaticTraceBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCAnimaticTraceBloc)

void oCAnimaticTraceBloc::Entering(oSTime const& t)
{
	oIDurationCineBloc::Entering(t);
	oNote(*this, ">", t);
}
void oCAnimaticTraceBloc::Update(oSTime const& t) { oNote(*this, "~", t); }
void oCAnimaticTraceBloc::Exiting(oSTime const& t)
{
	oNote(*this, "<", t);
	oIDurationCineBloc::Exiting(t);
}

oCTResourcePtr<oCAnimation> oTestAnimation(char const* name, float duration, oCQuaternion const& rotation, oCVec3 const& position)
{
	oCTResourcePtr<oCAnimation> a = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	a->SetName(oCTStr<char>(name));
	a->SetDuration(duration);
	oCAnimationTrack& track = a->_AddTrack(oCTStrLiteral<char>("Root"));
	track.AddEndKey(0.f, oCAnimKeyTr(rotation, position), false);
	// At duration 0 a second key would land on the first one's time, so the track keeps one.
	if (duration > 0.f)
		track.AddEndKey(duration, oCAnimKeyTr(rotation, position), false);
	a->SetResourceState(oIResource::ELoadState::Loaded);
	return a;
}

oCTResourcePtr<oCSkeleton> oTestRootSkeleton()
{
	oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	skeleton->BeginModification();
	oCBone& bone = skeleton->_AddBone(oCTStrLiteral<char>("Root"));
	bone._SetLocalBindPoseMatrix(oCMatrix4::Identity);
	bone._SetWorldBindPoseMatrix(oCMatrix4::Identity);
	skeleton->EndModification();
	return skeleton;
}

void oTestHold(oCAnimatic& animatic, oCTResourcePtr<oCAnimation> const& animation, char const* blocName, float blocDuration)
{
	std::string const path = std::string(animation->GetName().GetPtr()) + ".animsrc";
	animatic.m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStr<char>(path.c_str()));
	// Set after the assignment above, which would replace it; "Idle" is then held as
	// "Idle.animsrc".
	animatic.m_rAnimation.m_pResource = animation;
	if (!blocName)
		return;
	oCAnimaticTraceBloc* bloc = oNew<oCAnimaticTraceBloc>();
	bloc->SetBlocName(oCTStr<char>(blocName));
	bloc->SetDuration(blocDuration);
	animatic.GrabCinematic().AddBloc(*bloc);
}

void oTestClearAnimaticLibraries()
{
	g_oAnimationLibrary.Clear();
	g_oSkeletonLibrary.Clear();
}
