#pragma once
// What the particle tests share: a draw handler that writes down the
// primitives it is given (the draw log), with a culler a test can turn on,
// records made through the class registry (as groups own them), a recording
// emitter and effector, and a fixture that empties the resource libraries
// the particle objects use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oParticleTank.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Scene/oRenderCuller.h"
#include "Render/Shaders/oShader.h"
#include "Support/TestSerialization.h"

class oCTestCuller : public oIRenderCuller
{
public:
	void Setup(oCMatrix4 const&, oCFrustum const&, oCVec3 const&, float, float) override {}
	bool IsBoxCulled(oCBox3 const&) const override { return m_bCullAll; }
	bool IsConeCulled(oCVec3 const&, oCVec3 const&, float, float) const override { return m_bCullAll; }
	bool IsSphereCulled(oCVec3 const&, float) const override { return m_bCullAll; }
	bool m_bCullAll = false;
};

// Every primitive inserted, in order (copies: the particle tank pointer
// still names the tank).
class oCParticleDrawLog : public oIDrawPrimitiveHandler
{
public:
	bool _InsertPrimitive(oCDrawPrimitive const& p) override
	{
		m_aPrimitives.push_back(p);
		return m_bAccept;
	}
	bool _InsertPrimitiveForLayer(oCDrawPrimitive const& p) override { return _InsertPrimitive(p); }
	bool _InsertPrimitiveForShadow(oCDrawPrimitive const&) override { return false; }
	oCRenderLightConfig const* GetLightConfig() const override { return nullptr; }
	oCMaterial* GetErrorMaterial() const override { return nullptr; }
	oCCamera const* GetCamera() const override { return nullptr; }
	oIRenderCuller* GetCuller() const override { return const_cast<oCTestCuller*>(&m_oCuller); }

	std::vector<oCDrawPrimitive> m_aPrimitives;
	oCTestCuller m_oCuller;
	bool m_bAccept = true;
};

// The emitter of the bases' tests: each particle at the emit matrix's
// origin, through the base's common initialisation; it counts its calls.
class oCTestEmitter : public oI3dParticleEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oCTestEmitter, oI3dParticleEmitter, 0x7C310701)
public:
	oCParticleTankSprite* Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp) override
	{
		oCParticleTank& tank = params.m_pHolder->GrabTank();
		oCParticleTankSprite& p = tank.GrabParticle(tank.RequestParticle());
		CommonInitPart(p, *params.m_pEmitMatrix);
		p.m_v3Pos = params.m_pEmitMatrix->GetTranslation();
		m_aLerps.push_back(lerp ? *lerp : oSEmitLerp{false, -1.f});
		return &p;
	}
	void GetLocalBox(oCBox3&, oCMatrix4 const&) const override {}
	bool UpdateCanBeMultithreaded() const override { return m_bParallel; }
	std::vector<oSEmitLerp> m_aLerps; // ratio -1: a call without a record
	bool m_bParallel = true;
};

class oCTestEmitterSettings : public oI3dParticleEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCTestEmitterSettings, oI3dParticleEmitterSetting, 0x7C310702)
public:
	oIMetaClass const* GetRuntimeClass() const override { return oCTRegisterClass<oCTestEmitter>::MetaClass(); }
};

// An effector that writes down what it is given.
class oCTestEffector : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oCTestEffector, oI3dParticleEffector, 0x7C310703)
public:
	void InitNewParticle(oCParticleTankSprite& p) override { m_auInitialised.push_back(p.m_uId); }
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override
	{
		++m_uUpdates;
		m_fLastDelta = context.m_oTime.m_fDelta;
	}
	std::vector<uint32_t> m_auInitialised;
	unsigned m_uUpdates = 0;
	float m_fLastDelta = -1.f;
};

class oCTestEffectorSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCTestEffectorSettings, oI3dParticleEffectorSetting, 0x7C310704)
public:
	oIMetaClass const* GetRuntimeClass() const override { return oCTRegisterClass<oCTestEffector>::MetaClass(); }
};

