// The audio-listener, localization and reader test objects. The immediate
// renderer's declarations do not mix with the resource headers of a unity
// batch, so this file is built alone.
#include "Game/Tests/oServiceTestGo.h"

#include "Audio/oAudioModule.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaTypes.h"
#include "Render/2d/oFont.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

namespace
{
	constexpr float c_fListenerArrowLength = 3.f;
	constexpr float c_fListenerArrowWidth = 0.3f;
} // namespace

// --- audio listener ------------------------------------------------------------------------

void oCAudioListenerTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Audio listener test");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Sound);
}
oREGISTER_CLASS(oCAudioListenerTestGo)

void oCAudioListenerTestGo::GameStart()
{
	oCPosRotGo::GameStart();
	// Without an audio module the start does nothing more. The up vector is always world Y, even
	// when the object is tilted.
	if (oIAudioModule* audio = oIAudioModule::GetSingleton())
		audio->Set3dListenner(GetPos(), GetRot().ComputeAt(), oCVec3(0.f, 1.f, 0.f), oCVec3::Null);
}

void oCAudioListenerTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// Calls oCGameObject's drawing directly, passing over the immediate base class.
	oCGameObject::DebugDraw(renderer, info);
	if (info.m_bInGame)
		return;
	oCVec3 const p = GetPos();
	if (oIMetaClass const* meta = GetMetaClass())
		renderer.DrawIcon(*meta, p, 0.f, oEMetaIconType::Type(0), false);
	// At (2,0,5) facing +Z the arrow ends at (2,0,8).
	renderer.DrawArrow(p, p + GetRot().ComputeAt() * c_fListenerArrowLength, c_fListenerArrowWidth, oCImDrawOpt());
}

// --- localization --------------------------------------------------------------------------

void oCLocalTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Localization test");
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCLocalTestGo, m_oSentence, 85395922);
}
oREGISTER_CLASS(oCLocalTestGo)

bool oCLocalTestGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s) || !m_oSentence.Serialize(s))
		return false;
	// The old bool has to be consumed although its value is dropped, or whatever follows in the
	// stream would be read from the wrong place. Saving writes 1.1, without it.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0)
	{
		bool dropped = false;
		return s.Serialize(dropped, nullptr);
	}
	return true;
}

void oCLocalTestGo::OnGameRegister()
{
	// The base registers first and unregisters last, so the sentence is registered only while the
	// object is.
	oCGameObject::OnGameRegister();
	m_oSentence.OnGameRegister(oCRscRequest::Default);
}

void oCLocalTestGo::OnGameUnregister()
{
	m_oSentence.OnGameUnregister();
	oCGameObject::OnGameUnregister();
}

void oCLocalTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	// An empty id means no sentence was chosen, so there is nothing to look up.
	if (m_oSentence.GetId().IsEmpty())
		return;
	renderer.DrawFacing3dText(m_oSentence.GetSentence(), oTImResourcePtr<oCFont>(), GetPos() + oCVec3(0.f, 1.f, 0.f), 1.f, oColors::White);
}

// --- reader --------------------------------------------------------------------------------

void oCGoReaderTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCGoReaderTestGo, m_oReader, 9956);
}
oREGISTER_CLASS(oCGoReaderTestGo)

oCGoReaderTestGo::oCGoReaderTestGo() { m_oReader.Initialize(*this, oSTMetaTypeOf<float>::Get()); }

// Pairs with Initialize in the constructor: the reader is bound to this object for its whole life,
// not only while it is registered.
oCGoReaderTestGo::~oCGoReaderTestGo() { m_oReader.Terminate(); }

// The reader already knows its value type from the constructor when it loads. If the base fails,
// the reader is not touched.
bool oCGoReaderTestGo::Serialize(oISerializer& s) { return oIImmaterialGo::Serialize(s) && m_oReader.Serialize(s); }
