#pragma once
// oCImRenderModule: the per-frame side of the immediate-mode debug renderer
// (Math/oImRenderer.h). It keeps timed animated spheres, which the engine's
// main step ages once a frame before the UI, and the signal through which 2D
// debug overlays draw when the UI desktop draws its overlay.
//
//     renderer.AddAnimatedSphere(hit, hit + up, 0.1f, 0.5f, 2.f, oColors::Red); // two seconds
//     oCImRenderModule::Grab().Get2dDrawSignal().Add(this, &oCHud::DrawDebug2d);
//
//     // the back end's debug pass, once per view:
//     oCImRenderModule::Grab().DrawDebugPass(renderer); // the spheres, the 3D signal, then Fetch
//
// One instance, built at static initialisation and reachable as the
// oCTSingleton. Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

class oCImRenderer;
class oI2dDrawer;
struct oSTime;

// A sphere moving and growing from its start to its end over the duration.
struct oCImRenderAnimatedSphere
{
	oCVec3 m_v3Start;
	oCVec3 m_v3End;
	float m_fStartRadius = 0.f;
	float m_fEndRadius = 0.f;
	// Seconds.
	float m_fDuration = 0.f;
	// Seconds since it was added.
	float m_fElapsed = 0.f;
	oCColor m_oColor;
};

class oCImRenderModule : public oCTSingleton<oCImRenderModule, 0u>
{
public:
	typedef oCTCallSignal1<oI2dDrawer&, void> oT2dDrawSignal;
	typedef oCTCallSignal1<oCImRenderer const&, void> oT3dDrawSignal;

	oCImRenderModule() = default;
	oCImRenderModule(oCImRenderModule const&) = delete;
	oCImRenderModule& operator=(oCImRenderModule const&) = delete;
	virtual ~oCImRenderModule() = default;

	// The one module.
	static oCImRenderModule& Grab();

	// Appends a sphere, elapsed time 0.
	void AddAnimatedSphere(oCVec3 const& start, oCVec3 const& end, float startRadius, float endRadius, float duration,
		oCColor const& colour);
	// Ages every sphere by the frame time and removes those whose elapsed
	// time now exceeds their duration; the others keep their order.
	void Update(oSTime const& time);
	// Each sphere at f = elapsed / duration of its way (1 for a duration of 0
	// or less), with default options in its colour.
	void Draw(oCImRenderer const& renderer) const;
	// The debug pass of a back end: Draw, the 3D draw signal with the
	// renderer, then the renderer's Fetch.
	void DrawDebugPass(oCImRenderer const& renderer) const;
	// Raises the 2D draw signal with the drawer.
	void Draw2d(oI2dDrawer& drawer) const { m_o2dDrawSignal.Call(drawer); }

	oT2dDrawSignal& Get2dDrawSignal() { return m_o2dDrawSignal; }
	oT3dDrawSignal& Get3dDrawSignal() { return m_o3dDrawSignal; }
	oCTVector<oCImRenderAnimatedSphere> const& GetAnimatedSpheres() const { return m_aAnimatedSpheres; }
	void ClearAnimatedSpheres() { m_aAnimatedSpheres.Clear(); }

private:
	oT2dDrawSignal m_o2dDrawSignal;
	oT3dDrawSignal m_o3dDrawSignal;
	oCTVector<oCImRenderAnimatedSphere> m_aAnimatedSpheres;
};
