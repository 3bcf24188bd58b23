#pragma once
// A draw-primitive handler that records what reaches it, for the tests of
// scene-graph objects and their render cache.
//
//     oCRecordingHandler handler;
//     std::vector<oCDrawPrimitive> drawn = handler.Buffered(object);   // what InsertToPipeline buffered

#include <string>
#include <vector>

#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oLightsParams.h"

// Records what reaches it: immediate inserts, then the replay's shadow and
// layer inserts, each with a copy of the primitive.
class oCRecordingHandler : public oIDrawPrimitiveHandler
{
public:
	struct oSCall
	{
		std::string m_sKind;
		oCDrawPrimitive m_oPrimitive;
	};

	bool _InsertPrimitive(oCDrawPrimitive const& p) override { return _Add("insert", p); }
	bool _InsertPrimitiveForLayer(oCDrawPrimitive const& p) override { return _Add("layer", p); }
	bool _InsertPrimitiveForShadow(oCDrawPrimitive const& p) override { return _Add("shadow", p); }
	oCRenderLightConfig const* GetLightConfig() const override { return &m_oLights; }
	oCMaterial* GetErrorMaterial() const override { return m_pErrorMaterial; }
	oCCamera const* GetCamera() const override { return nullptr; }
	oIRenderCuller* GetCuller() const override { return nullptr; }

	std::vector<std::string> Kinds() const
	{
		std::vector<std::string> out;
		for (oSCall const& c : m_aCalls)
			out.push_back(c.m_sKind);
		return out;
	}
	std::vector<oCDrawPrimitive> Of(char const* kind) const
	{
		std::vector<oCDrawPrimitive> out;
		for (oSCall const& c : m_aCalls)
			if (c.m_sKind == kind)
				out.push_back(c.m_oPrimitive);
		return out;
	}
	// What the objects buffered, as the layer saw it.
	std::vector<oCDrawPrimitive> Buffered(oCGraphic3dObject& object)
	{
		object.InsertToPipeline(*this);
		std::vector<oCDrawPrimitive> out;
		for (unsigned i = 0; i < GetBufferedCount(); ++i)
			out.push_back(GetBufferedPrimitive(i));
		_ResetBuffer();
		return out;
	}

	oCRenderLightConfig m_oLights{4};
	oCMaterial* m_pErrorMaterial = nullptr;
	std::vector<oSCall> m_aCalls;

private:
	bool _Add(char const* kind, oCDrawPrimitive const& p)
	{
		m_aCalls.push_back({kind, p});
		return true;
	}
};
