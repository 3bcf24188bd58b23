/*
 * Supplies the render module's default behaviour, the particle corner coordinates and the list of
 * render quality labels. A quality level is an index into that list, which a global hook fills at
 * start and empties at stop; labels registered later are appended and get the next index.
 */
#include "Render/oRenderModule.h"

#include "Kernel/oGlobalFunction.h"
#include "Kernel/oVector.h"

oIRenderModule::oIRenderModule() : oIInfoFeed(0), oIScheduleStep(0, oCTStr<char>()) {}

oIRenderModule::~oIRenderModule() = default;

void oIRenderModule::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oIRenderModule)

	unsigned oIRenderModule::CompileShader(oCTStr<char> const&, oCTStr<char> const&, oSCompileShaderParams const&)
{
	return 0;
}

float oIRenderModule::ReadAndDecodeRenderTargetDepth(oCRenderTarget& target, oCUInt2 const& pixel, float nearDistance, float farDistance)
{
	float z = 0.0f;
	ReadRenderTargetDepth(target, pixel, z);
	// Turns a depth of 0 to 1 back into a distance. With near 1 and far 100, depth 0 gives 200 /
	// 200 = 1, depth 1 gives 200 / 2 = 100, and depth 0.5 gives 200 / 101, about 1.98.
	return 2.0f * nearDistance * farDistance / (nearDistance + farDistance - (farDistance - nearDistance) * (2.0f * z - 1.0f));
}

void oIRenderModule::RequestShaderFile(oCTStr<char> const& name, oCTString<char>& file) const
{
	file = name;
	file += ".px.ot";
}

oCTStr<char> oIRenderModule::GetShaderExtension() const { return oCTStr<char>(); }

void oIRenderModule::GetParticleUvHeight(oCDrawPrimitive const&, float* u, float* v)
{
	if (u != nullptr) *u = 1.0f;
	if (v != nullptr) *v = 1.0f;
}

// Two sets of four corners, the second mirrored in u. The order must match the corners the
// billboard builder writes.
oCVec2 const c_av2ParticleUvs[8] = {
	oCVec2(1, 0), oCVec2(0, 0), oCVec2(0, 1), oCVec2(1, 1), oCVec2(0, 0), oCVec2(1, 0), oCVec2(1, 1), oCVec2(0, 1)};

// --- render quality -------------------------------------------------------------------------

namespace
{
	oCTVector<oCTString<char>>& oRenderQualityLabels()
	{
		// Being local to the function, the list is built on first call, whatever order the static
		// objects of other files are constructed in.
		static oCTVector<oCTString<char>> s_vLabels;
		return s_vLabels;
	}
	unsigned s_uCurrentRenderQuality = 3;

	void oRenderQualityHook(bool start)
	{
		oCTVector<oCTString<char>>& labels = oRenderQualityLabels();
		// Clearing on start as well keeps a second start from doubling the labels.
		labels.Clear();
		if (!start) return;
		for (char const* label : {"Fastest", "Fast", "Good", "Beautiful", "Ultra"}) labels.AddCopy(oCTString<char>(label));
	}
	oCGlobalFunction s_oRenderQualityHook(&oRenderQualityHook, 3000, "RenderQuality");
}

oCTStr<char> oRenderQuality::GetLabel(unsigned level)
{
	oCTVector<oCTString<char>> const& labels = oRenderQualityLabels();
	return level < labels.GetLength() ? oCTStr<char>(labels[level]) : oCTStr<char>();
}

unsigned oRenderQuality::GetCount() { return oRenderQualityLabels().GetLength(); }

unsigned oRenderQuality::RegisterNewQuality(oCTStr<char> const& label)
{
	oRenderQualityLabels().AddCopy(oCTString<char>(label));
	return oRenderQualityLabels().GetLength() - 1;
}

unsigned oRenderQuality::GetCurrent() { return s_uCurrentRenderQuality; }

void oRenderQuality::SetCurrent(unsigned level) { s_uCurrentRenderQuality = level; }
