/*
 * Both helpers allocate a call, add it to the signal and return it by reference, so a test can
 * adjust it further. The line a log call adds when it runs is what oSLogicScene's Log() and Tags()
 * read back.
 */
#include "LogicTestSupport.h"

#include <cstdio>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Reflection/oMetaClass.h"
#include "Support/SceneRunner.h"

float oCTestLogCall::s_fTimeOffset = 0.0f;

void oCTestLogCall::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestLogCall)

void oCTestLogCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	// Without signal info or a scene the time counts as 0, leaving just the offset: scene time 0.5
	// with offset 2 is stamped "2.5000".
	float const t = (info && info->m_pScene ? info->m_pScene->GetTime().m_fCurrent : 0.0f) + s_fTimeOffset;
	char stamp[32];
	std::snprintf(stamp, sizeof stamp, "%.4f", double(t));
	std::string source = info && info->m_pSource ? info->m_pSource->GetGoName().GetPtr() : "-";
	// Tags() cuts out the text between the first two spaces, so a tag must hold none: "door open"
	// would come back as "door".
	oCSceneTrace::Add(std::string(stamp) + " " + m_sTag.GetPtr() + " " + source);
}

oCTestLogCall& oTestAddLog(oCGameCallSignal& signal, char const* tag, float delay)
{
	oCTestLogCall& call = *oNew<oCTestLogCall>();
	call.m_sTag = tag;
	call.m_fDelay = delay;
	signal.AddCall(call, false);
	return call;
}

oCGoDelegateCall& oTestAddDelegate(oCGameCallSignal& signal, char const* target, unsigned methodId, float delay)
{
	oCGoDelegateCall& call = *oNew<oCGoDelegateCall>();
	call.m_fDelay = delay;
	signal.AddCall(call, false);
	call.GrabDelegate().GrabTarget().SetTargetName(oCTStr<char>(target));
	call.GrabDelegate().SetMethodId(methodId);
	return call;
}