// A renderer that draws nothing and counts its calls; it may keep its
// effect on the main thread.
class oCTestRenderer : public oI3dParticleRenderer
{
	oREFLECTED_VIRTUAL_CLASS(oCTestRenderer, oI3dParticleRenderer, 0x7C310705)
public:
	bool Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject&) override { return m_bDraws; }
	bool RenderToSceneGraph(oCPartHolder3dObject&) override
	{
		++m_uToSceneGraph;
		return false;
	}
	bool UpdateCanBeMultithreaded() const override { return m_bParallel; }
	void OnActivated() override { m_asHooks.push_back("activated"); }
	void OnDeactivated() override { m_asHooks.push_back("deactivated"); }
	void ReserveParticles(unsigned count) override { m_aReserved.push_back(count); }
	unsigned m_uToSceneGraph = 0;
	std::vector<unsigned> m_aReserved; // the counts the effect gave
	bool m_bDraws = true;
	bool m_bParallel = true;
	std::vector<std::string> m_asHooks;
};

class oCTestRendererSettings : public oI3dParticleRendererSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCTestRendererSettings, oI3dParticleRendererSetting, 0x7C310706)
public:
	oIMetaClass const* GetRuntimeClass() const override { return oCTRegisterClass<oCTestRenderer>::MetaClass(); }
};

// One effector of settings class TSettings over a tank of its own, with the
// context an effect would hand it (identity emit matrix, 1/60 s frames).
template <class TSettings>
struct oSTEffectorRig
{
	TSettings& m_oSettings = oTestNewRecord<TSettings>();
	oI3dParticleEffector* m_pEffector = static_cast<oI3dParticleEffector*>(m_oSettings.CreateRuntimeInstance());
	oCParticleTank m_oTank;
	oCMatrix4 m_m4Emit;
	oCPartEffectorCtx m_oContext;

	oSTEffectorRig()
	{
		m_oContext.m_pEmitMatrix = &m_m4Emit;
		m_oContext.m_oTime.m_fDelta = 1.f / 60.f;
	}
	~oSTEffectorRig()
	{
		oIRsRuntime::Destroy(m_pEffector);
		oISerializable::DestroyObject(&m_oSettings);
	}
	// A particle of that remaining and total life; its slot.
	unsigned Add(float life, float total)
	{
		unsigned const i = m_oTank.RequestParticle();
		m_oTank.GrabParticle(i).m_fLife = life;
		m_oTank.GrabParticle(i).m_fTotalLife = total;
		return i;
	}
	oCParticleTankSprite& P(unsigned slot) { return m_oTank.GrabParticle(slot); }
	void Update(unsigned times = 1)
	{
		for (unsigned i = 0; i < times; ++i)
			m_pEffector->UpdateTank(m_oTank, m_oContext);
	}
	// The settings changed: the runtime reads them again.
	void Rebind() { m_pEffector->OnSettingsChanged(); }
};

// Empties the libraries the particle objects fill, after the objects went.
// Refuses one runtime (none for null) and writes down what it was offered.
class oCRefusingTraverser : public oIRsRuntimeTraverser
{
public:
	explicit oCRefusingTraverser(oIRsRuntime const* refused) : m_pRefused(refused) {}
	bool OnRuntime(oIRsRuntime& r) override
	{
		m_apOffered.push_back(&r);
		return &r != m_pRefused;
	}
	oIRsRuntime const* m_pRefused;
	std::vector<oIRsRuntime*> m_apOffered;
};

class oCParticleTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		g_oParticleTankLibrary.Clear();
		g_oMaterialLibrary.Clear();
		g_oShaderLibrary.Clear();
	}
	// A private material of that alpha mode.
	static oCTResourcePtr<oCMaterial> NewMaterial(unsigned alphaMode)
	{
		oCTResourcePtr<oCMaterial> m = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		m->SetAlphaMode(alphaMode);
		return m;
	}
};
